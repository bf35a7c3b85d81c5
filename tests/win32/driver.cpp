/*
 * Drives the program's real dialogs from a test the way a user would. Window wraps one dialog
 * handle: it types, clicks and presses keys, mostly by posting input so the dialog's own message
 * loop handles it, and reads back texts, check states, list rows and progress. UserScript holds an
 * ordered list of steps, each bound to a dialog id, and a 5 ms thread timer polls the topmost
 * running DialogWindow; when it matches the next step and that step's ready test, the step runs,
 * while dialogs listed as passing are only recorded. A window left on top with no matching step
 * for longer than idleMs fails the test and is closed, so the test cannot hang.
 */
#include "tests/win32/driver.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/resource.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/wide_text.h"

namespace win32test {
namespace {

// Set by the UserScript constructor and cleared by its destructor; Tick does nothing while it is
// null.
UserScript* g_script = nullptr;

std::string TextOf(HWND hwnd) { return win32::Narrow(win32::WindowText(hwnd)); }

} // namespace

bool CanCreateWindows() {
    // Creating a real dialog from the resources with a do-nothing procedure tells whether this
    // session can show windows at all.
    HWND hwnd = CreateDialogParamW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SERIAL_NO_EDIT), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    if (!hwnd) return false;
    DestroyWindow(hwnd);
    return true;
}

int Window::DialogId() const {
    // Finds the handle among the running DialogWindows; 0 for a window not created through them.
    for (const auto* w : win32::DialogWindow::Running())
        if (w->Handle() == m_hwnd) return w->DialogId();
    return 0;
}

std::string Window::Title() const { return TextOf(m_hwnd); }

HWND Window::Control(int id) const {
    HWND control = GetDlgItem(m_hwnd, id);
    // A missing control fails the test without stopping it; callers then see nullptr and do
    // nothing.
    EXPECT_NE(control, nullptr) << "dialog " << DialogId() << " has no control " << id;
    return control;
}

void Window::Type(int id, const std::string& utf8) const {
    HWND edit = Control(id);
    if (!edit) return;
    SetFocus(edit);
    // Selects all and clears, then sends each UTF-16 unit as WM_CHAR so the edit control handles
    // it as typed input.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    for (wchar_t c : win32::Widen(utf8)) SendMessageW(edit, WM_CHAR, c, 1);
}

void Window::Click(int id) const {
    // Posted, not sent, so a click that opens a modal window returns here first and the script's
    // next step can drive that window.
    if (HWND button = Control(id)) PostMessageW(button, BM_CLICK, 0, 0);
}

void Window::Enter() const {
    HWND focus = GetFocus();
    // The key goes to the focused control when it belongs to this dialog, otherwise to the dialog
    // itself.
    PostMessageW(focus && IsChild(m_hwnd, focus) ? focus : m_hwnd, WM_KEYDOWN, VK_RETURN, 1);
}

void Window::Escape() const {
    HWND focus = GetFocus();
    PostMessageW(focus && IsChild(m_hwnd, focus) ? focus : m_hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
}

void Window::Key(int virtualKey) const {
    HWND focus = GetFocus();
    PostMessageW(focus && IsChild(m_hwnd, focus) ? focus : m_hwnd, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
}

void Window::DoubleClickRow(int id, int row) const {
    HWND list = Control(id);
    RECT r{};
    // An invalid row or a missing list yields no clicks at all.
    if (!list || !ListView_GetItemRect(list, row, &r, LVIR_LABEL)) return;
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The full double-click sequence at the middle of the row's label; the button-up messages
    // carry no key flags because the button is released.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        PostMessageW(list, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
}

void Window::Close() const { PostMessageW(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Arrives as if a menu item with this command id had been chosen.
void Window::Menu(int id) const { PostMessageW(m_hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

std::string Window::Text(int id) const { return TextOf(Control(id)); }

bool Window::Checked(int id) const {
    HWND button = Control(id);
    return button && SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Window::Enabled(int id) const {
    HWND control = Control(id);
    return control && IsWindowEnabled(control);
}

// Unlike Control, a missing control here is an answer, not a test failure.
bool Window::Exists(int id) const { return GetDlgItem(m_hwnd, id) != nullptr; }

std::vector<std::vector<std::string>> Window::Rows(int id) const {
    std::vector<std::vector<std::string>> rows;
    HWND list = Control(id);
    if (!list) return rows;
    const int count = ListView_GetItemCount(list);
    // The column count comes from the header so every subitem of each row is read.
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            // Item texts longer than 511 units come back cut off at the buffer size.
            wchar_t buffer[512] = {};
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = buffer;
            item.cchTextMax = 512;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            row.push_back(win32::Narrow(buffer));
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Window::Columns(int id) const {
    std::vector<std::string> columns;
    HWND list = Control(id);
    if (!list) return columns;
    const int count = Header_GetItemCount(ListView_GetHeader(list));
    for (int c = 0; c < count; ++c) {
        wchar_t buffer[128] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = buffer;
        column.cchTextMax = 128;
        SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        columns.push_back(win32::Narrow(buffer));
    }
    return columns;
}

std::vector<std::string> Window::Lines(int id) const {
    std::vector<std::string> lines;
    HWND list = Control(id);
    if (!list) return lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // One extra unit for the terminating 0 that LB_GETTEXT writes, dropped again by the
        // resize.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        lines.push_back(win32::Narrow(text));
    }
    return lines;
}

int Window::Progress(int id) const {
    HWND bar = Control(id);
    // -1 marks a missing bar, distinct from any position.
    return bar ? static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)) : -1;
}

int Window::FocusId() const {
    HWND focus = GetFocus();
    // 0 when the focus is nowhere or outside this dialog.
    return focus && IsChild(m_hwnd, focus) ? GetDlgCtrlID(focus) : 0;
}

UserScript::UserScript() {
    g_script = this;
    // A thread timer with no window: Tick runs whenever the message loop dispatches its WM_TIMER,
    // about every 5 ms.
    m_timer = SetTimer(nullptr, 0, 5, &UserScript::Tick);
}

UserScript::~UserScript() {
    KillTimer(nullptr, m_timer);
    g_script = nullptr;
    // Fails the test if any step never ran, listing the dialogs seen in order.
    EXPECT_TRUE(Done()) << "steps not reached; windows seen: " << Seen();
}

UserScript& UserScript::Then(int dialog, Step step) {
    // A step without a ready test runs as soon as its dialog is on top.
    m_steps.push_back({dialog, std::move(step), {}});
    return *this;
}

UserScript& UserScript::ThenWhen(int dialog, std::function<bool()> ready, Step step) {
    m_steps.push_back({dialog, std::move(step), std::move(ready)});
    return *this;
}

UserScript& UserScript::Passing(int dialog) {
    m_passing.push_back(dialog);
    return *this;
}

std::string UserScript::Seen() const {
    std::string out;
    for (int id : seen) out += std::to_string(id) + " ";
    return out;
}

void CALLBACK UserScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_script) g_script->Poll();
}

void UserScript::Poll() {
    // A step's own message boxes and nested windows run their loops inside
    // it; they are driven by the steps that follow, not from here.
    if (m_inStep) return;
    // Only the last running DialogWindow, the topmost, is looked at.
    const auto& running = win32::DialogWindow::Running();
    if (running.empty()) return;
    win32::DialogWindow* top = running.back();
    HWND hwnd = top->Handle();
    // Waits until the dialog is shown, so steps do not act on a window still being set up.
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    const int dialog = top->DialogId();
    if (std::find(m_passing.begin(), m_passing.end(), dialog) != m_passing.end()) {
        // A passing dialog is recorded once per window, not once per poll.
        if (hwnd != m_lastPassed) seen.push_back(dialog);
        m_lastPassed = hwnd;
        return;
    }
    // Steps run strictly in order: a step for another dialog, or one whose ready test says no,
    // waits.
    if (m_next < m_steps.size() && m_steps[m_next].dialog == dialog &&
        (!m_steps[m_next].ready || m_steps[m_next].ready())) {
        // Clearing the idle watch lets the time limit start afresh for whatever window is on top
        // after the step.
        m_idleWindow = nullptr;
        seen.push_back(dialog);
        Window window(hwnd);
        m_inStep = true;
        m_steps[m_next++].step(window);
        m_inStep = false;
        return;
    }
    // The idle clock starts when a window comes on top with no step for it.
    if (hwnd != m_idleWindow) {
        m_idleWindow = hwnd;
        m_idleSince = GetTickCount();
        return;
    }
    // Unsigned subtraction of tick counts stays right across the counter's wrap-around.
    if (GetTickCount() - m_idleSince > static_cast<DWORD>(idleMs)) {
        ADD_FAILURE() << "window " << dialog << " left open without a step; next step is for "
                      << (m_next < m_steps.size() ? m_steps[m_next].dialog : 0) << "; seen: " << Seen();
        // Clearing the watch restarts the time limit in case the window stays open after Escape
        // and WM_CLOSE.
        m_idleWindow = nullptr;
        Window(hwnd).Escape();
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }
}

} // namespace win32test
