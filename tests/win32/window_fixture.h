#pragma once
// The windows of OvraWin.exe in the test's own process: the front's window
// factory and user-interface services (boxes scripted) over the desktop
// layer's logic, with the device link on a scripted line and a virtual clock.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/profile.h"
#include "core/settings/settings_store.h"
#include "desktop/context.h"
#include "tests/support/helpers/item_tag.h"
#include "tests/support/fakes/scripted_line.h"
#include "tests/support/fakes/table_device.h"
#include "tests/support/fixtures/valid_settings.h"
#include "tests/support/fakes/virtual_clock.h"
#include "tests/win32/driver.h"
#include "win32/app/window_factory.h"
#include "win32/frame/dialog_window.h"
#include "win32/frame/win32_user_interface.h"

// The device at the far end, with a table the settings checks accept. It
// keeps a FAX-ID of its own (06-6000-0000), so that the one a test types is a
// change the list marks.
class Device : public TableDevice {
public:
    explicit Device(ScriptedLine& line) : TableDevice(line) {
        for (const ValidSetting& v : ValidSettings())
            if (v.item != kItemFaxId) table[v.item] = v.value;
        restartMs = 2000;
    }
};

class WindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::RegisterControlClasses(); }
    void SetUp() override {
        if (!win32test::CanCreateWindows()) GTEST_FAIL() << "no window can be created here (Wine without a display?)";
    }

    WindowFixture() {
        com.SetPortOpener(ports);
        com.SetClock(clock);
        com.SetUserInterface(ui);
        ports.Add("COM1", line, "COM1");
        ui.SetScript(&boxes);
        store.DefineItems(EmptyProfile());
    }

    // The device's table read, as after the start-up load.
    void Loaded() {
        ASSERT_TRUE(com.Connect());
        store.LoadDeviceSettings(com, ui, false);
        ASSERT_TRUE(store.m_bSettingsLoaded);
        device.received.clear();
    }
    std::string& Work(int k) { return store.m_strWorkValue[k]; }
    std::string Item(int k) { return store.m_items[k].GetValue(); }
    // The boxes and questions shown, in UTF-8.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& text : boxes.shown) out.push_back(platform::Cp932ToUtf8(text));
        return out;
    }
    // The list's rows whose label carries the change mark.
    static std::vector<std::string> Marked(const win32test::Window& w) {
        std::vector<std::string> out;
        for (const auto& row : w.Rows(IDC_SETTINGS_LIST))
            if (row.size() > 1 && row[1].rfind("(更新) ", 0) == 0) out.push_back(row[1]);
        return out;
    }

    // The device as the firmware transfer meets it: the handshake, a byte after
    // every 100th line, "Complete" and "reset" after the S9 line.
    void InstallFirmwareDevice() {
        line.Reply("update program\r\ntime: 3s\r\ndownload mode\r\n");
        line.Reply("Please send S-Recode.\r\n");
        line.Device([this](const std::string& l) -> std::string {
            records.push_back(l);
            // The line's pace: the transfer pumps the window's messages
            // between lines, and a user acts only when time passes.
            if (records.size() % 50 == 0) Sleep(20);
            if (l.find("S9") != std::string::npos) return "Complete\r\nreset\r\n";
            return records.size() % 100 == 0 ? "." : "";
        });
    }
    // The same device, with a close of the active window asked for as the
    // last line goes: it is handled while the device writes its flash.
    void InstallFirmwareDeviceClosedWhileWriting() {
        InstallFirmwareDevice();
        line.Device([transfer = line.CurrentDevice()](const std::string& l) {
            const std::string reply = transfer(l);
            if (l.find("S9") == std::string::npos) return reply;
            PostMessageW(win32::DialogWindow::ActiveHandle(), WM_CLOSE, 0, 0);
            return "writing\r\nwriting\r\nwriting\r\n" + reply;
        });
    }
    // The device of discovery, settings, mail test, serial number and console.
    void InstallDevice() { device.Answer(); }

    VirtualClock clock;
    ScriptedLine line{clock};
    ScriptedPorts ports;
    Device device{line};
    win32::Win32UserInterface ui{"OvraWin"};
    win32::Win32UserInterface::Script boxes;
    CZelCom com;
    SettingsStore store;
    win32::Win32WindowFactory windows;
    DesktopContext ctx{com, store, ui, windows, "OvraWin", "", "1.3.0.0"};
    std::vector<std::string> records; // the firmware lines the device took
};
