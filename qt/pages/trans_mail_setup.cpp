/*
 * Lays out the forwarding page in two grids. One holds forwarding addresses (1) and (2), and the
 * other holds the notification address. Each address has a caption row and, below it, a
 * right-aligned "again" row for its repeat edit.
 */
#include "qt/pages/trans_mail_setup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "desktop/window_texts.h"

CDialogTransMailSetup::CDialogTransMailSetup(QWidget* owner, TransMailSetupLogic& logic)
    : CSetupPage(owner, logic, TXT_TRANS_TITLE) {
    m_editForward1 = MakeEdit(IDC_FORWARD1, 40);
    m_editForward1Again = MakeEdit(IDC_FORWARD1_AGAIN, 40);
    m_editNotify = MakeEdit(IDC_NOTIFY, 40);
    m_editNotifyAgain = MakeEdit(IDC_NOTIFY_AGAIN, 40);
    m_editForward2 = MakeEdit(IDC_FORWARD2, 40);
    m_editForward2Again = MakeEdit(IDC_FORWARD2_AGAIN, 40);

    auto label = [this](const char* s) { return new QLabel(QString::fromUtf8(s), this); };
    // Fills rows row and row+1. The note goes in column 2 of the first row, and only when it is
    // not null.
    auto addressGrid = [&](const char* caption, const char* note, QLineEdit* first, QLineEdit* again, QGridLayout* grid,
                           int row) {
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(first, row, 1);
        if (note) grid->addWidget(label(note), row, 2);
        grid->addWidget(label(TXT_TRANS_AGAIN), row + 1, 0, Qt::AlignRight);
        grid->addWidget(again, row + 1, 1);
    };

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddTexts(body, {TXT_TRANS_TEXT1, TXT_TRANS_TEXT2});
    // The rows are as follows. Forwarding (1) takes rows 0–1. Row 2 is an empty gap of at least 10
    // px. Forwarding (2) takes rows 3–4.
    QGridLayout* forwardGrid = FieldGrid(4);
    addressGrid(TXT_TRANS_FORWARD1, nullptr, m_editForward1, m_editForward1Again, forwardGrid, 0);
    forwardGrid->setRowMinimumHeight(2, 10);
    addressGrid(TXT_TRANS_FORWARD2, TXT_TRANS_OPTIONAL, m_editForward2, m_editForward2Again, forwardGrid, 3);
    // Column 3 stays empty and takes the spare width, pushing the fields to the left.
    forwardGrid->setColumnStretch(3, 1);
    body->addLayout(forwardGrid);
    body->addSpacing(10);

    AddTexts(body, {TXT_TRANS_TEXT3, TXT_TRANS_TEXT4, TXT_TRANS_TEXT5});
    QGridLayout* notifyGrid = FieldGrid(4);
    addressGrid(TXT_TRANS_NOTIFY, TXT_TRANS_OPTIONAL, m_editNotify, m_editNotifyAgain, notifyGrid, 0);
    notifyGrid->setColumnStretch(3, 1);
    // Same label column width in both grids, so the edits line up.
    const int labelWidth = fontMetrics().horizontalAdvance(QString::fromUtf8(TXT_TRANS_AGAIN)) + 4;
    forwardGrid->setColumnMinimumWidth(0, labelWidth);
    notifyGrid->setColumnMinimumWidth(0, labelWidth);
    body->addLayout(notifyGrid);
}
