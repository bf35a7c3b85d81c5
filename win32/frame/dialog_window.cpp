/*
 * Runs a dialog template modally, passes its messages to a logic object, and carries out the
 * logic's view calls on the controls. A window joins a shared running list at WM_INITDIALOG and
 * leaves it when its modal run or its life ends; that list supplies owners. Proc finds the object
 * through DWLP_USER and Dispatch routes messages. Edits are checked against the logic on each
 * change, and refused text is reverted.
 */
#include "win32/frame/dialog_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "win32/frame/device_wait.h"
#include "win32/frame/wide_text.h"

namespace win32 {
namespace {

// The running windows in opening order, innermost last; a function static, so it exists before any
// window registers.
std::vector<DialogWindow*>& RunningWindows() {
    static std::vector<DialogWindow*> windows;
    return windows;
}

bool IsClass(HWND hwnd, const wchar_t* name) {
    // Class names are compared case-insensitively; a longer name is cut to the buffer and does not
    // match.
    wchar_t buffer[64] = {};
    GetClassNameW(hwnd, buffer, 64);
    return lstrcmpiW(buffer, name) == 0;
}

} // namespace

void RegisterControlClasses() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

std::wstring WindowText(HWND hwnd) {
    if (!hwnd) return {};
    const int length = GetWindowTextLengthW(hwnd);
    // One extra slot for the terminating NUL; the string is then cut to the characters actually
    // copied, empty on failure.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

DialogWindow::DialogWindow(IWindowLogic& logic, HWND owner) : m_logic(logic), m_owner(owner) {}

DialogWindow::~DialogWindow() {
    auto& running = RunningWindows();
    // Removes this window in case it is destroyed without RunModal having unregistered it.
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

const std::vector<DialogWindow*>& DialogWindow::Running() { return RunningWindows(); }

HWND DialogWindow::ActiveHandle() {
    const auto& running = RunningWindows();
    // Scans from the innermost end and returns the first window that has a handle, skipping ones
    // not yet initialized or already finished.
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if ((*it)->m_hwnd) return (*it)->m_hwnd;
    return nullptr;
}

int DialogWindow::RunModal() {
    // Blocks until EndDialog; `this` travels as the init parameter so Proc can bind the handle to
    // the object.
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_logic.DialogId()), m_owner,
                                           &DialogWindow::Proc, reinterpret_cast<LPARAM>(this));
    auto& running = RunningWindows();
    // The run is over, so this window can no longer own others; the handle is cleared because the
    // system has destroyed it.
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    m_hwnd = nullptr;
    return static_cast<int>(result);
}

INT_PTR CALLBACK DialogWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogWindow* window = nullptr;
    // Messages arriving before WM_INITDIALOG find no pointer yet and return FALSE, the default
    // handling.
    if (message == WM_INITDIALOG) {
        window = reinterpret_cast<DialogWindow*>(lParam);
        window->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    } else {
        window = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    if (!window) return FALSE;
    const INT_PTR result = window->Dispatch(message, wParam, lParam);
    // After WM_NCDESTROY the handle is dead; clearing the slot stops any later message from
    // reaching this object.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    return result;
}

INT_PTR DialogWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR frontResult = 0;
    // A subclass sees every message first except WM_INITDIALOG; a dialog procedure returns its
    // real result through DWLP_MSGRESULT plus TRUE.
    if (message != WM_INITDIALOG && OnFrontMessage(message, wParam, lParam, frontResult)) {
        SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, frontResult);
        return TRUE;
    }
    switch (message) {
    case WM_INITDIALOG:
        Init();
        // The logic chose the focus: the dialog manager must not move it.
        return m_focusSet ? FALSE : TRUE;
    case WM_COMMAND: OnCommandMessage(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_TIMER:
        // Timers still firing after EndDialog are ignored.
        if (!m_ended) m_logic.OnTimer(*this, static_cast<int>(wParam));
        return TRUE;
    case WM_CLOSE:
        // A window outside a running device wait stays; the wait's window
        // answers (a bulk write half done must not end with its program).
        if (device_wait::Pumping() && !device_wait::TakesInput(m_hwnd)) {
            device_wait::CloseRequested();
            return TRUE;
        }
        // Outside a wait, closing is the logic's decision; it may end the dialog or keep it open.
        if (!m_ended) m_logic.OnClose(*this);
        return TRUE;
    default: return FALSE;
    }
}

void DialogWindow::Init() {
    // Registration comes first, so windows and boxes opened from OnCreated or OnInit are owned by
    // this one; the subclass finishes the controls before the logic fills them.
    RunningWindows().push_back(this);
    OnCreated();
    m_logic.OnInit(*this);
}

void DialogWindow::OnCommandMessage(int id, int code, HWND control) {
    // Once the dialog has ended, no command reaches the logic.
    if (m_ended) return;
    if (OnFrontCommand(id, code)) return;
    // Enter and Escape come from the dialog manager as IDOK and IDCANCEL,
    // with or without a button of that ID.
    if (id == IDOK && (code == BN_CLICKED || !control)) return m_logic.OnOK(*this);
    if (id == IDCANCEL && (code == BN_CLICKED || !control)) return m_logic.OnCancel(*this);
    if (!control) {
        // A menu command.
        if (code == 0) m_logic.OnCommand(*this, id);
        return;
    }
    if (IsClass(control, L"Edit")) {
        if (code == EN_CHANGE) OnEditChanged(id, control);
        if (code == EN_SETFOCUS) m_logic.OnFocus(*this, id);
        return;
    }
    if (IsClass(control, L"ListBox")) {
        if (code == LBN_SETFOCUS) m_logic.OnFocus(*this, id);
        return;
    }
    if (IsClass(control, L"Button") && code == BN_CLICKED) m_logic.OnCommand(*this, id);
}

void DialogWindow::OnEditChanged(int id, HWND control) {
    // Text the window sets itself also raises EN_CHANGE; the counter keeps those changes from
    // being checked or reported.
    if (m_settingText > 0) return;
    const std::wstring text = WindowText(control);
    if (!m_logic.AcceptsText(id, Narrow(text))) {
        // Refuse the keystroke: the edit goes back to what it held.
        const std::wstring& previous = m_accepted[id];
        ++m_settingText;
        SetWindowTextW(control, previous.c_str());
        --m_settingText;
        const auto end = static_cast<LPARAM>(previous.size());
        // The caret goes to the end of the restored text: with "12" restored, the selection is
        // 2..2.
        SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(end), end);
        MessageBeep(MB_OK);
        return;
    }
    // Recorded before OnEdited, so a refusal during later typing returns to this text.
    m_accepted[id] = text;
    m_logic.OnEdited(*this, id);
}

HWND DialogWindow::Control(int id) const { return m_hwnd ? GetDlgItem(m_hwnd, id) : nullptr; }

void DialogWindow::SetTitle(const std::string& text) {
    if (m_hwnd) SetWindowTextW(m_hwnd, Widen(text).c_str());
}

std::string DialogWindow::GetText(int id) const { return Narrow(WindowText(Control(id))); }

void DialogWindow::SetText(int id, const std::string& text) {
    HWND control = Control(id);
    if (!control) return;
    const std::wstring wide = Widen(text);
    ++m_settingText;
    SetWindowTextW(control, wide.c_str());
    --m_settingText;
    // Text set by the logic counts as accepted, so a later refused keystroke returns to it.
    m_accepted[id] = wide;
}

bool DialogWindow::IsChecked(int id) const {
    HWND control = Control(id);
    return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void DialogWindow::SetChecked(int id, bool checked) {
    if (HWND control = Control(id)) SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DialogWindow::Enable(int id, bool enabled) {
    if (HWND control = Control(id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void DialogWindow::FocusAndSelect(int id) {
    HWND control = Control(id);
    if (!control) return;
    // WM_NEXTDLGCTL keeps the dialog manager's default button in step.
    SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (IsClass(control, L"Edit")) SendMessageW(control, EM_SETSEL, 0, -1);
    // Makes WM_INITDIALOG report that the logic chose the focus.
    m_focusSet = true;
}

void DialogWindow::SetRows(int id, const std::vector<Row>& rows) {
    HWND list = Control(id);
    if (!list) return;
    // Redraw is off while rows are rebuilt, so the list repaints once instead of once per item.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    // Cells beyond the header's column count are dropped: a three-cell row in a two-column list
    // shows two.
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    int index = 0;
    for (const Row& row : rows) {
        std::wstring first = row.empty() ? std::wstring() : Widen(row[0]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = first.data();
        // Subitems go to the index the insert returned, which can differ from `index` in a sorted
        // list.
        const int at = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (std::size_t column = 1; column < row.size() && static_cast<int>(column) < columns; ++column) {
            std::wstring text = Widen(row[column]);
            LVITEMW sub{};
            sub.iSubItem = static_cast<int>(column);
            sub.pszText = text.data();
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
        ++index;
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

int DialogWindow::SelectedRow(int id) const {
    HWND list = Control(id);
    return list ? ListView_GetNextItem(list, -1, LVNI_SELECTED) : -1;
}

void DialogWindow::SelectRow(int id, int row) {
    HWND list = Control(id);
    // An out-of-range row is ignored rather than clearing the selection.
    if (!list || row < 0 || row >= ListView_GetItemCount(list)) return;
    const UINT state = LVIS_SELECTED | LVIS_FOCUSED;
    ListView_SetItemState(list, row, state, state);
    ListView_EnsureVisible(list, row, FALSE);
}

void DialogWindow::AppendLine(int id, const std::string& text) {
    HWND list = Control(id);
    if (!list) return;
    const std::wstring wide = Widen(text);
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // LB_ADDSTRING returns a negative error value when the string cannot be added.
    if (index < 0) return;
    // Scrolls so the new line comes into view at the top.
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    // The horizontal scroll bar reaches the longest line.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    const LRESULT extent = SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
    // The extent only grows: a 300-pixel line against an extent of 250 sets it to 308, and a
    // shorter line leaves it alone.
    if (size.cx + 8 > extent) SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 8), 0);
}

void DialogWindow::SetProgress(int id, int percent) {
    // Out-of-range percentages are clamped: 130 shows as 100, -5 as 0.
    if (HWND bar = Control(id)) SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

void DialogWindow::SetTimer(int timer, int periodMs) {
    // The timer ID is the logic's number; its WM_TIMER hands the same number back to OnTimer.
    if (m_hwnd) ::SetTimer(m_hwnd, static_cast<UINT_PTR>(timer), static_cast<UINT>(periodMs), nullptr);
}

void DialogWindow::KillTimer(int timer) {
    if (m_hwnd) ::KillTimer(m_hwnd, static_cast<UINT_PTR>(timer));
}

void DialogWindow::PaintNow() {
    // Invalidates and repaints the window and its children at once, without waiting for the
    // message loop.
    if (m_hwnd) RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void DialogWindow::EndDialog(int result) {
    // Only the first call ends the dialog; m_ended then blocks further events to the logic.
    if (!m_hwnd || m_ended) return;
    m_ended = true;
    ::EndDialog(m_hwnd, result);
}

} // namespace win32
