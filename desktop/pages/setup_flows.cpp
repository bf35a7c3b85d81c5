#include "desktop/pages/setup_flows.h"

#include "core/device/clock_check.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/table_transfer.h"
#include "desktop/check_words.h"
#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "desktop/pages/report_setup.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/trans_mail_test.h"

namespace {

const char kNotApplied[] =
    "設定内容をＯｖｒａに適用できませんでした。\r\n"
    "Ｏｖｒａとの接続を確認し、メニュー「設定」の「設定内容の一覧表示と適用」から、"
    "もう一度「設定適用」を押してください。";

// The navigator's steps 1 to 6.
const int kNavigatorPages[] = {IDD_LINE_SETUP1,      IDD_LINE_SETUP2,  IDD_SMTP_SETUP,
                               IDD_TRANS_MAIL_SETUP, IDD_REPORT_SETUP, IDD_SETUP_LIST};
constexpr int kListStep = 6;

// Discovery, and the device's settings when they were never read. Pages
// open whatever happens here: without a device they show the working values
// as they are.
void PrepareSettings(DesktopContext& ctx) {
    if (ctx.com.Connect() && !ctx.store.m_bSettingsLoaded) ctx.store.LoadDeviceSettings(ctx.com, ctx.ui, true);
}

void RevertWorkValues(DesktopContext& ctx) { ctx.store.RevertWorkValues(); }

// A page run: IDCANCEL, or IDOK with the page's back flag.
struct PageResult {
    bool cancelled;
    bool back;
};

PageResult RunPage(DesktopContext& ctx, int dialogId, bool navi) {
    std::unique_ptr<SetupPageLogic> page = pages::MakeSetupPage(ctx, dialogId);
    page->m_bNavi = navi;
    const int result = ctx.windows.RunModal(*page);
    return {result == IDCANCEL, page->m_bBack};
}

// Wait window, then the completion page when the apply succeeded.
void RunApply(DesktopContext& ctx) {
    SetupWaitLogic wait(
        [&ctx](const settings::StepReport& onStep) { return pages::ApplySettings(ctx, onStep); });
    ctx.windows.RunModal(wait);
    if (!wait.m_bApplied) return;
    SetupPostLogic post;
    ctx.windows.RunModal(post);
}

} // namespace

namespace pages {

std::unique_ptr<SetupPageLogic> MakeSetupPage(DesktopContext& ctx, int dialogId) {
    switch (dialogId) {
    case IDD_LINE_SETUP1: return std::make_unique<LineSetup1Logic>(ctx);
    case IDD_LINE_SETUP2: return std::make_unique<LineSetup2Logic>(ctx);
    case IDD_SMTP_SETUP: return std::make_unique<SmtpSetupLogic>(ctx);
    case IDD_TRANS_MAIL_SETUP: return std::make_unique<TransMailSetupLogic>(ctx);
    case IDD_REPORT_SETUP: return std::make_unique<ReportSetupLogic>(ctx);
    default: return std::make_unique<SetupListLogic>(ctx);
    }
}

void RunSinglePage(DesktopContext& ctx, int dialogId) {
    PrepareSettings(ctx);
    // Back is disabled on a single page, so its OK result means next.
    if (RunPage(ctx, dialogId, false).cancelled) return RevertWorkValues(ctx);
    for (;;) {
        const PageResult list = RunPage(ctx, IDD_SETUP_LIST, false);
        if (list.cancelled) return RevertWorkValues(ctx);
        if (!list.back) break;
        if (RunPage(ctx, dialogId, false).cancelled) return RevertWorkValues(ctx);
    }
    RunApply(ctx);
}

void RunSetupList(DesktopContext& ctx) {
    PrepareSettings(ctx);
    const PageResult list = RunPage(ctx, IDD_SETUP_LIST, false);
    if (list.cancelled) return RevertWorkValues(ctx);
    if (list.back) return; // the edits stay for a later list or page
    RunApply(ctx);
}

void RunSetupGuide(DesktopContext& ctx) {
    SetupGuideLogic guide;
    if (ctx.windows.RunModal(guide) == IDCANCEL) return;
    RunSetupNavigator(ctx);
}

void RunSetupNavigator(DesktopContext& ctx) {
    PrepareSettings(ctx);
    int step = 1;
    for (;;) {
        // Each step opens afresh from the working values of this moment.
        const PageResult page = RunPage(ctx, kNavigatorPages[step - 1], true);
        if (page.cancelled) return RevertWorkValues(ctx);
        if (page.back) {
            if (step > 1) --step;
            continue;
        }
        if (step == kListStep) break;
        ++step;
    }
    RunApply(ctx);
}

bool ApplySettings(DesktopContext& ctx, const settings::StepReport& onStep) {
    CZelCom& com = ctx.com;
    IUserInterface& ui = ctx.ui;
    if (!com.Connect()) return false;

    com.SetClock();
    // The clock is read back as the console's calibration reads it: a clock
    // the device did not take is told, and the settings still go.
    if (com.IsOpen() && com.m_bVerifyWrites) {
        const ClockCheck check = CheckDeviceClock(com);
        if (check.result == ClockCheck::Differs || check.result == ClockCheck::Unreadable)
            ui.Message(ClockCheckText(check));
    }
    // A clock set or read without a proper answer has told the user and
    // closed the port: the table would go out unheard, so nothing more is sent.
    if (!com.IsOpen()) {
        ui.Message(J(kNotApplied));
        return false;
    }

    // The item values change only when the device took the table, so that a
    // failed apply keeps its change marks and can be repeated. Unnamed slots
    // go back as the device reported them. The table the device held is
    // backed up first; without that backup nothing is written.
    const settings::SendOutcome sent = settings::SendTableToDevice(com, ui, ctx.store.m_strWorkValue, onStep);
    switch (sent.result) {
    case settings::SendResult::Sent: break;
    case settings::SendResult::Inconsistent: ui.Message(sent.message); return false;
    case settings::SendResult::Unverified:
        ui.Message(settings::FailedCheckText(sent.check, sent.backupPath, kDesktopCheckWords));
        return false;
    case settings::SendResult::WriteFailed: ui.Message(J(kNotApplied)); return false;
    case settings::SendResult::ReadFailed:
    case settings::SendResult::Unsendable:
    case settings::SendResult::BackupFailed: return false; // already told why nothing was written
    }
    ctx.store.CommitWorkValues(com);
    ui.ShowStatus(J("設定を転送しました。"), false);
    ui.ShowStatus(J("Ovraの再起動が完了しました。"), false);
    return true;
}

void RunMailTest(DesktopContext& ctx) {
    if (!ctx.ui.AskYesNo(J("メール送信の動作確認をします。\r\nよろしいですか？"))) return;
    // As every device command: the port an earlier operation left open may
    // be gone (or never was); discovery has told the user when it fails.
    if (!ctx.com.Connect()) return;
    TransMailTestLogic window(ctx);
    ctx.windows.RunModal(window);
}

} // namespace pages
