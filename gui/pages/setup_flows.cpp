// The settings flows of the main window: the navigator, the single pages
// from the menu, the list alone, and the apply.
#include <memory>

#include "gui/app/ovra_win_app.h"
#include "gui/app/ovra_win_dlg.h"
#include "gui/pages/line_setup1.h"
#include "gui/pages/line_setup2.h"
#include "gui/pages/report_setup.h"
#include "gui/pages/setup_list.h"
#include "gui/pages/smtp_setup.h"
#include "gui/pages/trans_mail_setup.h"
#include "core/platform/codepage.h"
#include "core/settings/table_transfer.h"

namespace {

const char kNotApplied[] =
    "設定内容をＯｖｒａに適用できませんでした。\r\n"
    "Ｏｖｒａとの接続を確認し、メニュー「設定」の「設定内容の一覧表示と適用」から、"
    "もう一度「設定適用」を押してください。";

std::unique_ptr<CSetupPage> NavigatorPage(int step, QWidget* owner)
{
    switch (step) {
    case 1: return std::make_unique<CDialogLineSetup1>(owner);
    case 2: return std::make_unique<CDialogLineSetup2>(owner);
    case 3: return std::make_unique<CDialogSmtpSetup>(owner);
    case 4: return std::make_unique<CDialogTransMailSetup>(owner);
    case 5: return std::make_unique<CDialogReportSetup>(owner);
    default: return std::make_unique<CDialogSetupList>(owner);
    }
}

} // namespace

void COvraWinDlg::PrepareSettings()
{
    // Pages open whatever happens here: without a device they show the
    // working values as they are.
    if (theApp.m_com.Connect() && !theApp.m_store.m_bSettingsLoaded) LoadDeviceSettings(true);
}

void COvraWinDlg::RunApply()
{
    CDialogSetupWait wait(this);
    wait.DoModal();
    if (!wait.m_bApplied) return;
    CDialogSetupPost post(this);
    post.DoModal();
}

template <class Page> void COvraWinDlg::RunSinglePage()
{
    PrepareSettings();
    // Back is disabled on a single page, so its OK result means next.
    if (Page(this).DoModal() == IDCANCEL) return RevertWorkValues();
    for (;;) {
        CDialogSetupList list(this);
        if (list.DoModal() == IDCANCEL) return RevertWorkValues();
        if (!list.m_bBack) break;
        if (Page(this).DoModal() == IDCANCEL) return RevertWorkValues();
    }
    RunApply();
}

template void COvraWinDlg::RunSinglePage<CDialogLineSetup1>();
template void COvraWinDlg::RunSinglePage<CDialogLineSetup2>();
template void COvraWinDlg::RunSinglePage<CDialogSmtpSetup>();
template void COvraWinDlg::RunSinglePage<CDialogTransMailSetup>();
template void COvraWinDlg::RunSinglePage<CDialogReportSetup>();

void COvraWinDlg::OnSetupList()
{
    PrepareSettings();
    CDialogSetupList list(this);
    if (list.DoModal() == IDCANCEL) return RevertWorkValues();
    if (list.m_bBack) return;  // the edits stay for a later list or page
    RunApply();
}

void COvraWinDlg::OnSetupNavi()
{
    CDialogSetupGuide guide(this);
    if (guide.DoModal() == IDCANCEL) return;
    RunSetupNavigator();
}

void COvraWinDlg::RunSetupNavigator()
{
    PrepareSettings();
    constexpr int kListStep = 6;
    int step = 1;
    for (;;) {
        // Each step opens afresh from the working values of this moment.
        std::unique_ptr<CSetupPage> page = NavigatorPage(step, this);
        page->m_bNavi = true;
        if (page->DoModal() == IDCANCEL) return RevertWorkValues();
        if (page->m_bBack) {
            if (step > 1) --step;
            continue;
        }
        if (step == kListStep) break;
        ++step;
    }
    RunApply();
}

bool COvraWinDlg::ApplySettings()
{
    CZelCom& com = theApp.m_com;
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
    // go back as the device reported them.
    switch (settings::SendTableToDevice(com, ui, theApp.m_store.m_strWorkValue)) {
    case settings::SendResult::Sent:
        break;
    case settings::SendResult::WriteFailed:
        ui.Message(J(kNotApplied));
        return false;
    case settings::SendResult::ReadFailed:
    case settings::SendResult::Unsendable:
        return false;  // already told why nothing was written
    }
    theApp.m_store.CommitWorkValues(com);
    ui.ShowStatus(J("設定を転送しました。"), false);
    com.WaitForLine(J("RING 待機中・・・"), 100, true);
    ui.ShowStatus(J("Ovraの再起動が完了しました。"), false);
    return true;
}
