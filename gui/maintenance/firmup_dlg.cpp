#include "gui/maintenance/firmup_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/maintenance/firmware.h"
#include "core/platform/codepage.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"

CDialogFirmup::CDialogFirmup(QWidget* owner) : CDialog(owner) {
    SetCaption(QStringLiteral("Ovraファームの更新中"));

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(360);
    SetControlId(m_progress, IDC_PROGRESS);

    m_btnStop = new QPushButton(QStringLiteral("中止"), this);
    m_btnStop->setAutoDefault(false);
    // Enter must never stop a transfer: the button never holds the focus
    // (from the keyboard, Escape stops the transfer).
    m_btnStop->setFocusPolicy(Qt::NoFocus);
    m_btnStop->setMinimumWidth(80);
    SetControlId(m_btnStop, IDC_STOP);
    connect(m_btnStop, &QPushButton::clicked, this, [this] { OnStop(); });

    m_status = new QLineEdit(this);
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::ClickFocus);
    m_status->setMinimumWidth(360);
    SetControlId(m_status, IDC_STATUS);

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(m_progress, 1);
    barRow->addSpacing(10);
    barRow->addWidget(m_btnStop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addLayout(barRow);
    layout->addWidget(m_status);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CDialogFirmup::~CDialogFirmup() {
    if (frame::App().m_com.m_firmupDlg == this) frame::App().m_com.m_firmupDlg = nullptr;
}

bool CDialogFirmup::OnInitDialog() {
    m_progress->setValue(0);
    SetTimer(kStartTimer, 100);
    return true;
}

void CDialogFirmup::OnTimer(int id) {
    KillTimer(id);
    if (id != kStartTimer || m_phase != Phase::Waiting) return;
    m_phase = Phase::Sending;
    CZelCom& com = frame::App().m_com;
    com.m_firmupDlg = this;
    const bool updated = com.UpdateFirmware(m_strPath);
    com.m_firmupDlg = nullptr;
    m_phase = Phase::Done;
    // A stop handled inside the transfer's pumping has ended the run already;
    // ending it again only keeps its result.
    EndDialog(updated ? IDOK : IDCANCEL);
}

void CDialogFirmup::SetStatus(const std::string& text) {
    // Once the device writes its flash there is nothing left to stop.
    if (m_phase == Phase::Sending && text.rfind(J("Ovraファームを書き込み中"), 0) == 0) {
        m_phase = Phase::Writing;
        m_btnStop->setEnabled(false);
    }
    m_status->setText(frame::FromCp932(text));
    repaint();
}

void CDialogFirmup::SetProgress(int percent) {
    m_progress->setValue(percent);
    repaint();
}

void CDialogFirmup::OnStop() {
    if (m_phase == Phase::Writing || m_phase == Phase::Done) return;
    frame::App().m_com.m_cancel = true;
    SetStatus(J("Ovraファーム更新を中止。"));
    frame::MessageBox(this, J("更新ファイルの転送を中断しました。\r\n"
                              "Ovraファーム更新をキャンセルします。\r\n"
                              "Ovraを再起動して下さい。"));
    // Called from within the transfer's pumping: the run ends once the
    // transfer has returned after its current line and the tick is over.
    EndDialog(IDCANCEL);
}

void CDialogFirmup::OnCancel() {
    switch (m_phase) {
    case Phase::Waiting: // the transfer has not started: nothing was sent
        EndDialog(IDCANCEL);
        break;
    case Phase::Sending:
        // Leaving the window must not leave the transfer running unseen and
        // unstoppable: it stops like the stop button, with its message.
        OnStop();
        break;
    case Phase::Writing: // the device is writing its flash; it cannot be stopped
    case Phase::Done: break;
    }
}

bool RunFirmwareUpdateWindow(QWidget* owner) {
    CAppBase& app = frame::App();
    bool closeAfter = false;
    RunFirmwareUpdate(
        app.m_com, app.m_com.Ui(),
        [owner](const std::string& path) {
            CDialogFirmup window(owner);
            window.m_strPath = path;
            return window.DoModal() == IDOK;
        },
        [&closeAfter] { closeAfter = true; });
    // After a transfer that did not end normally the program closes, once the
    // rest of the procedure (restart wait, history format) has run.
    return closeAfter;
}
