// The firmware progress window's logic: the transfer from its first tick,
// the status and bar it shows, and what stop, Escape and Enter do in each
// phase.
#include "desktop/maintenance/firmup.h"
#include "desktop/window_texts.h"
#include "tests/support/drivers/desktop_driver.h"
#include "tests/support/fixtures/firmware_file.h"
#include "tests/support/helpers/files.h"

using namespace desktoptest;

namespace {

class Firmup : public DesktopTest {
protected:
    // The device's side of a transfer: handshake, a byte after every 100th
    // line, "Complete" and "reset" after the S9 line.
    void Device() {
        Plug();
        line.Reply("update program\r\ntime: 3s\r\ndownload mode\r\n");
        line.Reply("Please send S-Recode.\r\n");
        line.Device([this](const std::string& l) -> std::string {
            records.push_back(l);
            if (l.find("S9") != std::string::npos) return "writing\r\nComplete\r\nreset\r\n";
            return records.size() % 100 == 0 ? "." : "";
        });
        ASSERT_TRUE(com.Open("COM1"));
    }
    // S0, 248 data records, S9: 250 lines.
    std::string Mot() {
        const std::string path = dir.File("ovrafirm.mot");
        WriteFileBytes(path, FirmwareFileText());
        return path;
    }
    TempDir dir;
    std::vector<std::string> records;
};

TEST_F(Firmup, FirstTickRunsTheTransferAndShowsItsProgress) {
    Device();
    std::vector<int> bars;
    bool stopOnWhileWriting = true;
    ui.onPump = [&] {};
    UserScript user(windows);
    user.Then([&](Win& d) {
        EXPECT_EQ(d.view.progress[IDC_FIRMUP_PROGRESS], 0);
        EXPECT_EQ(d.view.timers.at(FirmupLogic::kStartTimer), 100);
        Click(d, IDOK); // Enter does nothing
        EXPECT_TRUE(d.IsOpen());
        d.Tick(FirmupLogic::kStartTimer);
        stopOnWhileWriting = Enabled(d, IDC_FIRMUP_STOP);
        bars.push_back(d.view.progress[IDC_FIRMUP_PROGRESS]);
        EXPECT_EQ(Text(d, IDC_FIRMUP_STATUS), "Ovraファーム更新完了。");
        EXPECT_GT(d.view.paints, 0) << "every change is painted at once";
    });
    FirmupLogic window(ctx, Mot());
    EXPECT_EQ(Run(window), IDOK);
    EXPECT_EQ(bars, std::vector<int>{80});
    EXPECT_FALSE(stopOnWhileWriting) << "the device writes its flash: nothing left to stop";
    EXPECT_EQ(records.size(), 250u);
    EXPECT_EQ(com.m_firmupDlg, nullptr);
    EXPECT_TRUE(Shown().empty());
}

// Stop and Escape while lines are sent stop the transfer after the current
// line, with the stop message.
class FirmupStop : public Firmup, public ::testing::WithParamInterface<int> {};

TEST_P(FirmupStop, WhileLinesAreSentStopsAfterTheCurrentLine) {
    const int button = GetParam();
    Device();
    Win* open = nullptr;
    ui.onPump = [&] {
        if (open && records.size() == 100) {
            Click(*open, button);
            ui.onPump = nullptr;
        }
    };
    UserScript user(windows);
    user.Then([&](Win& d) {
        open = &d;
        d.Tick(FirmupLogic::kStartTimer);
    });
    FirmupLogic window(ctx, Mot());
    EXPECT_EQ(Run(window), IDCANCEL);
    EXPECT_TRUE(com.m_cancel);
    EXPECT_EQ(records.size(), 100u);
    EXPECT_EQ(Shown(), std::vector<std::string>{"更新ファイルの転送を中断しました。\r\n"
                                                "Ovraファーム更新をキャンセルします。\r\nOvraを再起動して下さい。"});
}

INSTANTIATE_TEST_SUITE_P(StopButtonAndEscape, FirmupStop, ::testing::Values(IDC_FIRMUP_STOP, IDCANCEL));

// Before the first tick Escape sends nothing.
TEST_F(Firmup, EscapeBeforeTheFirstTickSendsNothing) {
    Device();
    line.ClearWritten();
    UserScript user(windows);
    user.Then([](Win& d) { Click(d, IDCANCEL); });
    FirmupLogic window(ctx, Mot());
    EXPECT_EQ(Run(window), IDCANCEL);
    EXPECT_TRUE(line.Written().empty());
    EXPECT_FALSE(com.m_cancel);
}

// Once the device writes its flash, Escape and the close box leave the
// window, which says why; the transfer runs to its end.
TEST_F(Firmup, EscapeWhileTheDeviceWritesItsFlashSaysWhyTheWindowStays) {
    Device();
    Win* open = nullptr;
    std::string note;
    bool stayed = false, asked = false;
    ui.onPump = [&] {
        if (!open || asked || Enabled(*open, IDC_FIRMUP_STOP)) return;
        asked = true;
        Click(*open, IDCANCEL);
        open->logic.OnClose(open->view);
        note = Text(*open, IDC_FIRMUP_NOTE);
        stayed = open->IsOpen();
    };
    UserScript user(windows);
    user.Then([&](Win& d) {
        EXPECT_EQ(Text(d, IDC_FIRMUP_NOTE), "");
        open = &d;
        d.Tick(FirmupLogic::kStartTimer);
    });
    FirmupLogic window(ctx, Mot());
    EXPECT_EQ(Run(window), IDOK);
    EXPECT_EQ(note, TXT_FIRMUP_CANNOT_STOP);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(com.m_cancel);
    EXPECT_EQ(records.size(), 250u);
    EXPECT_TRUE(Shown().empty());
}

} // namespace
