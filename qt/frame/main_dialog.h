#pragma once
#include <string>

#include "qt/frame/logic_dialog.h"

// The main window as the windows below it see it: the window that repaints
// while a device operation shows its progress.
class CMainDialog : public CLogicDialog {
public:
    using CLogicDialog::CLogicDialog;
    // Repaints the window at once; with showBox, then shows `text` (CP932).
    virtual void ShowStatus(const std::string& text, bool showBox) = 0;
};
