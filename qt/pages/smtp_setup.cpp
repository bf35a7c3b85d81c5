/*
 * Lays out the SMTP page inside the page frame's body. Introductory texts come first. Then comes a
 * grid of four labelled 40-character edits and a port row of two radio buttons. Closing texts
 * follow in two groups. The frame's AfterInit later walks this grid row by row for the Tab order.
 */
#include "qt/pages/smtp_setup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "desktop/window_texts.h"

CDialogSmtpSetup::CDialogSmtpSetup(QWidget* owner, SmtpSetupLogic& logic) : CSetupPage(owner, logic, TXT_SMTP_TITLE) {
    m_editAccount = MakeEdit(IDC_SMTP_ACCOUNT, 40);
    m_editPassword = MakeEdit(IDC_SMTP_PASSWORD, 40);
    // The password edit masks what is typed.
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editServer = MakeEdit(IDC_SMTP_SERVER, 40);
    m_editSender = MakeEdit(IDC_SMTP_SENDER, 40);
    m_radio587 = new QRadioButton(QStringLiteral(TXT_SMTP_PORT_587), this);
    m_radio25 = new QRadioButton(QStringLiteral(TXT_SMTP_PORT_25), this);
    // The two ports carry their own ids, IDC_PORT_587 and IDC_PORT_25.
    SetControlId(m_radio587, IDC_PORT_587);
    SetControlId(m_radio25, IDC_PORT_25);

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddTexts(body, {TXT_SMTP_TEXT1, TXT_SMTP_TEXT2, TXT_SMTP_TEXT3});
    body->addSpacing(8);

    auto* grid = new QGridLayout;
    // Built by hand rather than with FieldGrid, so it has the same 24 px indent but no top or
    // bottom margin.
    grid->setContentsMargins(24, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const struct {
        const char* label;
        QLineEdit* edit;
    } fields[] = {
        {TXT_SMTP_ACCOUNT, m_editAccount},
        {TXT_SMTP_PASSWORD, m_editPassword},
        {TXT_SMTP_SERVER, m_editServer},
        {TXT_SMTP_SENDER, m_editSender},
    };
    // After the loop row is 4, the row the port label and radio buttons take.
    int row = 0;
    for (const auto& f : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(f.label), this), row, 0);
        grid->addWidget(f.edit, row, 1);
        ++row;
    }
    grid->addWidget(new QLabel(QString::fromUtf8(TXT_SMTP_PORT), this), row, 0);
    auto* ports = new QHBoxLayout;
    ports->setSpacing(24);
    ports->addWidget(m_radio587);
    ports->addWidget(m_radio25);
    ports->addStretch(1);
    grid->addLayout(ports, row, 1);
    // The empty column 2 takes all spare width, so the label and edit columns keep their natural
    // widths.
    grid->setColumnStretch(2, 1);
    body->addLayout(grid);
    body->addSpacing(8);

    AddTexts(body, {TXT_SMTP_TEXT4, TXT_SMTP_TEXT5, TXT_SMTP_TEXT6});
    body->addSpacing(8);
    AddTexts(body, {TXT_SMTP_TEXT7, TXT_SMTP_TEXT8, TXT_SMTP_TEXT9});
    body->addSpacing(4);
}
