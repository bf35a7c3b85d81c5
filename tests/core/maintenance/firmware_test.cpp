// Firmware update: the file checks, the transfer and the menu procedure.
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/maintenance/firmware.h"
#include "tests/core/maintenance/firmware_fixture.h"

namespace {

// The progress window as the transfer sees it.
struct FakeFirmupView : IFirmupView {
    std::vector<std::string> statuses;
    std::vector<int> progress;
    std::vector<std::pair<int, int>> lineCounts;
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void SetLineCounts(int sent, int total) override { lineCounts.emplace_back(sent, total); }
};

// The device's side of the transfer: the handshake, one byte after every
// 100th line, "Complete" and "reset" after the S9 line, then its idle line.
struct FirmwareDevice {
    int banners = 0; // lines before the one holding "program"
    bool markBytes = true;
    bool completes = true;
    std::vector<std::string> received; // the S-record lines

    void Install(ScriptedLine& line) {
        std::string hello;
        for (int i = 0; i < banners; ++i) hello += "Ovra loader " + std::to_string(i) + "\r\n";
        line.Reply(hello + "update program\r\ntime: 3s\r\ndownload mode\r\n");
        line.Reply("Please send S-Recode.\r\n");
        line.Device([this](const std::string& l) -> std::string {
            if (l == "format") return "format OK\r\n";
            received.push_back(l);
            if (l.find("S9") != std::string::npos)
                return completes ? "Complete\r\nreset\r\n" + J("RING 待機中・・・\r\n") : "";
            return markBytes && received.size() % 100 == 0 ? "." : "";
        });
    }
};

const char* const kS0 = "S00F000068656C6C6F202020202000003C";
const char* const kS1 = "S1130000285F245F2212226A000424290008237C2A";
const char* const kS9 = "S9030000FC";
const char* const kS5Of1 = "S5030001FB";   // one data record before it
const char* const kS6Of2 = "S604000002F9"; // two

// S0, `data` S1 records, S9, then `after` empty lines, which must never go out.
std::vector<std::string> MotLines(int data, int after = 0) {
    std::vector<std::string> lines{kS0};
    for (int i = 0; i < data; ++i) lines.push_back(kS1);
    lines.push_back(kS9);
    for (int i = 0; i < after; ++i) lines.push_back("");
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const auto& l : lines) text += l + end;
    return text;
}

class FirmwareTest : public MaintenanceTest {
protected:
    std::string Mot(const std::vector<std::string>& lines, const char* end = "\r\n") {
        const std::string path = Path("ovrafirm.mot");
        WriteFileBytes(path, Joined(lines, end));
        return path;
    }
    bool Transfer(const std::string& path) {
        com.m_firmupDlg = &view;
        return com.UpdateFirmware(path);
    }
    // The whole update of PATH on a device of its own, the user saying yes.
    FirmwareUpdateOutcome UpdateWithYes(FreshDevice& f, const std::string& path) {
        f.ui.files.push_back(path);
        f.ui.answers.push_back(true);
        return RunFirmwareUpdate(
            f.com, f.ui,
            [&](const std::string& p) {
                f.com.m_firmupDlg = &view;
                return f.com.UpdateFirmware(p);
            },
            [] {});
    }
    FirmwareDevice device;
    FakeFirmupView view;
};

TEST_F(FirmwareTest, SendsTheRangeWithProgressAndByteChecksEvery100Lines) {
    OpenPort();
    device.Install(line);
    const auto lines = MotLines(248, 3); // 250 lines to send, then 3 beyond the S9 line
    ASSERT_TRUE(Transfer(Mot(lines)));

    EXPECT_EQ(device.received, std::vector<std::string>(lines.begin(), lines.begin() + 250));
    ASSERT_GE(line.Writes().size(), 252u);
    EXPECT_EQ(line.Writes()[0], "update\r");
    EXPECT_EQ(line.Writes()[1], "@");
    EXPECT_EQ(line.Writes()[2], lines[0] + "\r"); // one write per line, CR included
    EXPECT_EQ(view.progress, (std::vector<int>{40, 80}));
    EXPECT_EQ(view.lineCounts, (std::vector<std::pair<int, int>>{{100, 250}, {200, 250}}));
    EXPECT_EQ(view.statuses, (std::vector<std::string>{
                                 J("Ovraファーム更新の準備中・・"),
                                 J("Ovraファームを更新中・・。(00100/00250)"),
                                 J("Ovraファームを更新中・・。(00200/00250)"),
                                 J("Ovraファーム更新完了。"),
                             }));
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(com.IsOpen());
    EXPECT_EQ(line.Queued(), J("RING 待機中・・・\r\n").size()); // both mark bytes taken
}

TEST_F(FirmwareTest, RangeEndsAtTheS9LineAndLfOnlyFilesWork) {
    OpenPort();
    device.Install(line);
    ASSERT_TRUE(Transfer(Mot(MotLines(1, 2), "\n")));
    EXPECT_EQ(device.received, (std::vector<std::string>{kS0, kS1, kS9}));
}

TEST_F(FirmwareTest, HandshakeAcceptsThreeBannerLinesAndFailsOnFour) {
    for (int banners : {3, 4}) {
        SCOPED_TRACE(banners);
        FreshDevice f(clock);
        ScriptedLine& fresh = f.line;
        CZelCom& c = f.com;
        RecordingUi& u = f.ui;
        ASSERT_TRUE(c.Open("COM1"));
        FirmwareDevice d;
        d.banners = banners;
        d.Install(fresh);
        const bool ok = c.UpdateFirmware(Mot(MotLines(5)));
        if (banners == 3) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(d.received.size(), 7u);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(u.Boxes(), std::vector<std::string>{J("Ovraファーム更新要求の応答がありません。")});
            EXPECT_EQ(fresh.Writes(), std::vector<std::string>{"update\r"});
            EXPECT_FALSE(c.IsOpen());
        }
    }
}

TEST_F(FirmwareTest, StopRequestEndsTheTransferAfterTheCurrentLine) {
    OpenPort();
    device.Install(line);
    ui.onPump = [this] {
        if (device.received.size() == 5) com.m_cancel = true;
    };
    EXPECT_FALSE(Transfer(Mot(MotLines(300))));
    EXPECT_EQ(device.received.size(), 5u);
    EXPECT_TRUE(ui.Boxes().empty()); // the progress window tells the user
    EXPECT_TRUE(com.IsOpen());
}

TEST_F(FirmwareTest, MissingByteAtAMarkAbortsWithTheLinesSentSoFar) {
    OpenPort();
    device.markBytes = false;
    device.Install(line);
    EXPECT_FALSE(Transfer(Mot(MotLines(300))));
    EXPECT_EQ(device.received.size(), 100u);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("更新ファイルの転送が中断しました。") + kTail});
    EXPECT_EQ(view.statuses.back(), J("Ovraファーム更新を中止。"));
    EXPECT_TRUE(com.IsOpen());
}

TEST_F(FirmwareTest, NoCompleteAfter30LinesClosesThePort) {
    OpenPort();
    device.completes = false;
    device.Install(line);
    EXPECT_FALSE(Transfer(Mot(MotLines(10))));
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("更新データの書き込み応答(1)がありません。") + kTail});
    ASSERT_GE(view.statuses.size(), 3u);
    EXPECT_EQ(view.statuses[view.statuses.size() - 2], J("Ovraファームを書き込み中・・。(30)"));
    EXPECT_FALSE(com.IsOpen());
}

TEST_F(FirmwareTest, VersionShowsTheReplyFromVersionOn) {
    OpenPort();
    line.Reply("ZEL Ovra Version 1.20\r\n");
    com.QueryVersion();
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("ファームウエアのバージョンは Version 1.20 です。")});
    EXPECT_EQ(line.Written(), "?\r");
}

TEST_F(FirmwareTest, ReadVersionGivesTheTextOrTellsWhyNot) {
    struct Case {
        const char* name;
        std::string reply;
        std::optional<std::string> version;
        std::vector<std::string> boxes;
    } cases[] = {
        {"version", "ZEL Ovra Version 1.20\r\n", "Version 1.20", {}},
        {"no Version", "ZEL Ovra\r\n", std::nullopt, {J("OvraバージョンNo要求の応答が受け取れませんでした。")}},
        {"silence", "", std::nullopt, {J("OvraバージョンNo要求の応答がありません。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!com.IsOpen()) OpenPort();
        ui.events.clear();
        line.Reply(c.reply);
        EXPECT_EQ(com.ReadVersion(), c.version);
        EXPECT_EQ(ui.Boxes(), c.boxes);
        EXPECT_EQ(com.IsOpen(), c.version.has_value());
    }
}

// --- files refused before the device is switched to download mode ---

// The message for a file whose record is bad: "更新ファイルエラー検出。", the
// line and what is wrong with it, then the tail of a file refused before the
// device was touched (no restart needed).
std::string Bad(const char* what) { return J("更新ファイルエラー検出。\r\n") + J(what) + kFileTail; }

TEST_F(FirmwareTest, BadFilesAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::string content;
        std::string message;
    } cases[] = {
        {"no S0", Joined({kS1, kS9}), Bad("1行目: 先頭が S0 レコードではありません。")},
        {"not a record first", Joined({"S3150000", kS9}), Bad("1行目: レコード長が合いません。(バイト数 21、実際 2)")},
        {"no S9", Joined(MotLines(3)).substr(0, Joined(MotLines(3)).rfind("S9")),
         J("更新ファイルの読み込みが中断しました。") + kFileTail},
        {"empty", "", J("更新ファイルが読み込めませんでした。") + kFileTail},
        {"long line", Joined({kS0, kS1, "S1" + std::string(298, '0'), kS9}),
         J("更新ファイルの3行目が長すぎます。(299文字まで)") + kFileTail},
        {"unreadable", "", J("更新ファイルが開けませんでした。(1)") + kFileTail},
        // Each line a sound record, S0 first and only there, S9 last: the
        // first line that is not is named.
        {"checksum", Joined({kS0, kS1, "S1130000285F245F2212226A000424290008237C2B", kS9}),
         Bad("3行目: チェックサムが合いません。(記録値 2B、計算値 2A)")},
        {"a byte missing", Joined({kS0, "S1130000285F245F2212226A0004242900237C2A", kS9}),
         Bad("2行目: レコード長が合いません。(バイト数 19、実際 18)")},
        {"odd digit count", Joined({kS0, "S1130000285F245F2212226A000424290008237C2", kS9}),
         Bad("2行目: レコード長が合いません。")},
        {"not hexadecimal", Joined({kS0, "S1130000285F245F2212226A00042429000823GC2A", kS9}),
         Bad("2行目: 16進数でない文字があります。")},
        {"NUL and ESC junk", Joined({kS0, kS1, std::string("S1\0\x1b[2J\x07", 8), kS9}),
         Bad("3行目: 16進数でない文字があります。")},
        {"a line that is not a record", Joined({kS0, kS1, "hello", kS9}), Bad("3行目: S レコードではありません。")},
        {"an empty line in the range", Joined({kS0, "", kS1, kS9}), Bad("2行目: S レコードではありません。")},
        {"reserved type S4", Joined({kS0, "S4030000FC", kS9}), Bad("2行目: 未知のレコード種別 S4 です。")},
        {"an end the transfer does not know", Joined({kS0, kS1, "S70500000000FA"}),
         Bad("3行目: レコード種別 S7 では転送を終えられません。(S9 で終わるファイルだけを送ります)")},
        {"no room for the address", Joined({kS0, "S101FE", kS9}),
         Bad("2行目: レコード長 1 バイトではアドレスとチェックサムが入りません。")},
        {"S0 again", Joined({kS0, kS1, kS0, kS9}), Bad("3行目: S0 レコードは先頭の行にだけ置けます。")},
        // A count record disagrees with the data records before it: records
        // were lost or doubled.
        {"S5 count short", Joined({kS0, kS1, kS1, kS5Of1, kS9}),
         Bad("4行目: S5 レコードのデータレコード数 1 が実際の数 2 と合いません。")},
        {"S6 count over", Joined({kS0, kS1, kS6Of2, kS9}),
         Bad("3行目: S6 レコードのデータレコード数 2 が実際の数 1 と合いません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi u;
        const std::string path = Path(std::string(c.name) == "unreadable" ? "missing.mot" : "bad.mot");
        if (std::string(c.name) != "unreadable") WriteFileBytes(path, c.content);
        u.files.push_back(path);
        int transfers = 0;
        const auto outcome = RunFirmwareUpdate(com, u, [&](const std::string&) { return ++transfers, true; }, {});
        EXPECT_EQ(outcome, FirmwareUpdateOutcome::BadFile);
        EXPECT_EQ(u.Boxes(), std::vector<std::string>{c.message});
        EXPECT_EQ(transfers, 0);
        EXPECT_TRUE(line.Writes().empty());
    }
}

// A file over the size limit, or one line longer than any S-record, is
// refused with its reason before the device hears anything (the Linux
// build also holds the reader to a small address space).
TEST_F(FirmwareTest, HugeFilesAndHugeLinesAreRefusedWithTheirReason) {
    WriteFileBytes(Path("huge.mot"), "S0");
    std::filesystem::resize_file(Path("huge.mot"), 100LL * 1000 * 1000);
    WriteFileBytes(Path("oneline.mot"), "S0");
    std::filesystem::resize_file(Path("oneline.mot"), 60LL * 1000 * 1000);
    const std::string open = J("更新ファイルが開けませんでした。(1)\r\n");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {Path("huge.mot"), open + J("ファイルが大きすぎます（67108864バイトまで）。") + kFileTail},
        {Path("oneline.mot"), J("更新ファイルの1行目が長すぎます。(299文字まで)") + kFileTail},
    };
    for (const auto& c : cases) {
        const FirmwareFileCheck check = CheckFirmwareFile(c.path);
        EXPECT_FALSE(check.ok) << c.path;
        EXPECT_EQ(check.message, c.message) << c.path;
    }
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(FirmwareTest, TransferChecksTheFileAgainBeforeSending) {
    OpenPort();
    device.Install(line);
    // The file turned bad after the menu procedure had checked it.
    EXPECT_FALSE(Transfer(Mot({kS0, "S1" + std::string(300, '0'), kS9})));
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("更新ファイルの2行目が長すぎます。(299文字まで)") + kTail});
    EXPECT_TRUE(device.received.empty());
    EXPECT_EQ(line.Writes().back(), "@");
}

// --- the menu procedure ---

TEST_F(FirmwareTest, MenuProcedureRunsTransferRestartWaitAndHistoryFormat) {
    const std::string path = Mot(MotLines(10));
    ui.files.push_back(path);
    ui.answers.push_back(true); // yes to the update
    AnswerProbe();
    device.Install(line);
    bool closed = false;
    const auto outcome = RunFirmwareUpdate(
        com, ui, [this](const std::string& p) { return Transfer(p); }, [&] { closed = true; });
    EXPECT_EQ(outcome, FirmwareUpdateOutcome::Updated);
    EXPECT_FALSE(closed);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].title, J("Ovra本体のファームファイルを指定。"));
    EXPECT_EQ(ui.fileDialogs[0].filter, J("Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(ui.fileDialogs[0].proposedName, "ovrafirm.mot");
    EXPECT_EQ(ui.fileDialogs[0].defaultExtension, "mot");
    EXPECT_TRUE(ui.fileDialogs[0].mustExist);
    EXPECT_EQ(ui.fileDialogs[0].startFolder, FileDialogSpec::StartFolder::ProgramFolder);
    EXPECT_EQ(ui.Questions().size(), 1u);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("更新が完了しました。")});
    EXPECT_EQ(device.received.size(), 12u);
    EXPECT_EQ(line.Writes().back(), "format\r");

    std::vector<std::string> windows;
    for (const auto& e : ui.events)
        if (e.kind == RecordingUi::Event::WindowOpen) windows.push_back(e.text);
    EXPECT_EQ(windows, (std::vector<std::string>{J("Ｏｖｒａの再起動を待っています・・・"),
                                                 J("Ovraの受信履歴データを初期化しています・・・")}));
    EXPECT_EQ(ui.openWindows, 0);
}

// A device whose restart never ends (it talks on and never says it is idle)
// does not hold the procedure past the restart wait's minute; "format" is
// not sent to a device that has not said it is back, and no completion is
// claimed.
TEST_F(FirmwareTest, RestartThatNeverEndsIsNoCompletion) {
    ui.files.push_back(Mot(MotLines(10)));
    ui.answers.push_back(true); // yes to the update
    AnswerProbe();
    device.completes = false;
    device.Install(line);
    line.Device([](const std::string& l) -> std::string {
        return l.find("S9") == std::string::npos ? "" : "Complete\r\nreset\r\n";
    });
    // The transfer takes no virtual time; from two seconds on the device
    // says "System check" every quarter second, for ten minutes.
    const auto start = clock.Now();
    for (std::uint64_t t = 2000; t < 600000; t += 250) line.At(start + t, "System check\r\n");
    const auto outcome = RunFirmwareUpdate(
        com, ui, [this](const std::string& p) { return Transfer(p); }, [] {});
    EXPECT_EQ(outcome, FirmwareUpdateOutcome::NotFinished);
    EXPECT_GE(clock.Now() - start, 60000u);
    EXPECT_LE(clock.Now() - start, 60000u + 3000u);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraの再起動が確認できませんでした。\r\n"
                                                     "ファームは書き込みましたが、受信履歴データは初期化していません。")});
    EXPECT_EQ(line.Written().find("format"), std::string::npos);
}

// "更新が完了しました。" only when the device came back and cleared its
// history; a stop (ovractl's Ctrl-C) in the restart wait or the clearing
// says it was stopped, and nothing else.
TEST_F(FirmwareTest, CompletionIsClaimedOnlyWhenTheHistoryWasCleared) {
    const std::string notCleared = J("ファームは書き込みましたが、受信履歴データを初期化できませんでした。");
    struct Case {
        const char* name;
        bool answersFormat;
        int stopInWindow; // the message window (1 restart wait, 2 clearing) in which the user stops; 0 none
        FirmwareUpdateOutcome outcome;
        std::vector<std::string> boxes;
    } cases[] = {
        {"cleared", true, 0, FirmwareUpdateOutcome::Updated, {J("更新が完了しました。")}},
        {"format never answered", false, 0, FirmwareUpdateOutcome::NotFinished,
         {J("OvraのFaxデータ初期化要求の応答がありません。"), notCleared}},
        {"stopped in the restart wait", true, 1, FirmwareUpdateOutcome::Stopped,
         {J("ファームは書き込みましたが、中止したため、受信履歴データは初期化していません。")}},
        {"stopped while clearing", true, 2, FirmwareUpdateOutcome::Stopped,
         {J("ファームは書き込みましたが、中止したため、受信履歴データを初期化できたか確かめていません。")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice f(clock);
        f.line.Reply("ZEL Ovra Version 1.20\r\n");
        FirmwareDevice dev;
        dev.Install(f.line);
        bool stopped = false; // once asked, as ovractl's Ctrl-C
        f.ui.stopRequested = [&] {
            int opened = 0;
            for (const auto& e : f.ui.events) opened += e.kind == RecordingUi::Event::WindowOpen;
            stopped = stopped || (c.stopInWindow && f.ui.openWindows > 0 && opened == c.stopInWindow);
            return stopped;
        };
        f.line.Device([&](const std::string& l) -> std::string {
            if (l == "format") return c.answersFormat ? "format OK\r\n" : "";
            dev.received.push_back(l);
            return l.find("S9") != std::string::npos ? "Complete\r\nreset\r\n" + J("RING 待機中・・・\r\n") : "";
        });
        const auto outcome = UpdateWithYes(f, Mot(MotLines(10)));
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(f.ui.Boxes(), c.boxes);
        EXPECT_EQ(f.ui.openWindows, 0);
    }
}

// Lines after the S9 record (an end-of-file mark, a trailer of an older
// tool) can never reach the device: the file is taken, they are counted,
// and neither checked nor sent.
TEST_F(FirmwareTest, LinesAfterTheS9RecordAreLeftOutAndCounted) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> sent;
        int leftOut;
    } cases[] = {
        {"empty lines only", {kS0, kS1, kS9, "", ""}, {kS0, kS1, kS9}, 0},
        {"a trailer and an end mark", {kS0, kS1, kS9, "", "\x1b]0;x\x07", "; trailer", std::string(500, 'S'), "\x1a"},
         {kS0, kS1, kS9}, 4},
        {"S9 in the middle", {kS0, kS9, kS1, kS9}, {kS0, kS9}, 2},
        {"a count record that agrees", {kS0, kS1, kS5Of1, kS9, "S5030009F3"}, {kS0, kS1, kS5Of1, kS9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice f(clock);
        f.line.Reply("ZEL Ovra Version 1.20\r\n");
        FirmwareDevice dev;
        dev.Install(f.line);
        const auto outcome = UpdateWithYes(f, Mot(c.lines));
        EXPECT_EQ(outcome, FirmwareUpdateOutcome::Updated);
        EXPECT_EQ(dev.received, c.sent);
        std::vector<std::string> boxes;
        if (c.leftOut) boxes.push_back(LinesLeftOutText(c.leftOut));
        boxes.push_back(J("更新が完了しました。"));
        EXPECT_EQ(f.ui.Boxes(), boxes);
    }
    EXPECT_EQ(LinesLeftOutText(4), J("更新ファイルの S9 レコードの後の4行は送信しません。"));
}

// After a failed, stopped or unplugged transfer the device may sit in its
// boot loader, which would take "format" for an S-record line: nothing more
// goes out, and no completion is claimed.
TEST_F(FirmwareTest, FailedTransferSendsNothingMoreAndClaimsNoCompletion) {
    struct Case {
        const char* name;
        bool markBytes;
        bool stop;
        bool unplug;
        const char* message;
    };
    const Case cases[] = {
        {"no byte at a mark", false, false, false, "更新ファイルの転送が中断しました。"},
        {"stopped", true, true, false, nullptr},
        {"unplugged", true, false, true, "更新ファイルの転送が中断しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice f(clock);
        ScriptedLine& fresh = f.line;
        CZelCom& freshCom = f.com;
        RecordingUi& u = f.ui;
        FirmwareDevice dev;
        dev.markBytes = c.markBytes;
        fresh.Reply("ZEL Ovra Version 1.20\r\n");
        dev.Install(fresh);
        fresh.After(60000, J("RING 待機中・・・\r\n")); // the user restarted the device
        if (c.stop)
            u.onPump = [&] {
                if (dev.received.size() == 5) freshCom.m_cancel = true;
            };
        if (c.unplug) fresh.UnplugAfterWrites(2 + 2 + 50); // "?", "update", "@", 50 lines
        u.files.push_back(Mot(MotLines(300)));
        u.answers.push_back(true); // yes to the update
        bool closed = false;
        const auto outcome = RunFirmwareUpdate(
            freshCom, u,
            [&](const std::string& p) {
                freshCom.m_firmupDlg = &view;
                return freshCom.UpdateFirmware(p);
            },
            [&] { closed = true; });
        EXPECT_EQ(outcome, FirmwareUpdateOutcome::TransferFailed);
        EXPECT_TRUE(closed);
        std::vector<std::string> boxes;
        if (c.message) boxes.push_back(J(c.message) + kTail);
        boxes.push_back(J("アプリケーションを一旦終了します。"));
        EXPECT_EQ(u.Boxes(), boxes);
        EXPECT_EQ(fresh.Written().find("format"), std::string::npos);
        EXPECT_EQ(u.openWindows, 0);
        // Nothing after the last S-record line that went out.
        ASSERT_FALSE(fresh.Writes().empty());
        EXPECT_EQ(fresh.Writes().back().rfind("S1", 0), 0u) << fresh.Writes().back();
    }
}

// A device that holds the line for a moment (busy, flow control) gets every
// line, in order, once it lets go; one that never lets go ends the transfer
// with its message, and no line after the held one ever goes out.
TEST_F(FirmwareTest, HeldLineIsWaitedForAndNeverSkipped) {
    const auto lines = MotLines(248);
    for (std::uint64_t hold : {std::uint64_t{800}, std::uint64_t{4000}, ScriptedLine::kForever}) {
        SCOPED_TRACE(hold);
        FreshDevice f(clock);
        ScriptedLine& fresh = f.line;
        CZelCom& freshCom = f.com;
        RecordingUi& u = f.ui;
        ASSERT_TRUE(freshCom.Open("COM1"));
        FirmwareDevice dev;
        dev.Install(fresh);
        fresh.HoldAfterWrites(2, hold); // "update", "@": then the line is held
        freshCom.m_firmupDlg = &view;
        const std::uint64_t start = clock.Now();
        const bool ok = freshCom.UpdateFirmware(Mot(lines));
        if (hold != ScriptedLine::kForever) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(dev.received, lines);
            EXPECT_TRUE(u.Boxes().empty());
            EXPECT_GE(clock.Now() - start, hold);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(dev.received.empty());
            EXPECT_EQ(fresh.heldWrites, 1);
            EXPECT_EQ(u.Boxes(), std::vector<std::string>{J("更新ファイルの転送が中断しました。") + kTail});
            EXPECT_GE(clock.Now() - start, static_cast<std::uint64_t>(CCom::kWriteWaitMs));
            EXPECT_LT(clock.Now() - start, static_cast<std::uint64_t>(CCom::kWriteWaitMs) + 1000);
        }
    }
}

TEST_F(FirmwareTest, CancelAtTheDialogOrTheQuestionSendsNoUpdate) {
    for (bool atDialog : {true, false}) {
        RecordingUi u;
        if (!atDialog) {
            u.files.push_back(Mot(MotLines(1)));
            u.answers.push_back(false);
            AnswerProbe();
        }
        int transfers = 0;
        EXPECT_EQ(RunFirmwareUpdate(com, u, [&](const std::string&) { return ++transfers, true; }, {}),
                  FirmwareUpdateOutcome::Cancelled);
        EXPECT_EQ(u.Boxes(), std::vector<std::string>{J("Ovraファーム更新をキャンセルしました。")});
        EXPECT_EQ(transfers, 0);
    }
    EXPECT_EQ(line.Written(), "?\r"); // only the discovery of the second run
}

} // namespace
