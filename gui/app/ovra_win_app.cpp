#include "gui/app/ovra_win_app.h"

#include <QApplication>
#include <QFileInfo>

#include "core/platform/codepage.h"
#include "core/platform/single_instance.h"
#include "core/platform/user_paths.h"
#include "core/settings/profile.h"
#include "gui/app/about_dlg.h"
#include "gui/app/ovra_win_dlg.h"
#include "gui/frame/frame.h"
#include "gui/frame/qt_user_interface.h"
#include "gui/maintenance/debug_dlg.h"

COvraWinApp theApp;

int COvraWinApp::InitInstance(int argc, char** argv) {
    static QtUserInterface ui;
    frame::PrepareApplication();
    m_com.SetUserInterface(ui);
    CAboutDlg::SetConsoleRunner(RunMaintenanceConsole); // the about box's way into the console

    m_strExePath = platform::ExecutablePath();
    if (m_strExePath.empty() && argc > 0) m_strExePath = argv[0];
    const std::string appName = frame::AppName().toStdString();

    // One copy per executable name; a copy stored under another name runs
    // beside it with its own profile.
    if (!platform::AcquireSingleInstance(appName)) {
        frame::MessageBox(nullptr, J("Ovraは既に起動しています。"));
        return 0;
    }

    m_strAppDir = platform::FolderOf(m_strExePath);
    m_strVersion = ProductVersion();

    COvraWinDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return 0;
}

void COvraWinApp::DefineItems() {
    // The per-user profile is only read, never written.
    const auto profile = settings::OpenUserProfile(frame::AppName().toStdString());
    m_store.DefineItems(*profile);
}

std::string COvraWinApp::ProductVersion() {
#ifdef OVRA_PRODUCT_VERSION
    const std::string version = OVRA_PRODUCT_VERSION;
#else
    const std::string version;
#endif
    return version.empty() ? std::string("-") : version;
}
