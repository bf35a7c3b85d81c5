// The firmware progress window's logic, shared by the desktop program and
// ovractl: what the transfer reports through it, its phases, and the stop.
#include <functional>
#include <string>
#include <vector>

#include "core/maintenance/firmware_window.h"
#include "tests/core/maintenance/firmware_fixture.h"

namespace {

// What a front draws; `onStatus` and `onProgress` act as the user would
// while the transfer pumps messages.
struct DrawnWindow : IFirmwareWindowView {
    std::vector<std::string> statuses;
    std::vector<int> progress;
    std::vector<std::pair<int, int>> lineCounts;
    std::vector<bool> stopEnabled;
    std::function<void(const std::string&)> onStatus;
    std::function<void()> onProgress;
    void SetStatus(const std::string& text) override {
        statuses.push_back(text);
        if (onStatus) onStatus(text);
    }
    void SetProgress(int percent) override {
        progress.push_back(percent);
        if (onProgress) onProgress();
    }
    void SetLineCounts(int sent, int total) override { lineCounts.emplace_back(sent, total); }
    void EnableStop(bool enabled) override { stopEnabled.push_back(enabled); }
};

class FirmwareWindowTest : public MaintenanceTest {
protected:
    // The handshake, a byte after every 100th line, and after the S9 line
    // `beforeComplete` (lines the write wait reads first), "Complete", "reset".
    void InstallDevice(const std::string& beforeComplete = {}) {
        line.Reply("update program\r\ntime: 3s\r\ndownload mode\r\n");
        line.Reply("Please send S-Recode.\r\n");
        line.Device([this, beforeComplete](const std::string& l) -> std::string {
            received.push_back(l);
            if (l.find("S9") != std::string::npos) return beforeComplete + "Complete\r\nreset\r\n";
            return received.size() % 100 == 0 ? "." : "";
        });
    }
    // S0, 248 data records, S9: 250 lines to send.
    std::string Mot() {
        const std::string path = Path("ovrafirm.mot");
        WriteFileBytes(path, FirmwareFileText());
        return path;
    }
    std::vector<std::string> received;
    DrawnWindow drawn;
};

TEST_F(FirmwareWindowTest, TheTransferReportsThroughTheWindowOnlyWhileItRuns) {
    OpenPort();
    InstallDevice();
    {
        FirmwareTransferWindow window(com, ui, drawn);
        EXPECT_EQ(window.GetPhase(), FirmwareTransferWindow::Phase::Waiting);
        drawn.onProgress = [&] {
            EXPECT_EQ(com.m_firmupDlg, &window);
            EXPECT_EQ(window.GetPhase(), FirmwareTransferWindow::Phase::Sending);
        };
        EXPECT_TRUE(window.Run(Mot()));
        EXPECT_EQ(window.GetPhase(), FirmwareTransferWindow::Phase::Done);
        EXPECT_EQ(com.m_firmupDlg, nullptr);
        EXPECT_FALSE(window.Run(Mot())) << "a window runs its transfer once";
    }
    EXPECT_EQ(received.size(), 250u);
    EXPECT_EQ(drawn.progress, (std::vector<int>{40, 80}));
    EXPECT_EQ(drawn.lineCounts, (std::vector<std::pair<int, int>>{{100, 250}, {200, 250}}));
    EXPECT_EQ(drawn.statuses, (std::vector<std::string>{
                                  J("Ovraファーム更新の準備中・・"),
                                  J("Ovraファームを更新中・・。(00100/00250)"),
                                  J("Ovraファームを更新中・・。(00200/00250)"),
                                  J("Ovraファーム更新完了。"),
                              }));
    EXPECT_TRUE(drawn.stopEnabled.empty());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FirmwareWindowTest, StopDuringTheSendingEndsTheTransferAfterTheCurrentLine) {
    OpenPort();
    InstallDevice();
    FirmwareTransferWindow window(com, ui, drawn);
    bool stopped = false;
    drawn.onProgress = [&] {
        if (drawn.progress.size() == 1) stopped = window.Stop();
    };
    EXPECT_FALSE(window.Run(Mot()));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(received.size(), 100u);
    EXPECT_EQ(drawn.statuses.back(), J("Ovraファーム更新を中止。"));
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("更新ファイルの転送を中断しました。") + kTail});
    EXPECT_TRUE(com.IsOpen());
}

// What the stop button and Escape (or the close box) do in each phase:
// whether the window ends, whether the transfer is asked to stop and the
// stop message shown.
TEST_F(FirmwareWindowTest, StopAndCancelInEachPhase) {
    using Phase = FirmwareTransferWindow::Phase;
    enum class Press { Stop, Cancel };
    struct Case {
        Phase phase;
        Press press;
        bool ends;
        bool stopsTheTransfer; // m_cancel, the stop status and the message
    };
    const Case cases[] = {
        {Phase::Waiting, Press::Stop, true, true},     {Phase::Waiting, Press::Cancel, true, false},
        {Phase::Sending, Press::Stop, true, true},     {Phase::Sending, Press::Cancel, true, true},
        {Phase::Writing, Press::Stop, false, false},   {Phase::Writing, Press::Cancel, false, false},
        {Phase::Done, Press::Stop, false, false},      {Phase::Done, Press::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(c.phase) << ", "
                                        << (c.press == Press::Stop ? "stop" : "cancel"));
        FreshDevice f(clock);
        ASSERT_TRUE(f.com.Open("COM1"));
        received.clear();
        f.line.Reply("update program\r\ntime: 3s\r\ndownload mode\r\n");
        f.line.Reply("Please send S-Recode.\r\n");
        f.line.Device([this](const std::string& l) -> std::string {
            received.push_back(l);
            if (l.find("S9") != std::string::npos) return "writing\r\nComplete\r\nreset\r\n";
            return received.size() % 100 == 0 ? "." : "";
        });
        DrawnWindow view;
        FirmwareTransferWindow window(f.com, f.ui, view);
        bool ends = false;
        std::size_t boxesBefore = 0;
        auto press = [&] {
            boxesBefore = f.ui.Boxes().size();
            ends = c.press == Press::Stop ? window.Stop() : window.Cancel();
        };
        bool updated = false;
        if (c.phase == Phase::Waiting) {
            press();
        } else {
            if (c.phase == Phase::Sending) view.onProgress = [&] {
                    if (view.progress.size() == 1) press();
                };
            if (c.phase == Phase::Writing) view.onStatus = [&](const std::string& text) {
                    if (text.rfind(J("Ovraファームを書き込み中"), 0) == 0) press();
                };
            updated = window.Run(Mot());
            if (c.phase == Phase::Done) press();
        }
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(f.com.m_cancel, c.stopsTheTransfer);
        std::vector<std::string> boxes = f.ui.Boxes();
        boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore));
        if (c.stopsTheTransfer) {
            EXPECT_EQ(boxes, std::vector<std::string>{J("更新ファイルの転送を中断しました。") + kTail});
            EXPECT_EQ(view.statuses.back(), J("Ovraファーム更新を中止。"));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // A transfer not stopped while the device writes its flash ends well.
        if (c.phase == Phase::Writing || c.phase == Phase::Done) {
            EXPECT_TRUE(updated);
        }
        if (c.phase == Phase::Sending) {
            EXPECT_FALSE(updated);
        }
        EXPECT_EQ(view.stopEnabled, c.phase == Phase::Writing || c.phase == Phase::Done ? std::vector<bool>{false}
                                                                                        : std::vector<bool>{});
    }
}

} // namespace

namespace {

// ovractl's Ctrl-C where the window has no stop button to press (before the
// lines go out, or while the device writes its flash): the missing answers
// it causes are not told as the device's fault; the stop is told once.
TEST_F(FirmwareWindowTest, AStopWithoutTheButtonIsToldOnceAsAStop) {
    struct Case {
        const char* name;
        bool fromTheStart; // else from the first status of the flash write
        std::string message;
    } cases[] = {
        {"in the handshake", true, FirmwareTransferWindow::StoppedMessage()},
        {"while the device writes its flash", false, FirmwareTransferWindow::StoppedWhileWritingMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice f(clock);
        ASSERT_TRUE(f.com.Open("COM1"));
        f.line.Reply("update program\r\ntime: 3s\r\ndownload mode\r\n");
        f.line.Reply("Please send S-Recode.\r\n");
        int sent = 0;
        f.line.Device([&](const std::string& l) -> std::string {
            ++sent;
            if (l.find("S9") != std::string::npos) return "Writing flash\r\n"; // "Complete" only later
            return sent % 100 == 0 ? "." : "";
        });
        bool stopped = c.fromTheStart;
        f.ui.stopRequested = [&] { return stopped; };
        DrawnWindow view;
        view.onStatus = [&](const std::string& text) {
            if (text.rfind(J("Ovraファームを書き込み中"), 0) == 0) stopped = true;
        };
        FirmwareTransferWindow window(f.com, f.ui, view);
        EXPECT_FALSE(window.Run(Mot()));
        EXPECT_EQ(f.ui.Boxes(), std::vector<std::string>{c.message});
        EXPECT_EQ(view.statuses.back(), FirmwareTransferWindow::StoppedStatus());
    }
}

} // namespace
