/*
 * Runs the main window. A static menu table gives each command id its caption text and member
 * handler, and both ControlIds and OnCommand walk it. OnInit sets the title, defines the items and
 * starts a timer. OnTimer then connects and loads the device's settings once, after initialisation
 * has returned. Each handler passes control to a page flow, a maintenance routine or a modal
 * window through the shared DesktopContext.
 */
#include "desktop/app/main_window.h"

#include "core/maintenance/fax_rescue.h"
#include "core/maintenance/firmware.h"
#include "core/maintenance/system_log.h"
#include "core/platform/codepage.h"
#include "desktop/app/about.h"
#include "desktop/app/startup.h"
#include "desktop/maintenance/firmup.h"
#include "desktop/pages/restore.h"
#include "desktop/pages/setup_flows.h"
#include "desktop/window_texts.h"

namespace {
const char* const kUserSupportPage = "https://www.example.com/user_support.html";
} // namespace

const std::vector<OvraWinLogic::Menu>& OvraWinLogic::MenuTable() {
    // Built on the first call, as a function-local static. Entries with id 0 and a null handler
    // are separators.
    static const std::vector<Menu> table = {
        {TXT_MENU_NAVI,
         {
             {ID_SETUP_NAVI, TXT_MENU_NAVI_START, &OvraWinLogic::OnSetupNavi},
         }},
        {TXT_MENU_SETTINGS,
         {
             {ID_LINE_SETUP1, TXT_MENU_LINE_SETUP1, &OvraWinLogic::OnSinglePage<IDD_LINE_SETUP1>},
             {ID_LINE_SETUP2, TXT_MENU_LINE_SETUP2, &OvraWinLogic::OnSinglePage<IDD_LINE_SETUP2>},
             {ID_SMTP_SETUP, TXT_MENU_SMTP_SETUP, &OvraWinLogic::OnSinglePage<IDD_SMTP_SETUP>},
             {ID_TRANS_MAIL_SETUP, TXT_MENU_TRANS_MAIL_SETUP, &OvraWinLogic::OnSinglePage<IDD_TRANS_MAIL_SETUP>},
             {ID_REPORT_SETUP, TXT_MENU_REPORT_SETUP, &OvraWinLogic::OnSinglePage<IDD_REPORT_SETUP>},
             {0, nullptr, nullptr},
             {ID_SETUP_LIST, TXT_MENU_SETUP_LIST, &OvraWinLogic::OnSetupList},
             {ID_SETTINGS_RESTORE, TXT_MENU_RESTORE, &OvraWinLogic::OnRestore},
         }},
        {TXT_MENU_CHECK,
         {
             {ID_MAIL_TEST, TXT_MENU_MAIL_TEST, &OvraWinLogic::OnMailTest},
         }},
        {TXT_MENU_HELP,
         {
             {ID_USER_SUPPORT, TXT_MENU_USER_SUPPORT, &OvraWinLogic::OnUserSupport},
             {ID_APP_ABOUT, TXT_MENU_ABOUT, &OvraWinLogic::OnAbout},
             {0, nullptr, nullptr},
             {ID_FIRM_VERSION, TXT_MENU_FIRM_VERSION, &OvraWinLogic::OnFirmVersion},
             {ID_FIRM_UPDATE, TXT_MENU_FIRM_UPDATE, &OvraWinLogic::OnFirmUpdate},
             {0, nullptr, nullptr},
             {ID_FAX_RESCUE, TXT_MENU_FAX_RESCUE, &OvraWinLogic::OnFaxRescue},
             {ID_SYSTEM_LOG, TXT_MENU_SYSTEM_LOG, &OvraWinLogic::OnSystemLog},
         }},
    };
    return table;
}

std::vector<int> OvraWinLogic::ControlIds() const {
    std::vector<int> ids;
    // Separators (id 0) are skipped, so only real commands become controls.
    for (const Menu& menu : MenuTable())
        for (const Command& command : menu.commands)
            if (command.id != 0) ids.push_back(command.id);
    return ids;
}

void OvraWinLogic::OnInit(IWindowView& view) {
    view.SetTitle(TXT_MAIN_CAPTION);
    DefineItems(m_ctx);
    // The device is not read here; OnTimer does it on the timer's first tick.
    view.SetTimer(kStartupTimer, 100);
}

void OvraWinLogic::OnTimer(IWindowView& view, int timer) {
    // The start-up load runs once, whether or not the device answers.
    view.KillTimer(timer);
    // The window stays open until this function returns, covering both Connect and the load.
    // LoadDeviceSettings is called with show false, so it opens no window of its own.
    auto window = m_ctx.ui.ShowMessageWindow(J("ただいま起動中です。"), J("しばらくお待ちください・・・"));
    // When Connect fails the load is skipped and the store stays marked unloaded.
    if (m_ctx.com.Connect()) m_ctx.store.LoadDeviceSettings(m_ctx.com, m_ctx.ui, false);
}

void OvraWinLogic::OnCommand(IWindowView& view, int id) {
    // IDM_ABOUTBOX is handled apart, since the menu table has no entry for it.
    if (id == IDM_ABOUTBOX) return OnAbout(view);
    for (const Menu& menu : MenuTable())
        for (const Command& command : menu.commands)
            if (command.id == id && command.handler) return (this->*command.handler)(view);
}

void OvraWinLogic::OnSetupNavi(IWindowView&) { pages::RunSetupGuide(m_ctx); }

// One instantiation per page dialog id, each named in the menu table.
template <int DialogId>
void OvraWinLogic::OnSinglePage(IWindowView&) {
    pages::RunSinglePage(m_ctx, DialogId);
}

void OvraWinLogic::OnSetupList(IWindowView&) { pages::RunSetupList(m_ctx); }

void OvraWinLogic::OnRestore(IWindowView&) { pages::RunRestore(m_ctx); }

void OvraWinLogic::OnMailTest(IWindowView&) { pages::RunMailTest(m_ctx); }

void OvraWinLogic::OnUserSupport(IWindowView&) { m_ctx.windows.OpenWebPage(kUserSupportPage); }

void OvraWinLogic::OnAbout(IWindowView&) {
    AboutLogic about(m_ctx);
    m_ctx.windows.RunModal(about);
}

void OvraWinLogic::OnFirmVersion(IWindowView&) { ShowFirmwareVersion(m_ctx.com); }

void OvraWinLogic::OnFirmUpdate(IWindowView& view) {
    // Through the cancel path, as the program ends after a broken update.
    if (RunFirmwareUpdateWindow(m_ctx)) view.EndDialog(IDCANCEL);
}

void OvraWinLogic::OnSystemLog(IWindowView&) { RunSystemLogOutput(m_ctx.com, m_ctx.ui); }

void OvraWinLogic::OnFaxRescue(IWindowView&) { RunFaxRescue(m_ctx.com, m_ctx.ui); }
