/*
 * Sets up and runs the desktop program. ProductVersion prefers the program's own product version
 * and falls back to the build's, giving "-" when there is none; an own version that is present but
 * empty gives "-" without consulting the build. RunDesktopProgram refuses a second copy under the
 * same name, fills the context's folder and version, and runs the main window modally until it
 * ends.
 */
#include "desktop/app/startup.h"

#include "core/platform/codepage.h"
#include "core/platform/program_version.h"
#include "core/platform/single_instance.h"
#include "core/platform/user_paths.h"
#include "core/settings/profile.h"
#include "desktop/app/main_window.h"

std::string ProductVersion() {
    // Where the system keeps a program's version in the program itself
    // (Windows), that one; elsewhere the build's.
    if (const auto own = platform::ProgramProductVersion()) return own->empty() ? std::string("-") : *own;
#ifdef OVRA_PRODUCT_VERSION
    const std::string version = OVRA_PRODUCT_VERSION;
#else
    const std::string version;
#endif
    return version.empty() ? std::string("-") : version;
}

void DefineItems(DesktopContext& ctx) {
    const auto profile = settings::OpenUserProfile(ctx.appName);
    ctx.store.DefineItems(*profile);
}

void RunDesktopProgram(DesktopContext& ctx, const std::string& exePath) {
    // A second copy shows its message and returns before the context is touched.
    if (!platform::AcquireSingleInstance(ctx.appName)) {
        ctx.ui.Message(J("Ovraは既に起動しています。"));
        return;
    }
    ctx.appDir = platform::FolderOf(exePath);
    ctx.version = ProductVersion();
    OvraWinLogic window(ctx);
    ctx.windows.RunModal(window);
}
