#pragma once
#include <string>

#include "core/device/zel_com.h"
#include "core/settings/settings_store.h"
#include "gui/frame/dialog.h"

// The main window as the windows below it see it: the window that repaints
// while a device operation shows its progress.
class CMainDialog : public CDialog {
public:
    using CDialog::CDialog;
    // Repaints the window at once; with showBox, then shows `text` (CP932).
    virtual void ShowStatus(const std::string& text, bool showBox) = 0;
};

// What every window of the program shares, owned by the one application
// object: the program folder, the device link, the settings store (items,
// working values, settings-loaded flag) and the main window while it runs.
class CAppBase {
public:
    CAppBase();
    virtual ~CAppBase();
    CAppBase(const CAppBase&) = delete;
    CAppBase& operator=(const CAppBase&) = delete;

    std::string m_strAppDir; // folder of the executable, ending with its separator
    std::string m_strExePath;
    // Where the last settings or firmware file was chosen; "" before the first.
    std::string m_strLastFileFolder;
    CZelCom m_com;
    SettingsStore m_store; // m_store.m_strWorkValue, m_store.m_bSettingsLoaded, m_store.m_items
    CMainDialog* m_pMainWnd = nullptr;
};

namespace frame {
// The application object (there is exactly one).
CAppBase& App();
} // namespace frame
