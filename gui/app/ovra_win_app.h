#pragma once
#include <string>

#include "gui/frame/app_base.h"

// The application object: lives for the whole process and owns, besides what
// every window shares (CAppBase), the version text.
class COvraWinApp : public CAppBase {
public:
    std::string m_strVersion; // product version text, "-" when unavailable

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
