#include "gui/maintenance/firmup_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/maintenance/firmware.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"

CDialogFirmup::CDialogFirmup(QWidget* owner)
    : CDialog(owner), m_logic(frame::App().m_com, frame::App().m_com.Ui(), *this) {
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

CDialogFirmup::~CDialogFirmup() = default;

bool CDialogFirmup::OnInitDialog() {
    m_progress->setValue(0);
    SetTimer(kStartTimer, 100);
    return true;
}

void CDialogFirmup::OnTimer(int id) {
    KillTimer(id);
    if (id != kStartTimer || m_logic.GetPhase() != FirmwareTransferWindow::Phase::Waiting) return;
    const bool updated = m_logic.Run(m_strPath);
    // A stop handled inside the transfer's pumping has ended the run already;
    // ending it again only keeps its result.
    EndDialog(updated ? IDOK : IDCANCEL);
}

void CDialogFirmup::SetStatus(const std::string& text) {
    m_status->setText(frame::FromCp932(text));
    repaint();
}

void CDialogFirmup::SetProgress(int percent) {
    m_progress->setValue(percent);
    repaint();
}

void CDialogFirmup::EnableStop(bool enabled) { m_btnStop->setEnabled(enabled); }

void CDialogFirmup::OnStop() {
    // Called from within the transfer's pumping: the run ends once the
    // transfer has returned after its current line and the tick is over.
    if (m_logic.Stop()) EndDialog(IDCANCEL);
}

void CDialogFirmup::OnCancel() {
    if (m_logic.Cancel()) EndDialog(IDCANCEL);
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
