#pragma once
#include <string>

#include "core/maintenance/mail_test.h"
#include "gui/frame/dialog.h"

class QListWidget;

// The mail sending test window: sends "testmail" on the port the last device
// operation left open and lists the device's output until its idle line,
// then tells the result. It has no buttons; Escape or the close box ask
// before quitting.
class CDialogTransMailTest : public CDialog {
    Q_OBJECT
public:
    enum { IDC_OUTPUT = 1055 };
    enum { kSendTimer = 1, kPollTimer = 2 };

    explicit CDialogTransMailTest(QWidget* owner = nullptr);
    ~CDialogTransMailTest() override;

    // Adds a line (CP932) as the last entry and scrolls it to the top.
    void AddLine(const std::string& line);

    QListWidget* m_list = nullptr;
    // m_session.m_strLine: the line without its end yet; m_session.m_nResult:
    // the number of the last "Result:" line (-1 until one came).
    MailTestSession m_session;

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    void Poll();

    bool m_sent = false;
};
