/*
 * Lays out the serial number window as one fixed-size row, the stretching edit followed by the
 * write button. AfterInit puts the focus in the edit.
 */
#include "qt/maintenance/serial_no_edit_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/window_texts.h"

CDialogSerialNoEdit::CDialogSerialNoEdit(QWidget* owner, SerialNoEditLogic& logic) : CLogicDialog(owner, logic) {
    SetCaption(QStringLiteral(TXT_SERIAL_TITLE));

    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(260);
    SetControlId(m_edit, IDC_SERIAL_NO);

    m_btnWrite = new QPushButton(QStringLiteral(TXT_SERIAL_WRITE), this);
    // With autoDefault off, the button does not become the default on focus.
    m_btnWrite->setAutoDefault(false);
    m_btnWrite->setMinimumWidth(90);
    SetControlId(m_btnWrite, IDC_SERIAL_WRITE);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_btnWrite);
    // The window takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDialogSerialNoEdit::AfterInit() { m_edit->setFocus(); }
