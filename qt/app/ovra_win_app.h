#pragma once
#include "qt/frame/app_base.h"

// The application object: lives for the whole process and owns what every
// window shares (CAppBase); its start-up is the desktop layer's
// (RunDesktopProgram) once the Qt front is ready.
class COvraWinApp : public CAppBase {
public:
    COvraWinApp();

    // Runs the whole life of the user interface; returns the process exit code.
    // The QApplication exists already.
    int InitInstance(int argc, char** argv);

    // Defines the 44 named settings items from the per-user profile (the
    // main window does this when it opens).
    void DefineItems();
};

extern COvraWinApp theApp;

// The Qt window of `logic`'s dialog ID, built over `owner` (null for a dialog
// this front does not have).
std::unique_ptr<CLogicDialog> BuildQtWindow(QWidget* owner, IWindowLogic& logic);
