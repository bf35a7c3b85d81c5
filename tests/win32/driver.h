#pragma once
// Playing the user of the Windows front in the test's own process: each
// scripted step acts on the innermost window when it is the one the step
// expects, by control ID, the way a person would (typing, clicking, Enter,
// Escape), through the windows' own message loops.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace win32test {

// Whether this process can open a window at all (Wine without a display
// cannot); the window tests stop with this reason rather than fail on every
// step.
bool CanCreateWindows();

// One running window as a step sees it.
class Window {
public:
    explicit Window(HWND hwnd) : m_hwnd(hwnd) {}
    HWND Handle() const { return m_hwnd; }
    int DialogId() const;
    std::string Title() const;

    // Replaces the edit's text key by key, as typing does (every key goes
    // through the window's checks).
    void Type(int id, const std::string& utf8) const;
    // A click on a button, radio button or check box; it takes effect when
    // the window's message loop runs next.
    void Click(int id) const;
    // Enter and Escape as the keyboard gives them to the focused control.
    void Enter() const;
    void Escape() const;
    // Any other key (VK_DOWN, ...) to the focused control.
    void Key(int virtualKey) const;
    // A double click on row `row` of a report list.
    void DoubleClickRow(int id, int row) const;
    // The caption's close box.
    void Close() const;
    // A menu command of the window's menu.
    void Menu(int id) const;

    std::string Text(int id) const;
    bool Checked(int id) const;
    bool Enabled(int id) const;
    bool Exists(int id) const;
    // A report list's rows, each the text of its columns; a list box's lines.
    std::vector<std::vector<std::string>> Rows(int id) const;
    std::vector<std::string> Lines(int id) const;
    std::vector<std::string> Columns(int id) const;
    int Progress(int id) const;
    // The control that has the keyboard focus.
    int FocusId() const;

private:
    HWND Control(int id) const;
    HWND m_hwnd;
};

// Runs each step when its window is the innermost one and shown. A step
// that leaves its window open (a check failed) hands it on to the next step
// for the same window. A window left open with no step for it for
// `idleMs` is closed with Escape and reported. Windows listed as passing
// (the apply's wait window) are never handed to a step.
class UserScript {
public:
    using Step = std::function<void(Window&)>;
    UserScript();
    ~UserScript();
    UserScript(const UserScript&) = delete;
    UserScript& operator=(const UserScript&) = delete;

    UserScript& Then(int dialog, Step step);
    // A step that waits, with its window open, until `ready` holds (a load
    // after a timer, a line the device has yet to send).
    UserScript& ThenWhen(int dialog, std::function<bool()> ready, Step step);
    UserScript& Passing(int dialog);

    // The dialog IDs handed to steps or passed by, in order.
    std::vector<int> seen;
    bool Done() const { return m_next == m_steps.size(); }
    std::string Seen() const;

    int idleMs = 3000;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Poll();

    struct Entry {
        int dialog;
        Step step;
        std::function<bool()> ready;
    };
    std::vector<Entry> m_steps;
    std::vector<int> m_passing;
    std::size_t m_next = 0;
    UINT_PTR m_timer = 0;
    HWND m_lastPassed = nullptr;
    HWND m_idleWindow = nullptr;
    DWORD m_idleSince = 0;
    bool m_inStep = false;
};

} // namespace win32test
