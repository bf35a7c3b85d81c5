#pragma once
#include <string>
#include <vector>

#include <QIcon>

#include "gui/frame/dialog.h"
#include "core/settings/settings_store.h"

class QAction;
class QLabel;
class QMenuBar;
class CDialogLineSetup1;
class CDialogLineSetup2;
class CDialogSmtpSetup;
class CDialogTransMailSetup;
class CDialogReportSetup;

// The main window: the picture, the menu that starts every function, the
// settings load shortly after start. Closing it ends the program.
class COvraWinDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 102, IDR_MENU = 129, IDB_PICTURE = 152, IDI_ICON = 128 };
    enum { kStartupTimer = 1 };

    explicit COvraWinDlg(QWidget* owner = nullptr);
    ~COvraWinDlg() override;

    // The settings items live in the store that theApp owns.
    CZelData (&m_items)[SettingsStore::kItemCount];

    // The device's table becomes the item values and the working values.
    void LoadDeviceSettings(bool show);
    // Every working value := its item value (the user cancelled a page).
    void RevertWorkValues();
    // Repaints the window at once; with showBox, then shows `text` (CP932).
    void ShowStatus(const std::string& text, bool showBox);
    // Ends the modal run, and so the program, through the cancel path (used
    // when a firmware update did not end normally).
    void EndByCancel() { EndDialog(IDCANCEL); }

    // The menu: one row per command, in menu order. A row with id 0 is a
    // separator. A command without a handler is shown disabled until the
    // function behind it exists; to add one, declare the handler below,
    // define it with the function and put it into its row in ovra_win_dlg.cpp.
    using Handler = void (COvraWinDlg::*)();
    struct Command {
        int id;
        const char* text;  // UTF-8
        Handler handler;
    };
    struct Menu {
        const char* title;  // UTF-8
        std::vector<Command> commands;
    };
    static const std::vector<Menu>& MenuTable();

    // The action of menu command `id` (null when there is none).
    QAction* CommandAction(int id) const;
    QMenuBar* MenuBar() const { return m_menuBar; }

    // --- Command handlers -------------------------------------------------
    void OnUserSupport();  // 32843
    void OnAbout();        // 32841, and the about entry of the picture's context menu

    // Settings flows (pages/setup_flows.cpp).
    void OnSetupNavi();          // 32804: intro page, then the navigator
    void RunSetupNavigator();
    // 32807, 32845, 32810, 32811, 32812: one page, then the list and the apply.
    template <class Page> void RunSinglePage();
    void OnSetupList();          // 32817
    // Clock set, bulk write, restart wait; true when the device took the table.
    bool ApplySettings();

    // Maintenance (maintenance/gui/maint_commands.cpp).
    void OnMailTest();     // 32818: the mail sending test window
    void OnFirmVersion();  // 32820
    void OnFirmUpdate();   // 32815
    void OnSystemLog();    // 32848
    void OnFaxRescue();    // 32849

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    // Enter and Escape never close the main window; the close box ends it.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override { EndDialog(0); }

private:
    void BuildMenu();
    void BuildPictureMenu();
    // Discovery, and the device's settings when they were never read.
    void PrepareSettings();
    // Wait window, then the completion page when the apply succeeded.
    void RunApply();

    QIcon m_hIcon;
    QMenuBar* m_menuBar = nullptr;
    QLabel* m_picture = nullptr;
};
