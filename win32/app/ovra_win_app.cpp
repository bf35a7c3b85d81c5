/*
 * Starts the Windows front. It registers the common controls and builds the device link, settings,
 * user interface, file-dialog folders and window factory. It then wires them into a desktop
 * context and hands that to the desktop start-up.
 */
#include "win32/app/ovra_win_app.h"

#include "core/device/zel_com.h"
#include "core/platform/user_paths.h"
#include "core/settings/settings_store.h"
#include "desktop/app/file_folders.h"
#include "desktop/app/startup.h"
#include "win32/app/window_factory.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/win32_user_interface.h"

namespace win32 {

std::string AppNameOf(const std::string& exePath) {
    std::string name = exePath.substr(platform::FileNameStart(exePath));
    const std::size_t dot = name.rfind('.');
    // dot > 0 keeps a name that only starts with a dot whole: "OvraWin.exe" becomes "OvraWin",
    // "tool" stays "tool".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

int RunOvraWin() {
    RegisterControlClasses();
    const std::string exePath = platform::ExecutablePath();
    // Function statics, so these objects last until the process ends, beyond the desktop run that
    // uses them.
    static CZelCom com;
    static SettingsStore store;
    static Win32UserInterface ui(AppNameOf(exePath));
    // The file dialogs start where the desktop layer says.
    static FileDialogFolders folders(ui);
    static Win32WindowFactory windows;
    com.SetUserInterface(folders);
    DesktopContext ctx{com, store, folders, windows, ui.AppName(), {}, {}};
    RunDesktopProgram(ctx, exePath);
    return 0;
}

} // namespace win32
