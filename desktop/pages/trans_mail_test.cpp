#include "desktop/pages/trans_mail_test.h"

#include "core/platform/codepage.h"

void TransMailTestLogic::OnInit(IWindowView& view) {
    if (!m_ctx.com.IsOpen()) {
        // No port: nothing to test, and the user is told so once the window
        // is up (its run has not started yet).
        view.SetTimer(kNoPortTimer, 0);
        return;
    }
    m_session.m_strLine.clear();
    view.SetTimer(kSendTimer, 200);
    view.SetTimer(kPollTimer, 500);
}

void TransMailTestLogic::OnTimer(IWindowView& view, int timer) {
    view.KillTimer(timer);
    if (timer == kSendTimer) {
        m_session.Start(m_ctx.com);
        m_sent = true;
    } else if (timer == kPollTimer) {
        Poll(view);
    } else if (timer == kNoPortTimer) {
        m_ctx.ui.Message(J("Ovraが接続されていません。"));
        view.EndDialog(IDCANCEL);
    }
}

void TransMailTestLogic::Poll(IWindowView& view) {
    const MailTestPoll poll = m_session.Poll(m_ctx.com);
    for (const std::string& line : poll.lines) view.AppendLine(IDC_MAIL_TEST_OUTPUT, platform::Cp932ToUtf8(line));
    if (poll.finished) {
        m_ctx.ui.Message(poll.message);
        view.EndDialog(IDCANCEL);
        return;
    }
    view.SetTimer(kPollTimer, 200);
}

void TransMailTestLogic::OnCancel(IWindowView& view) {
    // No tick runs while the question is up: a result arriving meanwhile
    // would otherwise end the window under the question.
    const bool sendPending = !m_sent;
    view.KillTimer(kSendTimer);
    view.KillTimer(kPollTimer);
    if (m_ctx.ui.AskYesNo(J("メール送信が完了していません。\r\n本当に終了しますか？"))) {
        view.EndDialog(IDCANCEL);
        return;
    }
    if (sendPending) view.SetTimer(kSendTimer, 200);
    view.SetTimer(kPollTimer, 200);
}
