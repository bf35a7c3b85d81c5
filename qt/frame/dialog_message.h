#pragma once
#include <string>

#include "qt/frame/dialog.h"

class QLabel;

// Modeless windows without buttons that inform the user while a long device
// operation blocks the thread. Set the texts (CP932), then CreateModeless();
// texts set after that are not shown. Destroying the object closes it.
class CDialogMessage : public CDialog {
    Q_OBJECT
public:
    explicit CDialogMessage(QWidget* owner = nullptr);
    ~CDialogMessage() override;

    std::string m_strText;

protected:
    bool OnInitDialog() override;
    // No buttons, no close box: only the operation that opened it closes it.
    void OnOK() override {}
    void OnCancel() override {}
};

class CDialogMessage2 : public CDialog {
    Q_OBJECT
public:
    explicit CDialogMessage2(QWidget* owner = nullptr);
    ~CDialogMessage2() override;

    std::string m_strText1;
    std::string m_strText2;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};
