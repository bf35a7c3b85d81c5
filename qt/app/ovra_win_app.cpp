/*
 * Defines the single application object and the builder that maps each logic's dialog ID to its Qt
 * window class. The constructor connects the device link to the file-dialog folders' services and
 * registers BuildQtWindow with the window factory, so every later RunModal builds its window
 * through it. InitInstance sets the program path and application name, then hands the rest of the
 * program's life to RunDesktopProgram.
 */
#include "qt/app/ovra_win_app.h"

#include "core/platform/user_paths.h"
#include "desktop/app/main_window.h"
#include "desktop/app/startup.h"
#include "desktop/maintenance/debug.h"
#include "desktop/maintenance/firmup.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "desktop/pages/line_setup1.h"
#include "desktop/pages/line_setup2.h"
#include "desktop/pages/report_setup.h"
#include "desktop/pages/restore.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/smtp_setup.h"
#include "desktop/pages/trans_mail_setup.h"
#include "desktop/pages/trans_mail_test.h"
#include "qt/app/about_dlg.h"
#include "qt/app/ovra_win_dlg.h"
#include "qt/frame/frame.h"
#include "qt/maintenance/debug_dlg.h"
#include "qt/maintenance/firmup_dlg.h"
#include "qt/maintenance/serial_no_edit_dlg.h"
#include "qt/pages/line_setup1.h"
#include "qt/pages/line_setup2.h"
#include "qt/pages/report_setup.h"
#include "qt/pages/restore_dlg.h"
#include "qt/pages/setup_list.h"
#include "qt/pages/smtp_setup.h"
#include "qt/pages/trans_mail_setup.h"
#include "qt/pages/trans_mail_test_dlg.h"

COvraWinApp theApp;

namespace {
// Casts the logic to the type the window's constructor takes; static_cast does not check, so each
// case below must pair an ID with the logic class actually behind it.
template <class Window, class Logic>
std::unique_ptr<CLogicDialog> Build(QWidget* owner, IWindowLogic& logic) {
    return std::make_unique<Window>(owner, static_cast<Logic&>(logic));
}
} // namespace

std::unique_ptr<CLogicDialog> BuildQtWindow(QWidget* owner, IWindowLogic& logic) {
    switch (logic.DialogId()) {
    case IDD_OVRAWIN_DIALOG: return Build<COvraWinDlg, OvraWinLogic>(owner, logic);
    case IDD_ABOUTBOX: return Build<CAboutDlg, IWindowLogic>(owner, logic);
    case IDD_SETUP_GUIDE: return Build<CDialogSetupGuide, IWindowLogic>(owner, logic);
    case IDD_LINE_SETUP1: return Build<CDialogLineSetup1, LineSetup1Logic>(owner, logic);
    case IDD_LINE_SETUP2: return Build<CDialogLineSetup2, LineSetup2Logic>(owner, logic);
    case IDD_SMTP_SETUP: return Build<CDialogSmtpSetup, SmtpSetupLogic>(owner, logic);
    case IDD_TRANS_MAIL_SETUP: return Build<CDialogTransMailSetup, TransMailSetupLogic>(owner, logic);
    case IDD_REPORT_SETUP: return Build<CDialogReportSetup, ReportSetupLogic>(owner, logic);
    case IDD_SETUP_LIST: return Build<CDialogSetupList, SetupListLogic>(owner, logic);
    case IDD_SETUP_WAIT: return Build<CDialogSetupWait, SetupWaitLogic>(owner, logic);
    case IDD_SETUP_POST: return Build<CDialogSetupPost, IWindowLogic>(owner, logic);
    case IDD_TRANS_MAIL_TEST: return Build<CDialogTransMailTest, TransMailTestLogic>(owner, logic);
    case IDD_FIRMUP: return Build<CDialogFirmup, FirmupLogic>(owner, logic);
    case IDD_DEBUG: return Build<CDialogDebug, DebugLogic>(owner, logic);
    case IDD_SERIAL_NO_EDIT: return Build<CDialogSerialNoEdit, SerialNoEditLogic>(owner, logic);
    case IDD_RESTORE: return Build<CDialogRestore, pages::RestoreLogic>(owner, logic);
    // An ID without a case gives null, which QtWindowFactory::RunModal turns into IDCANCEL.
    default: return nullptr;
    }
}

COvraWinApp::COvraWinApp() {
    // The link's boxes go through the folders object, which wraps the Qt services and supplies the
    // folders its file dialogs start in.
    m_com.SetUserInterface(m_folders);
    m_windows.SetBuilder(BuildQtWindow);
}

int COvraWinApp::InitInstance(int argc, char** argv) {
    frame::PrepareApplication();
    std::string exePath = platform::ExecutablePath();
    // When the platform cannot tell the executable's path, argv[0] is used instead.
    if (exePath.empty() && argc > 0) exePath = argv[0];
    frame::SetProgramPath(exePath);
    // Set before RunDesktopProgram, which reads the name through the context.
    m_context.appName = frame::AppName().toStdString();
    RunDesktopProgram(m_context, exePath);
    return 0;
}

void COvraWinApp::DefineItems() {
    // Refreshes the name in the context before the items are defined from it.
    m_context.appName = frame::AppName().toStdString();
    ::DefineItems(m_context);
}
