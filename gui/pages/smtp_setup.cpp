/*
 * Edits the mail-sending values of the working store: account, password, SMTP server, sender
 * address and port. OnInitDialog fills the edits from the store. When the stored password equals
 * the preset one, it shows a mask instead, fills in the preset host and selects 587. OnOK checks
 * the encoding and that no field is empty. It then writes every field, a fixed sender name and the
 * auth flag tied to the port, and puts the preset password back if the mask was left as shown.
 */
#include "gui/pages/smtp_setup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/device/item_index.h"
#include "core/platform/codepage.h"

namespace {
// Shown in place of the preset password, which itself never appears in the edit.
const char kMaskedPreset[] = "********";
} // namespace

CDialogSmtpSetup::CDialogSmtpSetup(QWidget* owner)
    : CSetupPage(owner, SetupStep::Smtp, "メール送信の設定", 90),
      m_strPresetPassword("k1893r04q16f2090"),
      // The preset account's server; example.com is reserved for such use.
      m_strPresetHost("smtp.example.com") {
    m_editAccount = MakeEdit(IDC_ACCOUNT, 40);
    m_editPassword = MakeEdit(IDC_PASSWORD, 40);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editServer = MakeEdit(IDC_SERVER, 40);
    m_editSender = MakeEdit(IDC_SENDER, 40);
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

    connect(m_radio25, &QRadioButton::clicked, this, [this] {
        m_radio25->setChecked(true);
        m_radio587->setChecked(false);
    });
    connect(m_radio587, &QRadioButton::clicked, this, [this] {
        m_radio587->setChecked(true);
        m_radio25->setChecked(false);
    });
}

bool CDialogSmtpSetup::OnInitDialog() {
    CSetupPage::OnInitDialog();
    const auto& work = frame::App().m_store.m_strWorkValue;
    m_editAccount->setText(Work(kItemSmtpAccount));
    m_editServer->setText(Work(kItemSmtpServer));
    m_editSender->setText(Work(kItemSenderAddress));
    // Compares the raw CP932 bytes of the store with the preset. A match means the preset account
    // is still in use.
    m_bMaskShown = work[kItemSmtpPassword] == m_strPresetPassword;
    if (m_bMaskShown) {
        m_editPassword->setText(QString::fromLatin1(kMaskedPreset));
        // The preset account also replaces whatever server the store holds and forces port 587.
        m_editServer->setText(frame::FromCp932(m_strPresetHost));
        m_radio587->setChecked(true);
        m_radio25->setChecked(false);
    } else {
        m_editPassword->setText(Work(kItemSmtpPassword));
        // Any stored port other than exactly "25" selects 587.
        const bool port25 = work[kItemSmtpPort] == "25";
        m_radio25->setChecked(port25);
        m_radio587->setChecked(!port25);
    }
    StartPlacementTimer();
    return true;
}

void CDialogSmtpSetup::OnOK() {
    if (!CheckEncodable()) return;
    const std::string account = Bytes(m_editAccount), password = Bytes(m_editPassword), server = Bytes(m_editServer),
                      sender = Bytes(m_editSender);
    // Checked in this order; the first empty field shows its message and returns before anything
    // is written to the store.
    if (account.empty()) return Message(J("メールアカウント名を入力してください。"));
    if (password.empty()) return Message(J("パスワードを入力してください。"));
    if (server.empty()) return Message(J("送信メールサーバーを入力してください。"));
    if (sender.empty()) return Message(J("送信元メールアドレスを入力してください。"));

    auto& work = frame::App().m_store.m_strWorkValue;
    work[kItemSmtpAccount] = account;
    work[kItemSmtpPassword] = password;
    work[kItemSmtpServer] = server;
    work[kItemSenderAddress] = sender;
    // A fixed sender name is written on every save. Auth is "1" with port 587 and "0" with port
    // 25.
    work[kItemSenderName] = "Ovra";
    if (m_radio587->isChecked()) {
        work[kItemSmtpAuth] = "1";
        work[kItemSmtpPort] = "587";
    } else {
        work[kItemSmtpAuth] = "0";
        work[kItemSmtpPort] = "25";
    }
    // The mask is never a value: left as it is, it keeps the stored password,
    // whatever else the user changed.
    if (m_bMaskShown && password == kMaskedPreset) work[kItemSmtpPassword] = m_strPresetPassword;
    EndDialog(IDOK);
}
