#pragma once
#include <functional>

#include "gui/frame/dialog.h"

class QPushButton;

// The about box: the icon, the maker's name, the version button and OK. The
// version button is the hidden way into the maintenance console: it opens the
// console when the marker file "cog.txt" lies in the program folder.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDC_VERSION = 1010 };
    using ConsoleRunner = std::function<void(QWidget* owner)>;

    explicit CAboutDlg(QWidget* owner = nullptr);
    ~CAboutDlg() override;

    // Runs the maintenance console modally. The console registers itself at
    // start-up; without it the version button does nothing.
    static void SetConsoleRunner(ConsoleRunner runner);

    QPushButton* m_btnVersion = nullptr;

protected:
    bool OnInitDialog() override;

private:
    void OnVersion();
};
