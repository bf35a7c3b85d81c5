// The main window's maintenance commands: the mail sending test, the firmware
// version and update, the system log output and the received fax rescue.
#include "gui/app/ovra_win_app.h"
#include "gui/app/ovra_win_dlg.h"
#include "gui/frame/frame.h"
#include "core/maintenance/fax_rescue.h"
#include "core/maintenance/firmware.h"
#include "gui/maintenance/firmup_dlg.h"
#include "gui/pages/trans_mail_test_dlg.h"
#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"

void COvraWinDlg::OnMailTest() {
    if (!frame::AskYesNo(this, J("メール送信の動作確認をします。\r\nよろしいですか？"))) return;
    CDialogTransMailTest window(this);
    window.DoModal();
}

void COvraWinDlg::OnFirmVersion() { ShowFirmwareVersion(theApp.m_com); }

void COvraWinDlg::OnFirmUpdate() {
    bool closeAfter = false;
    RunFirmwareUpdate(
        theApp.m_com, theApp.m_com.Ui(),
        [this](const std::string& path) {
            CDialogFirmup window(this);
            window.m_strPath = path;
            return window.DoModal() == IDOK;
        },
        [&closeAfter] { closeAfter = true; });
    // After a transfer that did not end normally the program closes, once the
    // rest of the procedure (restart wait, history format) has run.
    if (closeAfter) EndByCancel();
}

void COvraWinDlg::OnSystemLog() { RunSystemLogOutput(theApp.m_com, theApp.m_com.Ui()); }

void COvraWinDlg::OnFaxRescue() { RunFaxRescue(theApp.m_com, theApp.m_com.Ui()); }
