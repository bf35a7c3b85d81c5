#pragma once
#include <string>
#include <vector>

#include <QIcon>

#include "gui/frame/app_base.h"
#include "gui/pages/setup_flows.h"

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
class COvraWinDlg : public CMainDialog {
    Q_OBJECT
public:
    enum { IDB_PICTURE = 152 };
    enum { kStartupTimer = 1 };

    explicit COvraWinDlg(QWidget* owner = nullptr);
    ~COvraWinDlg() override;

    // The settings items live in the store that theApp owns.
    CZelData (&m_items)[kItemCount];

    void ShowStatus(const std::string& text, bool showBox) override;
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
        const char* text; // UTF-8
        Handler handler;
    };
    struct Menu {
        const char* title; // UTF-8
        std::vector<Command> commands;
    };
    static const std::vector<Menu>& MenuTable();

    // The action of menu command `id` (null when there is none).
    QAction* CommandAction(int id) const;
    QMenuBar* MenuBar() const { return m_menuBar; }

    // --- Command handlers -------------------------------------------------
    void OnUserSupport(); // 32843
    void OnAbout();       // 32841, and the about entry of the picture's context menu

    // Settings flows (gui/pages/setup_flows.h).
    void OnSetupNavi() { pages::RunSetupGuide(this); } // 32804
    // 32807, 32845, 32810, 32811, 32812: one page, then the list and the apply.
    template <class Page>
    void RunSinglePage() {
        pages::RunSinglePage<Page>(this);
    }
    void OnSetupList() { pages::RunSetupList(this); } // 32817
    void OnMailTest() { pages::RunMailTest(this); }   // 32818

    // Maintenance.
    void OnFirmVersion(); // 32820
    void OnFirmUpdate();  // 32815
    void OnSystemLog();   // 32848
    void OnFaxRescue();   // 32849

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

    QIcon m_hIcon;
    QMenuBar* m_menuBar = nullptr;
    QLabel* m_picture = nullptr;
};
