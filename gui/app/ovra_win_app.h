#pragma once
#include <string>

#include "core/device/zel_com.h"
#include "core/settings/settings_store.h"

class COvraWinDlg;

// The application object: lives for the whole process and owns the program
// folder, the version text, the one device link and the settings store
// (items, working values, settings-loaded flag).
class COvraWinApp {
public:
    std::string m_strAppDir;    // folder of the executable, ending with '/'
    std::string m_strVersion;   // product version text, "-" when unavailable
    std::string m_strExePath;
    CZelCom m_com;
    SettingsStore m_store;      // m_store.m_strWorkValue, m_store.m_bSettingsLoaded, m_store.m_items
    COvraWinDlg* m_pMainWnd = nullptr;

    // Runs the whole life of the user interface; returns the process exit code.
    // The QApplication exists already.
    int InitInstance(int argc, char** argv);

    // Defines the 44 named settings items from the per-user profile (the
    // main window does this when it opens).
    void DefineItems();

    // The program's product version from the build, "-" when unavailable.
    static std::string ProductVersion();
};

extern COvraWinApp theApp;
