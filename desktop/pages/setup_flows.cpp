#include "desktop/pages/setup_flows.h"

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/apply.h"
#include "desktop/check_words.h"
#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "desktop/pages/report_setup.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/trans_mail_test.h"

namespace {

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
    SetupWaitLogic wait([&ctx](const settings::StepReport& onStep) {
        return settings::ApplySettings(ctx.store, ctx.com, ctx.ui, kDesktopApplyWords, onStep);
    });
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

void RunMailTest(DesktopContext& ctx) {
    if (!ctx.ui.AskYesNo(J("メール送信の動作確認をします。\r\nよろしいですか？"))) return;
    // As every device command: the port an earlier operation left open may
    // be gone (or never was); discovery has told the user when it fails.
    if (!ctx.com.Connect()) return;
    TransMailTestLogic window(ctx);
    ctx.windows.RunModal(window);
}

} // namespace pages
