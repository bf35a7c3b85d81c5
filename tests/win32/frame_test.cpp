// The Windows front's frame: a window runs its logic's template modally,
// hands every user action to the logic and does what the logic asks of the
// view, by control ID.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/maintenance/console.h"
#include "core/platform/codepage.h"
#include "core/settings/settings_file_ops.h"
#include "desktop/app/file_folders.h"
#include "desktop/app/startup.h"
#include "desktop/resource.h"
#include "desktop/window_texts.h"
#include "tests/support/helpers/files.h"
#include "tests/win32/driver.h"
#include "win32/app/ovra_win_app.h"
#include "win32/app/window_factory.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/wide_text.h"
#include "win32/frame/win32_user_interface.h"

namespace {

using win32test::UserScript;
using win32test::Window;

// A logic that records what the window tells it and does what the test
// says at each event.
class ScriptedLogic : public IWindowLogic {
public:
    // Stores only the dialog ID the window is run with; every other answer comes from the public
    // hooks below, which a test sets before Run.
    explicit ScriptedLogic(int dialog) : m_dialog(dialog) {}
    int DialogId() const override { return m_dialog; }
    // An empty list, so the window asks the logic about no controls of its own; the tests address
    // controls only through the view.
    std::vector<int> ControlIds() const override { return {}; }
    void OnInit(IWindowView& view) override {
        events.push_back("init");
        if (onInit) onInit(view);
    }
    void OnCommand(IWindowView& view, int id) override {
        events.push_back("command " + std::to_string(id));
        if (onCommand) onCommand(view, id);
    }
    void OnTimer(IWindowView& view, int timer) override {
        events.push_back("timer " + std::to_string(timer));
        if (onTimer) onTimer(view, timer);
    }
    // Each ending records its event and then ends the window, so the result of Run tells which
    // path was taken.
    void OnOK(IWindowView& view) override {
        events.push_back("ok");
        view.EndDialog(IDOK);
    }
    void OnCancel(IWindowView& view) override {
        events.push_back("cancel");
        view.EndDialog(IDCANCEL);
    }
    void OnClose(IWindowView& view) override {
        events.push_back("close");
        // The close box ends with 7, which differs from IDOK and IDCANCEL, so the first test can
        // tell the close box apart from Escape and the cancel button.
        view.EndDialog(7);
    }
    void OnEdited(IWindowView& view, int id) override { events.push_back("edited " + std::to_string(id)); }
    // With no `accepts` set, every text is taken; with one set, its answer decides whether a key
    // stays in the edit.
    bool AcceptsText(int id, const std::string& text) const override { return !accepts || accepts(id, text); }
    // Kept apart from `events`: the dialog manager moves the focus on its own.
    void OnFocus(IWindowView& view, int id) override {
        focused.push_back(id);
        if (onFocus) onFocus(view, id);
    }

    std::vector<std::string> events;
    std::vector<int> focused; // every control the focus came to, in turn
    std::function<void(IWindowView&, int)> onFocus;
    std::function<void(IWindowView&)> onInit;
    std::function<void(IWindowView&, int)> onCommand;
    std::function<void(IWindowView&, int)> onTimer;
    std::function<bool(int, const std::string&)> accepts;

private:
    int m_dialog;
};

class FrameTest : public ::testing::Test {
protected:
    // Registers the control classes once for the whole suite, before any test creates a window
    // from a template.
    static void SetUpTestSuite() { win32::RegisterControlClasses(); }
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a process without a display fails once
        // per test with this reason instead of on every step.
        if (!win32test::CanCreateWindows()) GTEST_FAIL() << "no window can be created here (Wine without a display?)";
    }
    // RunModal returns the value the logic passed to EndDialog; the UserScript built before this
    // call drives the window from inside that modal loop.
    int Run(ScriptedLogic& logic) { return windows.RunModal(logic); }
    win32::Win32WindowFactory windows;
};

TEST_F(FrameTest, EnterEscapeCloseBoxAndButtonsReachTheLogic) {
    const struct {
        const char* name;
        std::function<void(Window&)> act;
        int result;
        const char* event;
    } cases[] = {
        {"Enter", [](Window& w) { w.Enter(); }, IDOK, "ok"},
        {"next button", [](Window& w) { w.Click(IDOK); }, IDOK, "ok"},
        {"Escape", [](Window& w) { w.Escape(); }, IDCANCEL, "cancel"},
        {"cancel button", [](Window& w) { w.Click(IDCANCEL); }, IDCANCEL, "cancel"},
        {"close box", [](Window& w) { w.Close(); }, 7, "close"},
    };
    // Each case gets a fresh logic and script, so the events of one case never carry over into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLogic logic(IDD_TRANS_MAIL_SETUP);
        UserScript script;
        script.Then(IDD_TRANS_MAIL_SETUP, c.act);
        EXPECT_EQ(Run(logic), c.result);
        EXPECT_EQ(logic.events, (std::vector<std::string>{"init", c.event}));
    }
}

TEST_F(FrameTest, ButtonsRadiosCheckBoxesAndMenuCommandsGoToOnCommand) {
    ScriptedLogic logic(IDD_REPORT_SETUP);
    UserScript script;
    script
        .Then(IDD_REPORT_SETUP,
              [](Window& w) {
                  // The expected event list below pins the numeric control IDs in click order, so
                  // renumbering these resources changes the expectation.
                  w.Click(IDC_AUTO_FILL);
                  w.Click(IDC_TUESDAY);
                  w.Click(IDC_BACK);
              })
        .Then(IDD_REPORT_SETUP, [](Window& w) {
            // Clicks take effect only when the message loop runs next, so the check box is read in
            // a second step for the same window, after the loop has run.
            EXPECT_TRUE(w.Checked(IDC_TUESDAY)); // the box checks itself
            w.Escape();
        });
    Run(logic);
    EXPECT_EQ(logic.events,
              (std::vector<std::string>{"init", "command 1040", "command 1076", "command 1016", "cancel"}));

    ScriptedLogic console(IDD_DEBUG);
    UserScript consoleScript;
    consoleScript.Then(IDD_DEBUG, [](Window& w) {
        // A menu command reaches the logic through OnCommand like a button, carrying its own ID.
        w.Menu(ID_CONSOLE_SET_CLOCK);
        w.Escape();
    });
    Run(console);
    EXPECT_EQ(console.events, (std::vector<std::string>{"init", "command 32825", "cancel"}));
}

TEST_F(FrameTest, ViewSetsAndReadsControlsByIdInUtf8) {
    ScriptedLogic logic(IDD_LINE_SETUP1);
    std::string read;
    bool checked = false;
    logic.onInit = [&](IWindowView& v) {
        // Full-width and CJK text round-trips between the logic's UTF-8 and the window, and the
        // checks below read it back unchanged.
        v.SetTitle("Ｏｖｒａ：設定ナビ  【回線の基本設定】");
        v.SetText(IDC_TITLE1, "【回線の基本設定】→ 設定内容の一覧表示と適用 → 設定完了");
        v.SetText(IDC_FAX_FREE, "+81 3 〜 1234");
        v.SetChecked(IDC_FAX_KIND_FREE, true);
        v.Enable(IDC_BACK, false);
        v.SetText(IDOK, "次項目へ進む");
        v.FocusAndSelect(IDC_FAX_FREE);
        // The view ignores a control ID the template lacks rather than failing, so a logic may
        // address controls a window does not have.
        v.SetText(4242, "nothing"); // no such control: nothing happens
        // Read inside OnInit, before the window is shown, so the view answers from the controls as
        // soon as they exist.
        read = v.GetText(IDC_FAX_FREE);
        checked = v.IsChecked(IDC_FAX_KIND_FREE);
    };
    UserScript script;
    script.Then(IDD_LINE_SETUP1, [](Window& w) {
        EXPECT_EQ(w.Title(), "Ｏｖｒａ：設定ナビ  【回線の基本設定】");
        EXPECT_EQ(w.Text(IDC_TITLE1), "【回線の基本設定】→ 設定内容の一覧表示と適用 → 設定完了");
        EXPECT_TRUE(w.Checked(IDC_FAX_KIND_FREE));
        EXPECT_FALSE(w.Checked(IDC_FAX_KIND_NUMBER));
        EXPECT_FALSE(w.Enabled(IDC_BACK));
        EXPECT_EQ(w.Text(IDOK), "次項目へ進む");
        EXPECT_EQ(w.FocusId(), IDC_FAX_FREE);
        w.Escape();
    });
    Run(logic);
    EXPECT_EQ(read, "+81 3 〜 1234");
    EXPECT_TRUE(checked);
}

TEST_F(FrameTest, TypingAsksTheLogicAndRefusesWhatItDoesNotTake) {
    ScriptedLogic logic(IDD_SERIAL_NO_EDIT);
    // Limits the text to four bytes; every character typed here is ASCII, so bytes and characters
    // agree.
    logic.accepts = [](int, const std::string& text) { return text.size() <= 4; };
    // Text set by the logic is not reported back as an edit, as the check after Run shows.
    logic.onInit = [](IWindowView& v) { v.SetText(IDC_SERIAL_NO, "AB"); };
    UserScript script;
    script.Then(IDD_SERIAL_NO_EDIT, [](Window& w) {
        // Typing clears "AB" and then sends each key; "A", "1", "2" and "3" give "A123", and "4",
        // "5" and "6" would each make five characters, so all three are refused.
        w.Type(IDC_SERIAL_NO, "A123456");
        EXPECT_EQ(w.Text(IDC_SERIAL_NO), "A123");
        w.Escape();
    });
    Run(logic);
    // Setting "AB" was the logic's own: no edit event for it; the clearing
    // of the field and four keys were taken, three refused.
    const std::vector<std::string> edited(5, "edited 1070");
    // Drops the first event ("init") and the last ("cancel"), leaving exactly the five accepted
    // changes: the clearing and four keys.
    EXPECT_EQ(std::vector<std::string>(logic.events.begin() + 1, logic.events.end() - 1), edited);
}

TEST_F(FrameTest, TimersTickUntilKilledAndEndDialogGivesTheResult) {
    ScriptedLogic logic(IDD_FIRMUP);
    int ticks = 0;
    logic.onInit = [](IWindowView& v) {
        v.SetProgress(IDC_FIRMUP_PROGRESS, 0);
        // Timer 2 every 20 ms; the window hands each tick to OnTimer with that ID.
        v.SetTimer(2, 20);
    };
    logic.onTimer = [&](IWindowView& v, int timer) {
        EXPECT_EQ(timer, 2);
        // Progress goes 30, 60, 90 over the three ticks.
        v.SetProgress(IDC_FIRMUP_PROGRESS, ++ticks * 30);
        if (ticks == 3) {
            // The timer is killed before the window ends, so `ticks` stays at 3 when checked after
            // Run.
            v.KillTimer(2);
            v.EndDialog(42);
        }
    };
    EXPECT_EQ(Run(logic), 42);
    EXPECT_EQ(ticks, 3);
}

TEST_F(FrameTest, ReportListShowsRowsUnderItsColumnsAndListBoxesGrow) {
    ScriptedLogic list(IDD_SETUP_LIST);
    list.onInit = [](IWindowView& v) {
        // Each SetRows replaces the whole list: only the rows of the last call are expected below,
        // and rows with fewer than three cells come back padded with empty cells.
        v.SetRows(IDC_SETTINGS_LIST, {{"回線の基本設定"}, {"", "(更新) FAX-ID", "03-1234-5678"}});
        v.SetRows(IDC_SETTINGS_LIST, {{"呼出回数・他の設定"}, {"", "ベル回数", "2回"}, {"", "パスワード", "*"}});
        v.SetRows(IDC_SETTINGS_LIST, {{"呼出回数・他の設定"},
                                      {"", "ベル回数", "2回"},
                                      {"", "パスワード", "*"},
                                      {"送信元のメールアドレスの設定"},
                                      {"", "(更新) 送信メールサーバー (ＳＭＴＰサーバー)", "smtp.example.com"}});
    };
    UserScript script;
    script.Then(IDD_SETUP_LIST, [](Window& w) {
        EXPECT_EQ(w.Columns(IDC_SETTINGS_LIST),
                  (std::vector<std::string>{TXT_LIST_COLUMN_STEP, TXT_LIST_COLUMN_ITEM, TXT_LIST_COLUMN_CONTENT}));
        EXPECT_EQ(w.Rows(IDC_SETTINGS_LIST),
                  (std::vector<std::vector<std::string>>{
                      {"呼出回数・他の設定", "", ""},
                      {"", "ベル回数", "2回"},
                      {"", "パスワード", "*"},
                      {"送信元のメールアドレスの設定", "", ""},
                      {"", "(更新) 送信メールサーバー (ＳＭＴＰサーバー)", "smtp.example.com"},
                  }));
        // No cell is cut: every column is as wide as its widest text.
        HWND control = GetDlgItem(w.Handle(), IDC_SETTINGS_LIST);
        // Strictly less than, so each cell has at least one pixel to spare beyond its text in its
        // column.
        for (const auto& row : w.Rows(IDC_SETTINGS_LIST))
            for (int c = 0; c < 3; ++c)
                EXPECT_LT(ListView_GetStringWidth(control, win32::Widen(row[static_cast<std::size_t>(c)]).c_str()),
                          ListView_GetColumnWidth(control, c))
                    << row[static_cast<std::size_t>(c)];
        w.Escape();
    });
    Run(list);

    ScriptedLogic test(IDD_TRANS_MAIL_TEST);
    test.onInit = [](IWindowView& v) {
        // Forty lines, more than the box shows at once, so the box must have scrolled for the
        // newest to be in view.
        for (int i = 0; i < 40; ++i) v.AppendLine(IDC_MAIL_TEST_OUTPUT, "Result:" + std::to_string(i));
    };
    UserScript testScript;
    testScript.Then(IDD_TRANS_MAIL_TEST, [](Window& w) {
        const auto lines = w.Lines(IDC_MAIL_TEST_OUTPUT);
        ASSERT_EQ(lines.size(), 40u);
        EXPECT_EQ(lines.back(), "Result:39");
        // The list scrolled as far as it goes towards the newest line: the
        // newest is in view.
        HWND box = GetDlgItem(w.Handle(), IDC_MAIL_TEST_OUTPUT);
        RECT r{};
        GetClientRect(box, &r);
        const auto top = SendMessageW(box, LB_GETTOPINDEX, 0, 0);
        const auto itemHeight = SendMessageW(box, LB_GETITEMHEIGHT, 0, 0);
        // A top index above zero shows that the box scrolled; top plus the number of whole rows
        // that fit reaching 39 puts the last line in view, e.g. top 30 with 10 rows fitting gives
        // 40.
        EXPECT_GT(top, 0);
        EXPECT_GE(top + (r.bottom - r.top) / itemHeight, 39);
        w.Close();
    });
    Run(test);
}

// The keyboard coming to a list or an edit reaches the logic, which may send
// it on (the console's list hands it to the command line).
TEST_F(FrameTest, FocusComingToAListOrAnEditReachesTheLogic) {
    ScriptedLogic console(IDD_DEBUG);
    // On focus coming to the output list, the logic moves it straight on to the command line; both
    // arrivals are recorded in `focused`.
    console.onFocus = [](IWindowView& view, int id) {
        if (id == IDC_CONSOLE_OUTPUT) view.FocusAndSelect(IDC_CONSOLE_COMMAND);
    };
    UserScript script;
    script.Then(IDD_DEBUG, [&](Window& w) {
        // Forgets the focus moves made while the window opened, so only the moves this step causes
        // are compared after Run.
        console.focused.clear();
        // SetFocus directly on the list, so the focus notice reaches the logic without any key.
        SetFocus(GetDlgItem(w.Handle(), IDC_CONSOLE_OUTPUT));
    });
    script.Then(IDD_DEBUG, [](Window& w) {
        // Checked in a later step, once the redirection sent from within the focus handler has
        // taken effect.
        EXPECT_EQ(w.FocusId(), IDC_CONSOLE_COMMAND);
        w.Escape();
    });
    Run(console);
    EXPECT_EQ(console.focused, (std::vector<int>{IDC_CONSOLE_OUTPUT, IDC_CONSOLE_COMMAND}));
}

// The field the logic puts the focus in at the start keeps it, its text
// selected; a logic that chooses none gets the first tab stop.
TEST_F(FrameTest, WindowOpensWithTheFocusWhereTheLogicPutIt) {
    ScriptedLogic chosen(IDD_SMTP_SETUP);
    chosen.onInit = [](IWindowView& view) {
        // "smtp.x.jp" is nine characters, so a full selection runs from 0 to 9.
        view.SetText(IDC_SMTP_SERVER, "smtp.x.jp");
        view.FocusAndSelect(IDC_SMTP_SERVER);
    };
    UserScript script;
    script.Then(IDD_SMTP_SETUP, [](Window& w) {
        EXPECT_EQ(w.FocusId(), IDC_SMTP_SERVER);
        // The start values are chosen so a message that writes nothing fails both checks.
        DWORD start = 1, end = 0;
        SendDlgItemMessageW(w.Handle(), IDC_SMTP_SERVER, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 9u);
        w.Escape();
    });
    Run(chosen);

    ScriptedLogic none(IDD_SMTP_SETUP);
    UserScript first;
    first.Then(IDD_SMTP_SETUP, [](Window& w) {
        // With no focus chosen by the logic, the window's first tab stop takes it.
        EXPECT_EQ(w.FocusId(), IDC_SMTP_ACCOUNT);
        w.Escape();
    });
    Run(none);
}

TEST_F(FrameTest, WindowsNestAndTheInnermostOwnsTheNext) {
    ScriptedLogic outer(IDD_SETUP_LIST), inner(IDD_SETUP_POST);
    HWND outerHandle = nullptr, innerOwner = nullptr;
    outer.onCommand = [&](IWindowView&, int id) {
        // Running the inner window from within OnCommand nests a second modal loop; the script's
        // steps for the inner window run from that loop.
        if (id == IDC_BACK) windows.RunModal(inner);
    };
    inner.onInit = [&](IWindowView&) {
        // At the inner window's init both windows are running: the front of the list is the outer,
        // the back the innermost.
        outerHandle = win32::DialogWindow::Running().front()->Handle();
        innerOwner = GetWindow(win32::DialogWindow::Running().back()->Handle(), GW_OWNER);
    };
    UserScript script;
    script.Then(IDD_SETUP_LIST, [](Window& w) { w.Click(IDC_BACK); })
        .Then(IDD_SETUP_POST, [](Window& w) { w.Enter(); })
        .Then(IDD_SETUP_LIST, [](Window& w) { w.Escape(); });
    Run(outer);
    EXPECT_EQ(innerOwner, outerHandle);
    EXPECT_EQ(inner.events, (std::vector<std::string>{"init", "ok"}));
    // Both windows remove themselves from the running list when they end.
    EXPECT_TRUE(win32::DialogWindow::Running().empty());
}

// Once shown, a page moves down by its offset (the list: 90 pixels at 96
// DPI), but never so far that its bottom, where its buttons are, leaves the
// screen's work area: on a low screen or a scaled display the offset gives
// way.
TEST_F(FrameTest, PageMovesDownByItsOffsetAndKeepsItsButtonsOnTheScreen) {
    const struct {
        const char* name;
        int roomBelow; // pixels from the window's bottom to the work area's, before the move
    } cases[] = {
        {"room below", 400},
        {"near the bottom", 10},
        {"already past the bottom", -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLogic logic(IDD_SETUP_LIST);
        RECT work{}, before{}, after{};
        int dpi = 96, roomBelow = 0;
        logic.onInit = [&](IWindowView&) {
            HWND hwnd = win32::DialogWindow::Running().back()->Handle();
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
            work = monitor.rcWork;
            HDC dc = GetDC(hwnd);
            dpi = GetDeviceCaps(dc, LOGPIXELSY);
            ReleaseDC(hwnd, dc);
            // Reads the window's place once the system has laid it out, to set it up for the case.
            GetWindowRect(hwnd, &before);
            const int height = before.bottom - before.top;
            // (A high window on a low screen starts at the top.)
            roomBelow = std::min(c.roomBelow, static_cast<int>(work.bottom - work.top) - height);
            SetWindowPos(hwnd, nullptr, before.left, work.bottom - roomBelow - height, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Read again after the move, since this is the place the offset is measured from.
            GetWindowRect(hwnd, &before);
        };
        UserScript script;
        script.ThenWhen(
            IDD_SETUP_LIST,
            [&] {
                RECT now{};
                GetWindowRect(win32::DialogWindow::Running().back()->Handle(), &now);
                // The step waits until the window's top has moved from where the setup put it, up
                // or down.
                return now.top != before.top;
            },
            [&](Window& w) {
                GetWindowRect(w.Handle(), &after);
                w.Escape();
            });
        Run(logic);
        // The offset scales with the display: 90 at 96 DPI, 135 at 144 DPI.
        const int offset = MulDiv(90, dpi, 96);
        // Checked after Run because the sizes are only known once the window has been shown.
        ASSERT_GT(work.bottom - work.top, before.bottom - before.top) << "the screen is too low for this test";
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        EXPECT_EQ(after.left, before.left);
        EXPECT_LE(after.bottom, work.bottom);
        EXPECT_GE(after.top, work.top);
        // With room for the full offset the window moves by exactly that; otherwise its bottom
        // stops at the work area's bottom, e.g. 10 pixels of room with a 90-pixel offset moves it
        // down 10, and -60 moves it up 60.
        if (roomBelow >= offset)
            EXPECT_EQ(after.top, before.top + offset);
        else
            EXPECT_EQ(after.bottom, work.bottom);
    }
}

// Every static text and button label fits the control it is drawn in, as
// the system lays the window out on this display.
TEST_F(FrameTest, TextsFitTheirControlsAsShown) {
    for (int dialog : {IDD_ABOUTBOX, IDD_SETUP_GUIDE, IDD_LINE_SETUP1, IDD_LINE_SETUP2, IDD_SMTP_SETUP,
                       IDD_TRANS_MAIL_SETUP, IDD_REPORT_SETUP, IDD_SETUP_LIST, IDD_SETUP_WAIT, IDD_SETUP_POST,
                       IDD_FIRMUP, IDD_DEBUG, IDD_SERIAL_NO_EDIT}) {
        // Each template is created with a dialog procedure that handles nothing and no owner, so
        // the controls are exactly as the system lays out the template, with no logic changing
        // them.
        HWND hwnd = CreateDialogParamW(
            GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialog), nullptr,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ASSERT_NE(hwnd, nullptr) << dialog;
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
            // Static styles up to SS_RIGHT are the left, centered and right text kinds; icons,
            // bitmaps and frames are left out.
            const bool isStatic = lstrcmpiW(className, L"Static") == 0 && (style & SS_TYPEMASK) <= SS_RIGHT;
            // Group boxes are excluded from the buttons; their caption sits on the frame, not
            // inside a label area.
            const bool isButton = lstrcmpiW(className, L"Button") == 0 && (style & BS_TYPEMASK) != BS_GROUPBOX;
            const std::wstring text = win32::WindowText(child);
            // (A label only a screen reader reads is never drawn.)
            if (!(isStatic || isButton) || text.empty() || !(style & WS_VISIBLE)) continue;
            HDC dc = GetDC(child);
            // A DC from GetDC does not carry the control's font, so the control's own font is
            // selected before measuring and restored after.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
            ReleaseDC(child, dc);
            RECT r{};
            GetClientRect(child, &r);
            int room = r.right - r.left;
            const DWORD type = static_cast<DWORD>(style & BS_TYPEMASK);
            // Check boxes and radio buttons lose 20 pixels at 96 DPI for their box, push buttons 8
            // for their border; both scale with the DPI, so 20 becomes 25 at 120 DPI.
            if (isButton && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
                room -= MulDiv(20, dpi, 96);
            else if (isButton)
                room -= MulDiv(8, dpi, 96);
            EXPECT_LE(size.cx, room) << "dialog " << dialog << ": \"" << win32::Narrow(text) << "\"";
            EXPECT_LE(size.cy, r.bottom - r.top) << "dialog " << dialog << ": \"" << win32::Narrow(text) << "\"";
        }
        DestroyWindow(hwnd);
    }
}

TEST(UserInterface, FileDialogFiltersKeepTheirPairs) {
    // The length is given because of the embedded NULs, which would end a plain pointer
    // constructor at the first one: 15 + 1 + 5 + 1 + 12 + 1 + 3 + 1 + 1 gives 40.
    EXPECT_EQ(win32::FileDialogFilter(J("Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||")),
              std::wstring(L"Ovraファーム(*.mot)\0*.mot\0全てのファイル(*.*)\0*.*\0\0", 40));
}

} // namespace

namespace {

// The top-level window of this thread titled `title` (a box, a message window).
HWND FindThreadWindow(const wchar_t* title) {
    // Only a visible window matches, so a hidden window of this thread with the same title is
    // passed over.
    struct Search {
        const wchar_t* title;
        HWND found;
    } search{title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (win32::WindowText(hwnd) != s->title || !IsWindowVisible(hwnd)) return TRUE;
            s->found = hwnd;
            // Returning FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a message box's message (the one static with text in it).
std::string BoxMessage(HWND box) {
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        // The last static with text wins; a static without text, such as an icon, is skipped.
        if (lstrcmpiW(className, L"Static") == 0 && !win32::WindowText(child).empty())
            text = win32::Narrow(win32::WindowText(child));
    }
    return text;
}

// Runs `step` on the box titled `title` once it is up, from the box's own
// message loop.
struct BoxStep {
    // Static members, so only one BoxStep waits at a time: constructing another replaces the step
    // and title of the one before.
    static inline std::function<void(HWND)> step;
    static inline const wchar_t* title = nullptr;
    // A thread timer with no window fires from whichever message loop runs, including the box's
    // own modal loop while the call under test waits.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND box = FindThreadWindow(title);
        if (!box || !step) return;
        // The timer is killed and the step moved out and cleared before it runs, so a tick
        // arriving while the step pumps messages finds no step and returns.
        KillTimer(nullptr, id);
        auto run = std::move(step);
        step = nullptr;
        run(box);
    }
    BoxStep(const wchar_t* boxTitle, std::function<void(HWND)> s) {
        title = boxTitle;
        step = std::move(s);
        SetTimer(nullptr, 0, 10, &BoxStep::Tick);
    }
};

TEST(UserInterface, BoxesCarryTheProgramNameAndTheTextAndAnswerAsClicked) {
    if (!win32test::CanCreateWindows()) GTEST_FAIL() << "no window can be created here (Wine without a display?)";
    win32::Win32UserInterface ui("OvraWin");
    std::string message;
    BoxStep ok(L"OvraWin", [&](HWND box) {
        message = BoxMessage(box);
        // Posted, not sent, so the box ends from its own loop once the step has returned.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // Message returns only when the box is closed, and the BoxStep's timer closes it from within.
    ui.Message(J("Ovraに接続できません。"));
    EXPECT_EQ(message, "Ovraに接続できません。");

    BoxStep yes(L"OvraWin", [&](HWND box) {
        message = BoxMessage(box);
        EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
        PostMessageW(box, WM_COMMAND, IDYES, 0);
    });
    // AskYesNo returns true for the Yes answer the step posted.
    EXPECT_TRUE(ui.AskYesNo(J("メール送信の動作確認をします。\r\nよろしいですか？")));
    EXPECT_EQ(message, "メール送信の動作確認をします。\r\nよろしいですか？");

    BoxStep cancel(L"OvraWin", [&](HWND box) {
        EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr);
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    // AskOkCancel returns false for Cancel.
    EXPECT_FALSE(ui.AskOkCancel(J("続けますか？")));
}

TEST(UserInterface, MessageWindowsShowTheirLinesUntilTheOperationEnds) {
    if (!win32test::CanCreateWindows()) GTEST_FAIL() << "no window can be created here (Wine without a display?)";
    win32::RegisterControlClasses();
    win32::Win32UserInterface ui("OvraWin");
    {
        // The window stays up while `window` lives; leaving the block ends it, as the check after
        // the block shows.
        auto window = ui.ShowMessageWindow(J("ただいま起動中です。"), J("しばらくお待ちください・・・"));
        HWND shown = FindThreadWindow(L"メッセージ");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(win32::Narrow(win32::WindowText(GetDlgItem(shown, IDC_MESSAGE_TEXT1))), "ただいま起動中です。");
        EXPECT_EQ(win32::Narrow(win32::WindowText(GetDlgItem(shown, IDC_MESSAGE_TEXT2))),
                  "しばらくお待ちください・・・");
        // Without WS_SYSMENU the caption has no close box, so the user cannot end the window while
        // the operation runs.
        EXPECT_FALSE(GetWindowLongPtrW(shown, GWL_STYLE) & WS_SYSMENU); // no close box
    }
    EXPECT_EQ(FindThreadWindow(L"メッセージ"), nullptr);
    {
        auto window = ui.ShowMessageWindow(J("Ｏｖｒａの再起動を待っています・・・"));
        HWND shown = FindThreadWindow(L"メッセージ");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(win32::Narrow(win32::WindowText(GetDlgItem(shown, IDC_MESSAGE_TEXT1))),
                  "Ｏｖｒａの再起動を待っています・・・");
        // Given one line, the window has no second text control at all.
        EXPECT_EQ(GetDlgItem(shown, IDC_MESSAGE_TEXT2), nullptr);
    }
}

TEST(UserInterface, FileDialogProposesTheNameUnderTheTitle) {
    if (!win32test::CanCreateWindows()) GTEST_FAIL() << "no window can be created here (Wine without a display?)";
    win32::Win32UserInterface ui("OvraWin");
    FileDialogSpec spec;
    spec.kind = FileDialogSpec::Kind::Open;
    spec.title = J("Ovra本体のファームファイルを指定。");
    spec.filter = J("Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||");
    spec.proposedName = "ovrafirm.mot";
    spec.defaultExtension = "mot";
    spec.mustExist = true;
    bool seen = false;
    BoxStep cancel(L"Ovra本体のファームファイルを指定。", [&](HWND dialog) {
        seen = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Cancelling the system's dialog gives no file.
    EXPECT_EQ(ui.ChooseFile(spec), std::nullopt);
    EXPECT_TRUE(seen);
}

// The file types as the system's dialog takes them: name and patterns of
// each, NUL after each and one more at the end.
TEST(UserInterface, FileDialogFilterIsTheEntriesSeparatedByNul) {
    using namespace std::string_literals;
    EXPECT_EQ(win32::FileDialogFilter(J("Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||")),
              L"Ovraファーム(*.mot)\0*.mot\0全てのファイル(*.*)\0*.*\0\0"s);
    // Spaces after the semicolon between patterns are dropped, and a single trailing bar ends the
    // list like two.
    EXPECT_EQ(win32::FileDialogFilter(J("設定ファイル|*.ini; *.txt|")), L"設定ファイル\0*.ini;*.txt\0\0"s);
    // An empty filter gives just the final NUL.
    EXPECT_EQ(win32::FileDialogFilter(""), L"\0"s);
}

// The folder a file dialog is given, or the current one, and the proposed
// name as a path in it.
TEST(UserInterface, FileDialogStartsInItsFolderWithTheNameInIt) {
    wchar_t current[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    std::wstring here = current;
    // GetCurrentDirectory ends in a backslash only at a drive root, so one is added when missing
    // before the expected name is built.
    if (here.back() != L'\\') here.push_back(L'\\');
    const struct {
        std::string folder, proposedName;
        std::wstring startFolder, name;
    } cases[] = {
        {"C:\\ユーザー\\文書", J("ログ保存.txt"), L"C:\\ユーザー\\文書", L"C:\\ユーザー\\文書\\ログ保存.txt"},
        {"C:\\ユーザー\\文書\\", "ZelData.txt", L"C:\\ユーザー\\文書\\", L"C:\\ユーザー\\文書\\ZelData.txt"},
        {"D:\\fw", "", L"D:\\fw", L""},
        {"", J("ログ保存.txt"), current, here + L"ログ保存.txt"},
    };
    // The folder is kept as given, trailing backslash and all; the name is joined with exactly one
    // backslash; an empty proposed name gives an empty name; an empty folder falls back to the
    // current one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.proposedName);
        FileDialogSpec spec;
        spec.folder = c.folder;
        spec.proposedName = c.proposedName;
        const auto start = win32::FileDialogStartOf(spec);
        EXPECT_EQ(start.folder, c.startFolder);
        EXPECT_EQ(start.name, c.name);
    }
}

// A dialog of the program shows the folder the desktop layer chose for it
// (the user's documents at first), the console's log save the current
// folder, whatever folder the system remembers from the dialog before.
TEST(UserInterface, FileDialogShowsTheFolderTheDesktopLayerChose) {
    if (!win32test::CanCreateWindows()) GTEST_FAIL() << "no window can be created here (Wine without a display?)";
    TempDir dir;
    const std::string documents = dir.Path() + "\\文書";
    ASSERT_TRUE(CreateDirectoryW(win32::Widen(documents).c_str(), nullptr));
    win32::Win32UserInterface ui("OvraWin");
    FileDialogFolders folders(ui, [&] { return documents; });
    // Normalizes a path and strips trailing backslashes, so the folder the dialog reports and the
    // expected folder compare equal whatever form each is in.
    const auto full = [](const std::wstring& path) {
        wchar_t out[MAX_PATH] = {};
        GetFullPathNameW(path.c_str(), MAX_PATH, out, nullptr);
        std::wstring f = out;
        while (!f.empty() && f.back() == L'\\') f.pop_back();
        return f;
    };
    const auto shownFolder = [&](const FileDialogSpec& spec, const wchar_t* title) {
        std::wstring shown, name;
        BoxStep cancel(title, [&](HWND dialog) {
            wchar_t path[MAX_PATH] = {};
            // Asks the open dialog for the folder it shows and the name in its file field, then
            // cancels it.
            SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
            shown = path;
            wchar_t typed[MAX_PATH] = {};
            SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(typed));
            name = typed;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(folders.ChooseFile(spec), std::nullopt);
        return std::make_pair(full(shown), name);
    };
    FileDialogSpec settings = settings::SettingsFileDialog(FileDialogSpec::Kind::Save);
    settings.title = J("設定の保存");
    EXPECT_EQ(shownFolder(settings, L"設定の保存"),
              std::make_pair(full(win32::Widen(documents)), std::wstring(L"ZelData.txt")));
    FileDialogSpec console = ConsoleLogSaveDialog();
    console.title = J("ログの保存");
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    // The console's log save starts in the current folder, proposing its own file name.
    EXPECT_EQ(shownFolder(console, L"ログの保存"), std::make_pair(full(current), std::wstring(L"ログ保存.txt")));
}

} // namespace

namespace {

TEST(App, NameIsTheExecutablesBaseName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Program Files\\Ovra\\OvraWin.exe", "OvraWin"},
        {"C:\\Tools\\OvraWin2.exe", "OvraWin2"},
        {"C:\\x.y.exe", "x.y"},
        {"C:\\a.b\\prog", "prog"},
        {"D:/Ovra/設定.exe", "設定"},
    };
    // Only the folder and the last extension are stripped, with either slash: "x.y.exe" gives
    // "x.y", and the dot in the folder "a.b" does not count when the file has no extension.
    for (const auto& c : cases) EXPECT_EQ(win32::AppNameOf(c.path), c.name) << c.path;
}

// ProductVersion reads the running executable's version resource, which the test program carries.
TEST(App, VersionComesFromTheProgramsOwnVersionResource) {
    // The test program carries the same version resource as OvraWin.exe.
    EXPECT_EQ(ProductVersion(), "1.3.0.0");
}

} // namespace
