#pragma once
#include <functional>
#include <string>

#include "desktop/wait_close.h"
#include "qt/frame/dialog.h"

class QLabel;

// Windows without buttons that inform the user while a long device
// operation runs. Set the texts (CP932), then CreateModeless(); texts set
// after that are not shown. They block the input of every other window, as
// a modal window does, while the operation's waits keep the program
// painting. Destroying the object closes it.
class CMessageWindowBase : public CDialog {
    Q_OBJECT
public:
    // The last line: how far the operation has got.
    void SetProgress(const QString& text);
    // Gives the window its close box; the close box and Escape then call
    // `onStop` (once). Without it they only say why the window stays.
    void OfferStop(std::function<void()> onStop);
    // Instead of CreateModeless: the window shows on the first close
    // request, saying `whyItStays` (UTF-8).
    void ShowOnClose(const std::string& whyItStays);

protected:
    explicit CMessageWindowBase(QWidget* owner);
    // Builds the caption, one centred line per ID and the progress line.
    void SetUp(std::initializer_list<int> ids);
    void OnOK() override {}
    // The close box, Escape, or a close of another window during the wait:
    // the line the desktop's rule gives.
    void OnCancel() override;

private:
    WaitCloseRule m_rule;
    bool m_showOnClose = false;
};

class CDialogMessage : public CMessageWindowBase {
    Q_OBJECT
public:
    explicit CDialogMessage(QWidget* owner = nullptr);
    ~CDialogMessage() override;

    std::string m_strText;

protected:
    bool OnInitDialog() override;
};

class CDialogMessage2 : public CMessageWindowBase {
    Q_OBJECT
public:
    explicit CDialogMessage2(QWidget* owner = nullptr);
    ~CDialogMessage2() override;

    std::string m_strText1;
    std::string m_strText2;

protected:
    bool OnInitDialog() override;
};
