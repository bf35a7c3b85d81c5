// Every window of OvraWin.exe as a picture, for review: runs only when
// OVRA_SCREENS_DIR names a folder (scripts/screens-windows), and writes one
// BMP per window there as the screen shows it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/device/clock_check.h"
#include "core/maintenance/file_reason.h"
#include "core/platform/codepage.h"
#include "core/settings/table_check.h"
#include "desktop/app/about.h"
#include "desktop/check_words.h"
#include "desktop/app/main_window.h"
#include "desktop/maintenance/debug.h"
#include "desktop/maintenance/firmup.h"
#include "desktop/pages/setup_flows.h"
#include "desktop/pages/restore.h"
#include "desktop/pages/setup_list.h"
#include "desktop/pages/trans_mail_test.h"
#include "desktop/window_texts.h"
#include "core/settings/settings_backup.h"
#include "tests/state_home.h"
#include "tests/support/helpers/files.h"
#include "tests/win32/driver.h"
#include "tests/support/fixtures/firmware_file.h"
#include "tests/win32/window_fixture.h"
#include "win32/frame/device_wait.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/win32_user_interface.h"

namespace {

using win32test::UserScript;
using win32test::Window;

// The window as the screen shows it (caption and frame included), as a
// 24-bit BMP file.
void Capture(HWND hwnd, const std::string& path) {
    // Invalidates and repaints at once the client area, the frame and every child, so the picture
    // does not show a half-drawn window.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    // The system puts what the window painted on the screen when its thread
    // handles messages: a while of that before the picture is taken.
    for (const DWORD until = GetTickCount() + 300; GetTickCount() < until; Sleep(10)) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The window rectangle is in screen coordinates and includes caption and frame; the pixels are
    // copied from the screen, so anything lying over the window is in the picture too.
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up DIB, the row order a BMP file stores, so the bits can be
    // written out unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    // The DIB section hands back a pointer to its pixel memory, which is written to the file
    // further down.
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may batch drawing calls; the flush makes sure the copy is finished before the pixels are
    // read through that pointer.
    GdiFlush();
    // Each BMP row is padded to a multiple of 4 bytes: at 3 bytes a pixel, a width of 101 gives
    // 303 bytes, and (303 + 3) & ~3 rounds that up to 304.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) & ~3u);
    const DWORD size = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    // The BMP file signature.
    file.bfType = 0x4D42;
    // No colour table comes between the headers and the pixels at 24 bits, so the pixels start
    // right after the two headers.
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(size));
    // The old bitmap goes back into the memory DC first, so the DIB is no longer selected in any
    // DC when it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

class Screens : public WindowFixture {
protected:
    // Skips before the fixture's own SetUp, so no window is set up when no folder is named; the
    // trailing slash lets file names be appended directly.
    void SetUp() override {
        const char* dir = std::getenv("OVRA_SCREENS_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "OVRA_SCREENS_DIR is not set";
        m_dir = std::string(dir) + "/";
        WindowFixture::SetUp();
    }
    // Wraps a script step so the picture is taken as the window comes up, before the step's own
    // keys and clicks change it.
    std::function<void(Window&)> Shot(const std::string& name, std::function<void(Window&)> then) {
        return [this, name, then](Window& w) {
            Capture(w.Handle(), m_dir + name + ".bmp");
            then(w);
        };
    }
    std::string m_dir;
};

TEST_F(Screens, EveryWindow) {
    // Fixes the fixture's clock, so every picture that shows a time shows this one.
    clock.SetLocalTime(2031, 3, 7, 9, 5, 3);
    OvraWinLogic main(ctx);
    auto next = [](Window& w) { w.Enter(); };
    UserScript user;
    // ThenWhen holds the step until its condition holds, so the main window is captured only once
    // the settings are loaded; Passing lets the wait window come and go here, and it is captured
    // by itself below.
    user.ThenWhen(
            IDD_OVRAWIN_DIALOG, [this] { return store.m_bSettingsLoaded; },
            Shot("01_main_window", [](Window& w) { w.Menu(ID_SETUP_NAVI); }))
        .Then(IDD_SETUP_GUIDE, Shot("02_setup_guide", next))
        .Then(IDD_LINE_SETUP1, Shot("03_line_setup1",
                                    [](Window& w) {
                                        w.Type(IDC_FAX_PART1, "03");
                                        w.Enter();
                                    }))
        .Then(IDD_LINE_SETUP2, Shot("04_line_setup2",
                                    [](Window& w) {
                                        w.Click(IDC_GET_TIME);
                                        w.Enter();
                                    }))
        .Then(IDD_SMTP_SETUP, Shot("05_smtp_setup", next))
        .Then(IDD_TRANS_MAIL_SETUP, Shot("06_trans_mail_setup", next))
        .Then(IDD_REPORT_SETUP, Shot("07_report_setup", next))
        .Then(IDD_SETUP_LIST, Shot("08_setup_list", next))
        .Passing(IDD_SETUP_WAIT)
        .Then(IDD_SETUP_POST, Shot("10_setup_post", next))
        .Then(IDD_OVRAWIN_DIALOG, [](Window& w) { w.Menu(ID_SMTP_SETUP); })
        .Then(IDD_SMTP_SETUP, Shot("11_smtp_setup_single", [](Window& w) { w.Escape(); }))
        .Then(IDD_OVRAWIN_DIALOG, [](Window& w) { w.Close(); });
    // The script above drives this modal run: from the main window through every setup page and
    // back, and then the window is closed.
    windows.RunModal(main);

    // The apply's wait window, while the apply runs.
    SetupWaitLogic wait([this] {
        // The wait window is the active dialog while this callback runs, so it is captured through
        // ActiveHandle.
        Capture(win32::DialogWindow::ActiveHandle(), m_dir + "09_setup_wait.bmp");
        return false;
    });
    windows.RunModal(wait);

    {
        // Each block keeps its message window in a local only for the capture; the window is found
        // by its caption.
        auto one = ui.ShowMessageWindow(J("Ｏｖｒａの再起動を待っています・・・"));
        Capture(FindWindowW(nullptr, L"メッセージ"), m_dir + "12_message.bmp");
    }
    {
        auto two = ui.ShowMessageWindow(J("ただいま起動中です。"), J("しばらくお待ちください・・・"));
        Capture(FindWindowW(nullptr, L"メッセージ"), m_dir + "13_message2.bmp");
    }
    {
        // Shown by a close request during a console write.
        auto onClose = ui.MessageWindowOnClose(J(TXT_MESSAGE_BUSY), J(TXT_WAIT_CANNOT_STOP));
        // Brings up the window set up just above, so it is on screen for the capture.
        win32::device_wait::CloseRequested();
        Capture(FindWindowW(nullptr, L"メッセージ"), m_dir + "13a_message_on_close.bmp");
    }

    // The mail test as the device's lines come in (the idle line held back).
    device.holdIdleAfterTestMail = true;
    // The mail test talks to the device, so the port is connected before its window runs.
    ASSERT_TRUE(com.Connect());
    TransMailTestLogic test(ctx);
    UserScript mail;
    mail.ThenWhen(
        IDD_TRANS_MAIL_TEST,
        [] {
            HWND w = win32::DialogWindow::ActiveHandle();
            // Waits for at least three lines in the output list before the picture is taken.
            return w && SendDlgItemMessageW(w, IDC_MAIL_TEST_OUTPUT, LB_GETCOUNT, 0, 0) >= 3;
        },
        Shot("14_mail_test", [](Window& w) { w.Close(); }));
    // Queued before the run: the answer to the question the close in the script brings up.
    boxes.answers.push_back(true); // really quit
    windows.RunModal(test);

    // The firmware progress half way.
    TempDir dir;
    std::ofstream(dir.File("ovrafirm.mot"), std::ios::binary) << FirmwareFileText();
    InstallFirmwareDevice();
    FirmupLogic firmup(ctx, dir.File("ovrafirm.mot"));
    UserScript firmware;
    firmware.ThenWhen(
        IDD_FIRMUP, [this] { return records.size() >= 150; }, Shot("15_firmup", [](Window&) {}));
    windows.RunModal(firmup);

    // The firmware window asked to close while the device writes its flash.
    records.clear();
    InstallFirmwareDeviceClosedWhileWriting();
    FirmupLogic writing(ctx, dir.File("ovrafirm.mot"));
    UserScript refused;
    refused.ThenWhen(
        IDD_FIRMUP,
        [] {
            wchar_t text[100] = {};
            // Only the first character is tested: any text in the note means the refusal is shown.
            GetDlgItemTextW(win32::DialogWindow::ActiveHandle(), IDC_FIRMUP_NOTE, text, 100);
            return text[0] != 0;
        },
        Shot("15a_firmup_refused", [](Window&) {}));
    windows.RunModal(writing);

    // The about box, the console with a line and the serial number.
    std::ofstream(dir.File("cog.txt")) << "";
    ctx.appDir = dir.Path() + "/";
    InstallDevice();
    ASSERT_TRUE(com.Connect());
    AboutLogic about(ctx);
    UserScript console;
    console.Then(IDD_ABOUTBOX, Shot("16_about", [](Window& w) { w.Click(IDC_VERSION); }))
        .Then(IDD_DEBUG,
              [](Window& w) {
                  w.Type(IDC_CONSOLE_COMMAND, "ver");
                  w.Enter();
              })
        .ThenWhen(
            IDD_DEBUG,
            [] {
                HWND w = win32::DialogWindow::ActiveHandle();
                return w && SendDlgItemMessageW(w, IDC_CONSOLE_OUTPUT, LB_GETCOUNT, 0, 0) > 0;
            },
            Shot("17_console", [](Window& w) { w.Menu(ID_CONSOLE_SERIAL_NO); }))
        .Then(IDD_SERIAL_NO_EDIT, Shot("18_serial_no_edit", [](Window& w) { w.Escape(); }))
        .Then(IDD_DEBUG, [](Window& w) { w.Escape(); });
    windows.RunModal(about);
}

// The restore window with more backups of the device than it shows at once.
TEST_F(Screens, RestoreWindow) {
    TempDir state;
    ScopedStateHome home(state.Path());
    Loaded();
    // Twelve backups: the ring count is "5" on every day that is not a multiple of 3, and the SMTP
    // server is the old one on odd days, so neighbouring rows differ; day 12 is dated 21:00:05.
    for (int day = 1; day <= 12; ++day) {
        Table table;
        // Each backup starts as a copy of the device's whole table.
        for (int k = 0; k < kItemCount; ++k) table[k] = device.table[k];
        if (day % 3 != 0) table[kItemRingCount] = "5";
        if (day % 2 != 0) table[kItemSmtpServer] = "smtp.old.example.jp";
        VirtualClock when;
        when.SetLocalTime(2026, 12, day, 9 + day, 0, 5);
        ASSERT_TRUE(settings::WriteBackup(table, when.LocalTime(), ui));
    }
    UserScript user;
    user.Then(IDD_RESTORE, Shot("19_restore", [](Window& w) { w.Escape(); }));
    pages::RunRestore(ctx);
}

// Takes the picture of the program's message box once it is up, then
// closes it.
struct BoxShot {
    static inline std::string path;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        // Looks for a dialog-class window with that caption; until it is up, Tick returns and
        // fires again 50 ms later.
        HWND box = FindWindowW(L"#32770", L"OvraWin");
        if (!box) return;
        // The timer is stopped first, so each box is captured once.
        KillTimer(nullptr, id);
        Capture(box, path);
        // Pressing OK closes the box, which lets Message return to the loop.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
};

// The boxes whose texts are put together at run time, as the system's
// message box breaks them.
TEST_F(Screens, Boxes) {
    // This local Shot hides the fixture's Shot member inside the test.
    struct Shot {
        const char* name;
        std::string text;
    };
    // Inputs from which the box texts are built at run time.
    ClockCheck differs;
    differs.result = ClockCheck::Differs;
    differs.difference = 3600;
    differs.text = "2031/03/07 08:05:03";
    settings::TableCheck check;
    check.read = AgreedRead::Agreed;
    check.mismatches = {{kItemRingCount, "5", "2"}, {kItemSmtpPassword, "new", "old"}};
    const Shot shots[] = {
        {"30_box_clock_differs", ClockCheckText(differs)},
        {"31_box_check_report",
         settings::FailedCheckText(check, "C:\\Users\\user\\AppData\\Local\\ZEL\\backups\\OV2024-001234\\20261213-185219.txt",
                                   kDesktopCheckWords)},
        {"32_box_file_reason", WithReason("システムログ出力が保存できません", {platform::FileReason::Kind::Denied})},
        {"33_box_port_missing", J("Ovraに接続できません。\r\nCOM3 (\\\\.\\COM3) が見つかりません。")},
    };
    // Built with the same text Tick matches as the box caption.
    win32::Win32UserInterface shown("OvraWin");
    for (const Shot& shot : shots) {
        BoxShot::path = m_dir + shot.name + ".bmp";
        // Set before Message, because Message does not return until the box has been closed; a
        // null window gives a new timer id, which Tick receives.
        SetTimer(nullptr, 0, 50, &BoxShot::Tick);
        shown.Message(shot.text);
    }
}

} // namespace
