/*
 * Edits the forwarding and notification addresses, each typed twice. InitPage fills both boxes of
 * a pair from the same working value. Next requires the first forwarding address and that each
 * pair match, then writes the three addresses and turns forwarding on.
 */
#include "desktop/pages/trans_mail_setup.h"

#include "core/device/item_index.h"
#include "core/platform/codepage.h"

TransMailSetupLogic::TransMailSetupLogic(DesktopContext& ctx)
    : SetupPageLogic(ctx, SetupStep::TransMail, IDD_TRANS_MAIL_SETUP, "転送先と通知先の指定") {}

std::vector<int> TransMailSetupLogic::PageControls() const {
    return {IDC_FORWARD1, IDC_FORWARD1_AGAIN, IDC_NOTIFY, IDC_NOTIFY_AGAIN, IDC_FORWARD2, IDC_FORWARD2_AGAIN};
}

void TransMailSetupLogic::InitPage(IWindowView& view) {
    // Both boxes of a pair come from one item, so an untouched pair always matches.
    for (int id : {IDC_FORWARD1, IDC_FORWARD1_AGAIN}) ShowText(view, id, kItemForwardAddress1);
    for (int id : {IDC_FORWARD2, IDC_FORWARD2_AGAIN}) ShowText(view, id, kItemForwardAddress2);
    for (int id : {IDC_NOTIFY, IDC_NOTIFY_AGAIN}) ShowText(view, id, kItemNotifyAddress);
}

bool TransMailSetupLogic::Next(IWindowView& view) {
    if (!CheckStorable(view, PageControls())) return false;
    const std::string forward1 = Field(view, IDC_FORWARD1), forward2 = Field(view, IDC_FORWARD2),
                      notify = Field(view, IDC_NOTIFY);
    // Forwarding address (2) and the notification address may be empty, as long as their repeat
    // boxes are empty too.
    const char* failed = forward1.empty()                             ? "転送先メールアドレス(1)を入力してください。"
                         : forward1 != Field(view, IDC_FORWARD1_AGAIN) ? "転送先メールアドレス(1)が一致しません。"
                         : forward2 != Field(view, IDC_FORWARD2_AGAIN) ? "転送先メールアドレス(2)が一致しません。"
                         : notify != Field(view, IDC_NOTIFY_AGAIN)     ? "通知先メールアドレスが一致しません。"
                                                                       : nullptr;
    if (failed) {
        Message(J(failed));
        return false;
    }
    Work(kItemForwardAddress1) = forward1;
    Work(kItemForwardAddress2) = forward2;
    Work(kItemNotifyAddress) = notify;
    // Forwarding is turned on by every successful Next.
    Work(kItemForwardOn) = "1";
    return true;
}
