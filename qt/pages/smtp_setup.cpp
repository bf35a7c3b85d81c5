#include "qt/pages/smtp_setup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

CDialogSmtpSetup::CDialogSmtpSetup(QWidget* owner, SmtpSetupLogic& logic)
    : CSetupPage(owner, logic, "メール送信の設定", 90) {
    m_editAccount = MakeEdit(IDC_SMTP_ACCOUNT, 40);
    m_editPassword = MakeEdit(IDC_SMTP_PASSWORD, 40);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editServer = MakeEdit(IDC_SMTP_SERVER, 40);
    m_editSender = MakeEdit(IDC_SMTP_SENDER, 40);
    m_radio587 = new QRadioButton(QStringLiteral("587"), this);
    m_radio25 = new QRadioButton(QStringLiteral("25"), this);
    SetControlId(m_radio587, IDC_PORT_587);
    SetControlId(m_radio25, IDC_PORT_25);
    // Each button is a group of its own: the page clears the other one.
    m_radio587->setAutoExclusive(false);
    m_radio25->setAutoExclusive(false);

    QVBoxLayout* body = Body();
    body->addSpacing(6);
    AddText(body,
            "Ｏｖｒａは受信したＦＡＸをメールで送信しますので、送信元メールアドレスを設定しておく必要があります。");
    AddText(body, "ここの設定は、やや専門的になりますので、できればＬＡＮ管理者にご相談されることをおすすめします。");
    AddText(body, "Ｏｖｒａオフィシャルサイトでも解説していますので、是非、ご参照ください。");
    body->addSpacing(8);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(24, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const struct {
        const char* label;
        QLineEdit* edit;
    } fields[] = {
        {"メールアカウント名", m_editAccount},
        {"メールパスワード", m_editPassword},
        {"送信メールサーバー (ＳＭＴＰサーバー)", m_editServer},
        {"メールアドレス（送信元）", m_editSender},
    };
    int row = 0;
    for (const auto& f : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(f.label), this), row, 0);
        grid->addWidget(f.edit, row, 1);
        ++row;
    }
    grid->addWidget(new QLabel(QString::fromUtf8("ポート番号（ＳＭＴＰ） 選択してください"), this), row, 0);
    auto* ports = new QHBoxLayout;
    ports->setSpacing(24);
    ports->addWidget(m_radio587);
    ports->addWidget(m_radio25);
    ports->addStretch(1);
    grid->addLayout(ports, row, 1);
    grid->setColumnStretch(2, 1);
    body->addLayout(grid);
    body->addSpacing(8);

    AddText(body, "ポート番号の選択は、通常は出荷時設定（５８７番）のままで先へ進んでください。");
    AddText(body,
            "自前のメール送信（ＳＭＴＰ）サーバーをご利用の場合や、固定ＩＰアドレスをご利用の場合は、２５番を選んでくだ"
            "さい。");
    AddText(body, "５８７番の場合はＳＭＴＰ認証を有効にします。２５番の場合はＳＭＴＰ認証を無効にします。");
    body->addSpacing(8);
    AddText(body, "通常は、日常的にご使用のメールアドレスでよろしいかと思いますが、フリーメール等、一部のアドレスは");
    AddText(body, "ご使用になれません。必ず、プロバイダから正規に発行されたアドレスを設定してください。");
    AddText(body, "なお、当社では、お客様のご要望により、Ｏｖｒａ専用のメールアドレスをご提供しています。");
    body->addSpacing(4);

}
