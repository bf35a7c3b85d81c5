#include "qt/maintenance/firmup_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/window_texts.h"
#include "qt/frame/qt_user_interface.h"

CDialogFirmup::CDialogFirmup(QWidget* owner, FirmupLogic& logic) : CLogicDialog(owner, logic) {
    SetCaption(QStringLiteral(TXT_FIRMUP_TITLE));
    frame::MarkWaitWindow(this);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(360);
    SetControlId(m_progress, IDC_FIRMUP_PROGRESS);

    m_btnStop = new QPushButton(QStringLiteral(TXT_FIRMUP_STOP), this);
    m_btnStop->setAutoDefault(false);
    // Enter must never stop a transfer: the button never holds the focus
    // (from the keyboard, Escape stops the transfer).
    m_btnStop->setFocusPolicy(Qt::NoFocus);
    m_btnStop->setMinimumWidth(80);
    SetControlId(m_btnStop, IDC_FIRMUP_STOP);

    m_status = new QLineEdit(this);
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::ClickFocus);
    m_status->setMinimumWidth(360);
    SetControlId(m_status, IDC_FIRMUP_STATUS);

    // Why the window stays when Escape or the close box comes while the
    // device writes its flash.
    auto* note = new QLabel(this);
    note->setTextFormat(Qt::PlainText);
    SetControlId(note, IDC_FIRMUP_NOTE);

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(m_progress, 1);
    barRow->addSpacing(10);
    barRow->addWidget(m_btnStop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addLayout(barRow);
    layout->addWidget(m_status);
    layout->addWidget(note);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
