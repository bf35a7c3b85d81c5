#include "gui/pages/setup_flows.h"

#include <memory>

#include "core/platform/codepage.h"
#include "core/settings/table_transfer.h"
#include "gui/frame/app_base.h"
#include "gui/frame/frame.h"
#include "gui/pages/line_setup1.h"
#include "gui/pages/line_setup2.h"
#include "gui/pages/report_setup.h"
#include "gui/pages/setup_list.h"
#include "gui/pages/smtp_setup.h"
#include "gui/pages/trans_mail_setup.h"
#include "gui/pages/trans_mail_test_dlg.h"

namespace {

const char kNotApplied[] =
    "設定内容をＯｖｒａに適用できませんでした。\r\n"
    "Ｏｖｒａとの接続を確認し、メニュー「設定」の「設定内容の一覧表示と適用」から、"
    "もう一度「設定適用」を押してください。";

std::unique_ptr<CSetupPage> NavigatorPage(int step, QWidget* owner) {
    switch (step) {
    case 1: return std::make_unique<CDialogLineSetup1>(owner);
    case 2: return std::make_unique<CDialogLineSetup2>(owner);
    case 3: return std::make_unique<CDialogSmtpSetup>(owner);
    case 4: return std::make_unique<CDialogTransMailSetup>(owner);
    case 5: return std::make_unique<CDialogReportSetup>(owner);
    default: return std::make_unique<CDialogSetupList>(owner);
    }
}

// Discovery, and the device's settings when they were never read. Pages
// open whatever happens here: without a device they show the working values
// as they are.
void PrepareSettings() {
    CAppBase& app = frame::App();
    if (app.m_com.Connect() && !app.m_store.m_bSettingsLoaded)
        app.m_store.LoadDeviceSettings(app.m_com, app.m_com.Ui(), true);
}

void RevertWorkValues() { frame::App().m_store.RevertWorkValues(); }

// Wait window, then the completion page when the apply succeeded.
void RunApply(QWidget* owner) {
    CDialogSetupWait wait(owner, pages::ApplySettings);
    wait.DoModal();
    if (!wait.m_bApplied) return;
    CDialogSetupPost post(owner);
    post.DoModal();
}

} // namespace

namespace pages {

template <class Page>
void RunSinglePage(QWidget* owner) {
    PrepareSettings();
    // Back is disabled on a single page, so its OK result means next.
    if (Page(owner).DoModal() == IDCANCEL) return RevertWorkValues();
    for (;;) {
        CDialogSetupList list(owner);
        if (list.DoModal() == IDCANCEL) return RevertWorkValues();
        if (!list.m_bBack) break;
        if (Page(owner).DoModal() == IDCANCEL) return RevertWorkValues();
    }
    RunApply(owner);
}

template void RunSinglePage<CDialogLineSetup1>(QWidget*);
template void RunSinglePage<CDialogLineSetup2>(QWidget*);
template void RunSinglePage<CDialogSmtpSetup>(QWidget*);
template void RunSinglePage<CDialogTransMailSetup>(QWidget*);
template void RunSinglePage<CDialogReportSetup>(QWidget*);

void RunSetupList(QWidget* owner) {
    PrepareSettings();
    CDialogSetupList list(owner);
    if (list.DoModal() == IDCANCEL) return RevertWorkValues();
    if (list.m_bBack) return; // the edits stay for a later list or page
    RunApply(owner);
}

void RunSetupGuide(QWidget* owner) {
    CDialogSetupGuide guide(owner);
    if (guide.DoModal() == IDCANCEL) return;
    RunSetupNavigator(owner);
}

void RunSetupNavigator(QWidget* owner) {
    PrepareSettings();
    constexpr int kListStep = 6;
    int step = 1;
    for (;;) {
        // Each step opens afresh from the working values of this moment.
        std::unique_ptr<CSetupPage> page = NavigatorPage(step, owner);
        page->m_bNavi = true;
        if (page->DoModal() == IDCANCEL) return RevertWorkValues();
        if (page->m_bBack) {
            if (step > 1) --step;
            continue;
        }
        if (step == kListStep) break;
        ++step;
    }
    RunApply(owner);
}

bool ApplySettings() {
    CAppBase& app = frame::App();
    CZelCom& com = app.m_com;
    IUserInterface& ui = com.Ui();
    if (!com.Connect()) return false;

    com.SetClock();
    // A clock set without a proper answer has told the user and closed the
    // port: the table would go out unheard, so nothing more is sent.
    if (!com.IsOpen()) {
        ui.Message(J(kNotApplied));
        return false;
    }

    // The item values change only when the device took the table, so that a
    // failed apply keeps its change marks and can be repeated. Unnamed slots
    // go back as the device reported them. The table the device held is
    // backed up first; without that backup nothing is written.
    const settings::SendOutcome sent = settings::SendTableToDevice(com, ui, app.m_store.m_strWorkValue);
    switch (sent.result) {
    case settings::SendResult::Sent: break;
    case settings::SendResult::Inconsistent:
    case settings::SendResult::Unverified: ui.Message(sent.message); return false;
    case settings::SendResult::WriteFailed: ui.Message(J(kNotApplied)); return false;
    case settings::SendResult::ReadFailed:
    case settings::SendResult::Unsendable:
    case settings::SendResult::BackupFailed: return false; // already told why nothing was written
    }
    app.m_store.CommitWorkValues(com);
    ui.ShowStatus(J("設定を転送しました。"), false);
    ui.ShowStatus(J("Ovraの再起動が完了しました。"), false);
    return true;
}

void RunMailTest(QWidget* owner) {
    if (!frame::AskYesNo(owner, J("メール送信の動作確認をします。\r\nよろしいですか？"))) return;
    // As every device command: the port an earlier operation left open may
    // be gone (or never was); discovery has told the user when it fails.
    if (!frame::App().m_com.Connect()) return;
    CDialogTransMailTest window(owner);
    window.DoModal();
}

} // namespace pages
