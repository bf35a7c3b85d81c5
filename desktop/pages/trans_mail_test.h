#pragma once
#include <string>

#include "core/maintenance/mail_test.h"
#include "desktop/context.h"

// The mail sending test window (CDialogTransMailTest): sends "testmail" on
// the port the last device operation left open and lists the device's
// output until its idle line, then tells the result. It has no buttons;
// Escape or the close box ask before quitting.
class TransMailTestLogic : public IWindowLogic {
public:
    enum { kSendTimer = 1, kPollTimer = 2, kNoPortTimer = 3 };

    explicit TransMailTestLogic(DesktopContext& ctx) : m_ctx(ctx) {}

    // m_session.m_strLine: the line without its end yet; m_session.m_nResult:
    // the number of the last "Result:" line (-1 until one came).
    MailTestSession m_session;

    int DialogId() const override { return IDD_TRANS_MAIL_TEST; }
    std::vector<int> ControlIds() const override { return {IDC_MAIL_TEST_OUTPUT}; }
    void OnInit(IWindowView& view) override;
    void OnTimer(IWindowView& view, int timer) override;
    void OnOK(IWindowView&) override {}
    void OnCancel(IWindowView& view) override;

private:
    void Poll(IWindowView& view);

    DesktopContext& m_ctx;
    bool m_sent = false;
};
