#include "win32/frame/win32_user_interface.h"

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/device/file_filter.h"
#include "core/platform/codepage.h"
#include "core/platform/native_path.h"
#include "desktop/box_text.h"
#include "desktop/resource.h"
#include "desktop/wait_close.h"
#include "desktop/window_texts.h"
#include "win32/frame/device_wait.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/wide_text.h"

namespace win32 {
namespace {

struct MessageTexts {
    std::wstring line1, line2;
};

// Centred on the owner, as far as the screen allows.
void CentreOnOwner(HWND hwnd, HWND owner) {
    RECT r{}, area{};
    GetWindowRect(hwnd, &r);
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int x = area.left + ((area.right - area.left) - width) / 2;
    const int y = area.top + ((area.bottom - area.top) - height) / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A message window's answer to the user's request to close it (the rule
// is the desktop's), and, while it waits hidden for that request, what
// showing it takes.
struct MessageState {
    WaitCloseRule rule;
    std::function<void()> show;
};

MessageState* StateOf(HWND hwnd) { return reinterpret_cast<MessageState*>(GetWindowLongPtrW(hwnd, DWLP_USER)); }

void SetProgressLine(HWND hwnd, const std::wstring& text) { SetDlgItemTextW(hwnd, IDC_MESSAGE_PROGRESS, text.c_str()); }

// The close box, Escape, or a close of another window during the wait.
void OnCloseRequest(HWND hwnd) {
    MessageState* state = StateOf(hwnd);
    if (!state) return;
    if (auto show = std::exchange(state->show, nullptr)) show();
    SetProgressLine(hwnd, Widen(state->rule.OnCloseRequest()));
}

INT_PTR CALLBACK MessageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* texts = reinterpret_cast<const MessageTexts*>(lParam);
        SetDlgItemTextW(hwnd, IDC_MESSAGE_TEXT1, texts->line1.c_str());
        SetDlgItemTextW(hwnd, IDC_MESSAGE_TEXT2, texts->line2.c_str());
        CentreOnOwner(hwnd, GetWindow(hwnd, GW_OWNER));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) OnCloseRequest(hwnd);
        return TRUE;
    case WM_CLOSE: OnCloseRequest(hwnd); return TRUE;
    default: return FALSE;
    }
}

// The thread's windows that take input now, apart from `except`.
std::vector<HWND> EnabledWindows(HWND except) {
    std::pair<std::vector<HWND>, HWND> found{{}, except};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<std::pair<std::vector<HWND>, HWND>*>(param);
            if (hwnd != f->second && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) f->first.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.first;
}

class ShownMessageWindow : public MessageWindow {
public:
    // A window made `hidden` shows on the first close request.
    ShownMessageWindow(HWND hwnd, bool& stopRequested, const std::string& whyItStays, bool hidden)
        : m_hwnd(hwnd), m_stopRequested(stopRequested), m_state{WaitCloseRule(whyItStays), nullptr} {
        if (!m_hwnd) return;
        SetWindowLongPtrW(m_hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&m_state));
        device_wait::AddMessageWindow(m_hwnd);
        if (hidden)
            m_state.show = [this] { Show(); };
        else
            Show();
    }
    ~ShownMessageWindow() override {
        if (!m_hwnd) return;
        // The owner is enabled again first, so that it becomes the active window.
        for (HWND other : m_disabled)
            if (IsWindow(other)) EnableWindow(other, TRUE);
        device_wait::RemoveMessageWindow(m_hwnd);
        SetWindowLongPtrW(m_hwnd, DWLP_USER, 0);
        DestroyWindow(m_hwnd);
        m_stopRequested = false;
    }
    void SetProgress(const std::string& text) override {
        if (m_hwnd) SetProgressLine(m_hwnd, Widen(m_state.rule.ProgressLine(platform::Cp932ToUtf8(text))));
    }
    void OfferStop() override {
        if (!m_hwnd) return;
        m_state.rule.OfferStop([this] { m_stopRequested = true; });
        // The close box appears.
        SetWindowLongPtrW(m_hwnd, GWL_STYLE, GetWindowLongPtrW(m_hwnd, GWL_STYLE) | WS_SYSMENU);
        SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

private:
    // Modal while it is up: the other windows take no input. Shown active,
    // so that Escape reaches it.
    void Show() {
        m_disabled = EnabledWindows(m_hwnd);
        for (HWND other : m_disabled) EnableWindow(other, FALSE);
        ShowWindow(m_hwnd, SW_SHOW);
        UpdateWindow(m_hwnd);
    }

    HWND m_hwnd;
    bool& m_stopRequested;
    MessageState m_state;
    std::vector<HWND> m_disabled;
};

// Made over the innermost window, not yet shown.
HWND CreateMessageWindow(const std::string& line1, const std::string& line2, HWND owner) {
    MessageTexts texts{WidenCp932(line1), WidenCp932(line2)};
    const int dialog = line2.empty() ? IDD_MESSAGE : IDD_MESSAGE2;
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialog), owner, &MessageProc,
                              reinterpret_cast<LPARAM>(&texts));
}

} // namespace

FileDialogStart FileDialogStartOf(const FileDialogSpec& spec) {
    FileDialogStart start;
    if (!spec.folder.empty()) {
        start.folder = platform::WidePath(spec.folder);
    } else {
        const DWORD size = GetCurrentDirectoryW(0, nullptr);
        start.folder.resize(size);
        const DWORD length = size ? GetCurrentDirectoryW(size, start.folder.data()) : 0;
        start.folder.resize(length < size ? length : 0);
    }
    start.name = WidenCp932(spec.proposedName);
    // A bare name would let the system start in the folder it last used for
    // this program instead; the full path makes it start where it is asked.
    if (!start.folder.empty() && !start.name.empty()) {
        std::wstring path = start.folder;
        if (path.back() != L'\\' && path.back() != L'/') path.push_back(L'\\');
        start.name = path + start.name;
    }
    return start;
}

std::wstring FileDialogFilter(const std::string& cp932Filter) {
    // Each entry as its name and its patterns, NUL after each; a second NUL
    // after the last.
    std::wstring filter;
    for (const FileFilter& entry : ParseFileFilter(cp932Filter)) {
        std::string patterns;
        for (const std::string& pattern : entry.patterns) patterns += (patterns.empty() ? "" : ";") + pattern;
        filter += Widen(entry.name) + L'\0' + Widen(patterns) + L'\0';
    }
    filter.push_back(L'\0');
    return filter;
}

Win32UserInterface::Win32UserInterface(std::string appName) : m_appName(std::move(appName)) {}

HWND Win32UserInterface::MainWindow() {
    const auto& running = DialogWindow::Running();
    return running.empty() ? nullptr : running.front()->Handle();
}

HWND Win32UserInterface::Owner() const { return DialogWindow::ActiveHandle(); }

bool Win32UserInterface::Box(const std::string& text, UINT type) {
    if (m_script) {
        m_script->shown.push_back(text);
        return (type & MB_TYPEMASK) == MB_OK || m_script->NextAnswer();
    }
    const std::wstring shown = Widen(BreakBoxText(platform::Cp932ToUtf8(text)));
    const int pressed = MessageBoxW(Owner(), shown.c_str(), Widen(m_appName).c_str(), type);
    return pressed == IDOK || pressed == IDYES;
}

void Win32UserInterface::Message(const std::string& text) { Box(text, MB_OK); }

bool Win32UserInterface::AskOkCancel(const std::string& text) { return Box(text, MB_OKCANCEL | MB_ICONQUESTION); }

bool Win32UserInterface::AskYesNo(const std::string& text) { return Box(text, MB_YESNO | MB_ICONQUESTION); }

void Win32UserInterface::ShowStatus(const std::string& text, bool showBox) {
    if (HWND main = MainWindow()) RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (showBox) Message(text);
}

void Win32UserInterface::PumpMessages() {
    device_wait::PumpScope pumping;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The modal loop that runs this operation must see it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // The user's input for a window outside the wait is dropped, as the
        // system drops it for a window that a modal one has disabled.
        // A request to close such a window goes to the wait's window, which answers it.
        if (device_wait::IsUserInput(msg.message) && !device_wait::TakesInput(GetAncestor(msg.hwnd, GA_ROOT))) {
            if (device_wait::IsCloseRequest(msg)) device_wait::CloseRequested();
            continue;
        }
        // Keyboard input reaches the wait's window as its dialog manager
        // would hand it on (Enter, Escape, Tab).
        HWND active = device_wait::TopMessageWindow();
        if (!active) active = DialogWindow::ActiveHandle();
        if (active && IsDialogMessageW(active, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::optional<std::string> Win32UserInterface::ChooseFile(const FileDialogSpec& spec) {
    if (m_script) {
        m_script->fileDialogs.push_back(spec);
        return m_script->NextFile();
    }
    const std::wstring filter = FileDialogFilter(spec.filter);
    const std::wstring title = WidenCp932(spec.title);
    const std::wstring extension = WidenCp932(spec.defaultExtension);
    const FileDialogStart start = FileDialogStartOf(spec);
    // Room for a long path; the proposed name fills it first.
    std::wstring name = start.name;
    name.resize(32768, L'\0');

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.lpstrInitialDir = start.folder.empty() ? nullptr : start.folder.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    BOOL chosen = FALSE;
    if (spec.kind == FileDialogSpec::Kind::Open) {
        if (spec.mustExist) ofn.Flags |= OFN_FILEMUSTEXIST;
        chosen = GetOpenFileNameW(&ofn);
    } else {
        if (spec.askBeforeReplacing) ofn.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&ofn);
    }
    if (!chosen) return std::nullopt;
    name.resize(wcslen(name.c_str()));
    return platform::PathFromWide(name);
}

std::unique_ptr<MessageWindow> Win32UserInterface::ShowMessageWindow(const std::string& line1,
                                                                     const std::string& line2) {
    return std::make_unique<ShownMessageWindow>(CreateMessageWindow(line1, line2, Owner()), m_stopRequested,
                                                TXT_MESSAGE_CANNOT_STOP, false);
}

std::unique_ptr<MessageWindow> Win32UserInterface::MessageWindowOnClose(const std::string& line1,
                                                                        const std::string& whyItStays) {
    return std::make_unique<ShownMessageWindow>(CreateMessageWindow(line1, {}, Owner()), m_stopRequested,
                                                platform::Cp932ToUtf8(whyItStays), true);
}

} // namespace win32
