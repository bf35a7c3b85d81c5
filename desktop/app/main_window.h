#pragma once
#include <vector>

#include "desktop/context.h"

// The main window (COvraWinDlg): the menu that starts every function, the
// settings load shortly after start. Enter and Escape never close it; the
// close box ends it, and with it the program.
class OvraWinLogic : public IWindowLogic {
public:
    enum { kStartupTimer = 1 };

    explicit OvraWinLogic(DesktopContext& ctx) : m_ctx(ctx) {}

    // The menu (IDR_MAIN_MENU): one row per command, in menu order; a row
    // with id 0 is a separator. Every command has its handler below.
    using Handler = void (OvraWinLogic::*)(IWindowView& view);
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

    int DialogId() const override { return IDD_OVRAWIN_DIALOG; }
    std::vector<int> ControlIds() const override;
    void OnInit(IWindowView& view) override;
    void OnTimer(IWindowView& view, int timer) override;
    // The menu's commands, and IDM_ABOUTBOX (the system menu's about entry).
    void OnCommand(IWindowView& view, int id) override;
    void OnOK(IWindowView&) override {}
    void OnCancel(IWindowView&) override {}
    void OnClose(IWindowView& view) override { view.EndDialog(0); }

    // --- Command handlers -------------------------------------------------
    void OnSetupNavi(IWindowView& view);   // 32804
    template <int DialogId>
    void OnSinglePage(IWindowView& view);  // 32807, 32845, 32810, 32811, 32812
    void OnSetupList(IWindowView& view);   // 32817
    void OnRestore(IWindowView& view);     // 32861: a backup of the settings back onto the device
    void OnMailTest(IWindowView& view);    // 32818
    void OnUserSupport(IWindowView& view); // 32843
    void OnAbout(IWindowView& view);       // 32841, IDM_ABOUTBOX
    void OnFirmVersion(IWindowView& view); // 32820
    void OnFirmUpdate(IWindowView& view);  // 32815: ends the program when the update did not end normally
    void OnSystemLog(IWindowView& view);   // 32848
    void OnFaxRescue(IWindowView& view);   // 32849

    DesktopContext& Context() const { return m_ctx; }

private:
    DesktopContext& m_ctx;
};
