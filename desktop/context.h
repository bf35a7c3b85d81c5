#pragma once
#include <string>

#include "core/device/user_interface.h"
#include "core/device/zel_com.h"
#include "core/settings/settings_store.h"
#include "desktop/window_logic.h"

// What a front offers the logic besides the user-interface services: its
// windows, built around a logic and run modally, and the web browser.
class IWindowFactory {
public:
    virtual ~IWindowFactory() = default;
    // Builds the window logic.DialogId() names, owned by the active window,
    // runs it modally with `logic` and returns the result it ended with.
    // Runs nest: a window run from a handler of another blocks that handler.
    virtual int RunModal(IWindowLogic& logic) = 0;
    // Asks the system to open `url` in the browser; a failure is not told.
    virtual void OpenWebPage(const std::string& url) = 0;
};

// The program as a flow or a window's logic sees it, handed to them instead
// of a global application object: the device link, the settings (items,
// working values, settings-loaded flag), the user-interface services, the
// front's windows, and the few facts of the running program.
struct DesktopContext {
    CZelCom& com;
    SettingsStore& store;
    IUserInterface& ui;
    IWindowFactory& windows;
    std::string appName; // the executable's base name: box titles, the profile's key
    std::string appDir;  // folder of the executable, ending with its separator
    std::string version; // product version text, "-" when unavailable
};
