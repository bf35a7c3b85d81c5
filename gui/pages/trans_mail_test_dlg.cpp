#include "gui/pages/trans_mail_test_dlg.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "core/platform/codepage.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"

CDialogTransMailTest::CDialogTransMailTest(QWidget* owner) : CDialog(owner) {
    SetCaption(QStringLiteral("メール送信確認"));

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSortingEnabled(false);
    // Only shows: no current-item frame, Escape goes straight to the window.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMinimumSize(460, 260);
    SetControlId(m_list, IDC_OUTPUT);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_list);
}

CDialogTransMailTest::~CDialogTransMailTest() = default;

bool CDialogTransMailTest::OnInitDialog() {
    if (!frame::App().m_com.IsOpen()) {
        // No port: nothing to test, and the user is told so. The run has not
        // started yet, so it is ended from the event loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                frame::MessageBox(this, J("Ovraが接続されていません。"));
                EndDialog(IDCANCEL);
            },
            Qt::QueuedConnection);
        return true;
    }
    m_session.m_strLine.clear();
    SetTimer(kSendTimer, 200);
    SetTimer(kPollTimer, 500);
    return true;
}

void CDialogTransMailTest::OnTimer(int id) {
    KillTimer(id);
    if (id == kSendTimer) {
        m_session.Start(frame::App().m_com);
        m_sent = true;
    } else if (id == kPollTimer) {
        Poll();
    }
}

void CDialogTransMailTest::Poll() {
    const MailTestPoll poll = m_session.Poll(frame::App().m_com);
    for (const std::string& line : poll.lines) AddLine(line);
    if (poll.finished) {
        frame::MessageBox(this, poll.message);
        EndDialog(IDCANCEL);
        return;
    }
    SetTimer(kPollTimer, 200);
}

void CDialogTransMailTest::AddLine(const std::string& line) {
    auto* item = new QListWidgetItem(frame::FromCp932(line), m_list);
    m_list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void CDialogTransMailTest::OnCancel() {
    // No tick runs while the question is up: a result arriving meanwhile
    // would otherwise end the window under the question.
    const bool sendPending = !m_sent;
    KillTimer(kSendTimer);
    KillTimer(kPollTimer);
    if (frame::AskYesNo(this, J("メール送信が完了していません。\r\n本当に終了しますか？"))) {
        EndDialog(IDCANCEL);
        return;
    }
    if (sendPending) SetTimer(kSendTimer, 200);
    SetTimer(kPollTimer, 200);
}
