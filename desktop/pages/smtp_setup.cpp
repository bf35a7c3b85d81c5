/*
 * Edits the mail-sending settings in the store's working values: InitPage fills the fields from
 * them, PageCommand keeps one port button checked, and Next validates the fields and writes them
 * back. When the working password equals the preset one, the page shows a mask instead, forces the
 * preset server and port 587, and Next puts the preset password back if the mask was left as it
 * was.
 */
#include "desktop/pages/smtp_setup.h"

#include "core/device/item_index.h"
#include "core/platform/codepage.h"

namespace {
// Shown in the password field in place of the preset password; Next compares the field with it.
const char kMaskedPreset[] = "********";
} // namespace

// The preset values are CP932, compared with and written to the working table as they are.
SmtpSetupLogic::SmtpSetupLogic(DesktopContext& ctx)
    : SetupPageLogic(ctx, SetupStep::Smtp, IDD_SMTP_SETUP, "メール送信の設定"),
      m_strPresetPassword("k1893r04q16f2090"),
      // The preset account's server; example.com is reserved for such use.
      m_strPresetHost("smtp.example.com") {}

std::vector<int> SmtpSetupLogic::PageControls() const {
    return {IDC_SMTP_ACCOUNT, IDC_SMTP_PASSWORD, IDC_SMTP_SERVER, IDC_SMTP_SENDER, IDC_PORT_587, IDC_PORT_25};
}

void SmtpSetupLogic::InitPage(IWindowView& view) {
    ShowText(view, IDC_SMTP_ACCOUNT, kItemSmtpAccount);
    ShowText(view, IDC_SMTP_SERVER, kItemSmtpServer);
    ShowText(view, IDC_SMTP_SENDER, kItemSenderAddress);
    // Decided once in each InitPage and kept until Next, which uses it to know whether the mask
    // may be read back as the preset password.
    m_bMaskShown = Work(kItemSmtpPassword) == m_strPresetPassword;
    if (m_bMaskShown) {
        view.SetText(IDC_SMTP_PASSWORD, kMaskedPreset);
        // Overwrites the server text just shown, so the preset account always shows its own
        // server.
        view.SetText(IDC_SMTP_SERVER, platform::Cp932ToUtf8(m_strPresetHost));
        view.SetChecked(IDC_PORT_587, true);
        view.SetChecked(IDC_PORT_25, false);
    } else {
        ShowText(view, IDC_SMTP_PASSWORD, kItemSmtpPassword);
        const bool port25 = Work(kItemSmtpPort) == "25";
        view.SetChecked(IDC_PORT_25, port25);
        view.SetChecked(IDC_PORT_587, !port25);
    }
}

void SmtpSetupLogic::PageCommand(IWindowView& view, int id) {
    // Each button is a group of its own: the page clears the other one.
    if (id != IDC_PORT_587 && id != IDC_PORT_25) return;
    view.SetChecked(id, true);
    view.SetChecked(id == IDC_PORT_587 ? IDC_PORT_25 : IDC_PORT_587, false);
}

bool SmtpSetupLogic::Next(IWindowView& view) {
    // When CheckStorable fails, Next returns before anything is written.
    if (!CheckStorable(view, {IDC_SMTP_ACCOUNT, IDC_SMTP_PASSWORD, IDC_SMTP_SERVER, IDC_SMTP_SENDER})) return false;
    const std::string account = Field(view, IDC_SMTP_ACCOUNT), password = Field(view, IDC_SMTP_PASSWORD),
                      server = Field(view, IDC_SMTP_SERVER), sender = Field(view, IDC_SMTP_SENDER);
    // The fields are tested in screen order, and only the first empty one is named.
    const char* missing = account.empty()    ? "メールアカウント名を入力してください。"
                          : password.empty() ? "パスワードを入力してください。"
                          : server.empty()   ? "送信メールサーバーを入力してください。"
                          : sender.empty()   ? "送信元メールアドレスを入力してください。"
                                             : nullptr;
    if (missing) {
        Message(J(missing));
        return false;
    }
    Work(kItemSmtpAccount) = account;
    Work(kItemSmtpPassword) = password;
    Work(kItemSmtpServer) = server;
    Work(kItemSenderAddress) = sender;
    // A fixed sender name is written on every successful Next.
    Work(kItemSenderName) = "Ovra";
    const bool port587 = view.IsChecked(IDC_PORT_587);
    // 587 goes with authentication "1" and 25 with "0"; both items are set together, so they never
    // disagree.
    Work(kItemSmtpAuth) = port587 ? "1" : "0";
    Work(kItemSmtpPort) = port587 ? "587" : "25";
    // The mask is never a value: left as it is, it keeps the stored password,
    // whatever else the user changed.
    if (m_bMaskShown && password == kMaskedPreset) Work(kItemSmtpPassword) = m_strPresetPassword;
    return true;
}
