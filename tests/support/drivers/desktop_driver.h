#pragma once
// Playing the user of the desktop logic without any toolkit: a fake view
// that holds what each control shows, a window factory that runs a script of
// user steps on each window it opens, and a fixture with a device link on a
// scripted line and a virtual clock. Texts are UTF-8 as at the seam; boxes
// and questions are recorded by RecordingUi (CP932).
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/profile.h"
#include "core/settings/settings_store.h"
#include "desktop/context.h"
#include "desktop/radio_groups.h"
#include "desktop/window_texts.h"
#include "tests/support/drivers/recording_ui.h"
#include "tests/support/fakes/scripted_line.h"
#include "tests/support/fakes/virtual_clock.h"

namespace desktoptest {

inline std::string U(const char* utf8) { return utf8; }

// The title a window's resource gives it before its logic sets one.
inline std::string ResourceTitle(int dialogId) {
    switch (dialogId) {
    case IDD_ABOUTBOX: return TXT_ABOUT_TITLE;
    case IDD_SETUP_GUIDE: return TXT_GUIDE_TITLE;
    case IDD_LINE_SETUP1: return TXT_LINE1_TITLE;
    case IDD_LINE_SETUP2: return TXT_LINE2_TITLE;
    case IDD_SMTP_SETUP: return TXT_SMTP_TITLE;
    case IDD_TRANS_MAIL_SETUP: return TXT_TRANS_TITLE;
    case IDD_REPORT_SETUP: return TXT_REPORT_TITLE;
    case IDD_SETUP_LIST: return TXT_LIST_TITLE;
    case IDD_SETUP_WAIT: return TXT_WAIT_TITLE;
    case IDD_SETUP_POST: return TXT_POST_TITLE;
    case IDD_TRANS_MAIL_TEST: return TXT_MAIL_TEST_TITLE;
    case IDD_FIRMUP: return TXT_FIRMUP_TITLE;
    case IDD_DEBUG: return TXT_CONSOLE_TITLE;
    case IDD_SERIAL_NO_EDIT: return TXT_SERIAL_TITLE;
    case IDD_RESTORE: return TXT_RESTORE_TITLE;
    default: return {};
    }
}

// What each control of one window shows, as the logic left it.
class FakeView : public IWindowView {
public:
    std::string title;
    std::map<int, std::string> texts;
    std::map<int, bool> checked;
    std::map<int, bool> disabled;
    std::map<int, std::vector<Row>> rows;
    std::map<int, int> selectedRow;
    std::map<int, std::vector<std::string>> lines;
    std::map<int, int> progress;
    std::map<int, int> timers; // running timer -> period
    int focused = 0;
    bool selected = false;
    int paints = 0;
    std::optional<int> ended;

    void SetTitle(const std::string& text) override { title = text; }
    std::string GetText(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    bool IsChecked(int id) const override {
        auto it = checked.find(id);
        return it != checked.end() && it->second;
    }
    void SetChecked(int id, bool on) override { checked[id] = on; }
    void Enable(int id, bool enabled) override { disabled[id] = !enabled; }
    void FocusAndSelect(int id) override {
        focused = id;
        selected = true;
    }
    void SetRows(int id, const std::vector<Row>& r) override {
        rows[id] = r;
        selectedRow.erase(id);
    }
    int SelectedRow(int id) const override {
        auto it = selectedRow.find(id);
        return it == selectedRow.end() ? -1 : it->second;
    }
    void SelectRow(int id, int row) override {
        if (row >= 0 && row < static_cast<int>(rows[id].size())) selectedRow[id] = row;
    }
    void AppendLine(int id, const std::string& text) override { lines[id].push_back(text); }
    void SetProgress(int id, int percent) override { progress[id] = percent; }
    void SetTimer(int timer, int periodMs) override { timers[timer] = periodMs; }
    void KillTimer(int timer) override { timers.erase(timer); }
    void PaintNow() override { ++paints; }
    void EndDialog(int result) override {
        if (!ended) ended = result;
    }

    bool IsEnabled(int id) const {
        auto it = disabled.find(id);
        return it == disabled.end() || !it->second;
    }
};

// One open window as a user sees and handles it.
class Win {
public:
    Win(IWindowLogic& windowLogic, FakeView& windowView) : logic(windowLogic), view(windowView) {}

    IWindowLogic& logic;
    FakeView& view;

    int Id() const { return logic.DialogId(); }
    const std::string& Title() const { return view.title; }
    bool IsOpen() const { return !view.ended; }
    // The next tick of `timer` (when it runs).
    void Tick(int timer) {
        if (view.timers.count(timer)) logic.OnTimer(view, timer);
    }
};

inline std::string Text(Win& d, int id) { return d.view.GetText(id); }
inline bool Checked(Win& d, int id) { return d.view.IsChecked(id); }
inline bool Enabled(Win& d, int id) { return d.view.IsEnabled(id); }
// The check boxes of the windows as their templates make them.
inline std::vector<int> CheckBoxesOf(int dialogId) {
    if (dialogId == IDD_REPORT_SETUP)
        return {IDC_MONDAY, IDC_TUESDAY, IDC_WEDNESDAY, IDC_THURSDAY, IDC_FRIDAY, IDC_SATURDAY, IDC_SUNDAY};
    return {};
}

// A click: buttons IDOK/IDCANCEL are next/cancel (or Enter/Escape); a radio
// button or check box takes its new state first, as the front's control
// does (a radio button checks itself and clears the others of its group, a
// check box toggles); a disabled control takes no click.
inline void Click(Win& d, int id) {
    if (!d.view.IsEnabled(id)) return;
    if (id == IDOK) return d.logic.OnOK(d.view);
    if (id == IDCANCEL) return d.logic.OnCancel(d.view);
    for (int radio : RadioGroupOf(d.Id(), id)) d.view.SetChecked(radio, radio == id);
    const std::vector<int> boxes = CheckBoxesOf(d.Id());
    if (std::find(boxes.begin(), boxes.end(), id) != boxes.end()) d.view.SetChecked(id, !d.view.IsChecked(id));
    d.logic.OnCommand(d.view, id);
}

// Replaces the edit's text as typing would: only as far as the logic takes.
inline void Type(Win& d, int id, const std::string& text) {
    std::string typed;
    d.view.SetText(id, typed);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        const std::string next = typed + text.substr(i, n);
        i += n;
        if (!d.logic.AcceptsText(id, next)) continue;
        typed = next;
        d.view.SetText(id, typed);
        d.logic.OnEdited(d.view, id);
    }
}

// The front of the tests: opens each window on a fake view, records its
// title, and hands it to the next step of the user's script. A step that
// leaves its window open (a check failed) hands the same window to the next
// step. The wait window of the apply runs by its own timer. A window left
// open with no step for it is cancelled and reported.
class ScriptedWindows : public IWindowFactory {
public:
    using Step = std::function<void(Win&)>;

    ScriptedWindows& Then(Step step) {
        steps.push_back(std::move(step));
        return *this;
    }

    std::vector<Step> steps;
    std::size_t next = 0;
    std::vector<std::string> titles; // every window opened, in order
    std::vector<std::string> pages;  // web pages opened

    int RunModal(IWindowLogic& logic) override {
        FakeView view;
        view.title = ResourceTitle(logic.DialogId());
        logic.OnInit(view);
        titles.push_back(view.title);
        Win window(logic, view);
        for (int turns = 0; !view.ended && turns < 1000; ++turns) {
            if (logic.DialogId() == IDD_SETUP_WAIT || (next >= steps.size() && !view.timers.empty() && runTimers)) {
                if (view.timers.empty()) break;
                window.Tick(view.timers.begin()->first);
                continue;
            }
            if (next >= steps.size()) {
                ADD_FAILURE() << "window left open without a step: " << view.title;
                logic.OnCancel(view);
                if (!view.ended) view.ended = IDCANCEL;
                break;
            }
            steps[next++](window);
        }
        return view.ended.value_or(IDCANCEL);
    }
    void OpenWebPage(const std::string& url) override { pages.push_back(url); }

    // When the script has no step left, windows run on by their timers.
    bool runTimers = false;
};

// The script of the test that holds it: its steps run on the windows the
// fixture's factory opens; every step must be reached.
class UserScript {
public:
    explicit UserScript(ScriptedWindows& windows) : titles(windows.titles), m_windows(windows) {
        m_windows.steps.clear();
        m_windows.next = 0;
        titles.clear();
    }
    ~UserScript() {
        EXPECT_EQ(m_windows.next, m_windows.steps.size()) << "steps not reached; windows seen: " << Seen();
        m_windows.steps.clear();
        m_windows.next = 0;
    }
    UserScript& Then(ScriptedWindows::Step step) {
        m_windows.Then(std::move(step));
        return *this;
    }
    std::vector<std::string>& titles;
    std::string Seen() const {
        std::string out;
        for (const std::string& t : titles) out += t + " | ";
        return out;
    }

private:
    ScriptedWindows& m_windows;
};

// The working values as a row of a table edits them: work(index).
using WorkValues = std::function<std::string&(int index)>;

// A device link on a scripted COM1 with a virtual clock, the settings store
// with the items defined from an empty profile, a recording user interface
// and the scripted windows, joined in the context the logic takes.
class DesktopTest : public ::testing::Test {
protected:
    DesktopTest() {
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
        store.DefineItems(EmptyProfile());
        ui.answers.clear();
    }
    // Empty working and item values, nothing read, nothing shown.
    void SetUp() override {
        for (int i = 0; i < kItemCount; ++i) {
            store.m_strWorkValue[i].clear();
            store.m_items[i].m_strValue.clear();
        }
        store.m_bSettingsLoaded = false;
        ui.events.clear();
        ui.answers.clear();
    }

    void Plug() { ports.Add("COM1", line, "/dev/ttyACM0"); }
    void ClearShown() { ui.events.clear(); }
    int Run(IWindowLogic& logic) { return windows.RunModal(logic); }

    // The working values, items and boxes, for the steps of a script.
    std::string& Work(int index) { return store.m_strWorkValue[index]; }
    std::string WorkText(int index) { return platform::Cp932ToUtf8(Work(index)); }
    void Baseline(int index, const char* utf8) {
        Work(index) = J(utf8);
        store.m_items[index].m_strValue = J(utf8);
    }
    // The working values for a row of a table, which edits them as work(index).
    WorkValues WorkAccess() {
        return [this](int index) -> std::string& { return Work(index); };
    }
    // The boxes and questions shown, in UTF-8.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& e : ui.events)
            if (e.kind == RecordingUi::Event::Message || e.kind == RecordingUi::Event::StatusBox ||
                e.kind == RecordingUi::Event::OkCancel || e.kind == RecordingUi::Event::YesNo)
                out.push_back(platform::Cp932ToUtf8(e.text));
        return out;
    }

public:
    VirtualClock clock;
    ScriptedLine line{clock};
    ScriptedPorts ports;
    RecordingUi ui;
    CZelCom com;
    SettingsStore store;
    ScriptedWindows windows;
    DesktopContext ctx{com, store, ui, windows, "OvraWin", "", "1.3.0.0"};
};

} // namespace desktoptest
