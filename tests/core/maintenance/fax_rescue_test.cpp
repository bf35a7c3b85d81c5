// Received fax rescue: the proposed name, the length line and the image.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <vector>

#include "tests/core/maintenance/fax_rescue_fixture.h"

namespace {

TEST(ProposedFaxName, TakesTheSixthFieldAndTheStamp) {
    struct Case {
        std::string line;
        std::string name;
    } cases[] = {
        {"1,2,3,4,5,0312345678,(240131235959.tif)\r\n", "ovra_0312345678_20240131_235959.tiff"},
        {"1,2,3,4,5,0312345678,(24013123.tif)\r\n", "ovra_0312345678_20240131_23.tiff"},
        {"1,2,3,4\r\n", "ovra__20_.tiff"},                                         // fewer than five commas
        {"1,2,(240131235959.tif),4\r\n", "ovra__20_.tiff"},                        // stamp before the fifth comma
        {"1,2,3,4,5,(240131235959.tif)\r\n", "ovra__20240131_235959.tiff"},        // exactly five commas
        {"1,2,3,4,5,0312345678,240131235959.tif\r\n", "ovra_0312345678_20_.tiff"}, // no "("
        {"1,2,3,4,5,0312345678,(240131235959\r\n", "ovra_0312345678_20_.tiff"},    // no "." after it
        {"", "ovra__20_.tiff"},                                                    // no line at all
        // Device text never leads the save elsewhere nor puts control characters in the name.
        {"1,2,3,4,5,../../.bashrc,(2401/1\t35959.tif)\r\n", "ovra_.._.._.bashrc_202401_1__35959.tiff"},
        {"1,2,3,4,5,03\r12\x7f,(240131\n35959.tif)\r\n", "ovra_03_12__20240131__35959.tiff"},
        {"1,2,3,4,5,\x83\x5c,(240131235959.tif)\r\n", "ovra_\x83\x5c_20240131_235959.tiff"}, // a kana stays whole
        // Nor on Windows, where '\\' is a folder, ':' a stream and *?"<>| no name at all.
        {"1,2,3,4,5,..\\..\\x,(2401\\1235959.tif)\r\n", "ovra_.._.._x_202401_1_235959.tiff"},
        {"1,2,3,4,5,C:a*b?\"<>|,(240131235959.tif)\r\n", "ovra_C_a_b______20240131_235959.tiff"},
        {"1,2,3,4,5,\\\x83\x5c\\,(240131235959.tif)\r\n", "ovra__\x83\x5c__20240131_235959.tiff"},
        {"1,2,3,4,5,\x83,(240131235959.tif)\r\n", "ovra_\x83_20240131_235959.tiff"}, // a lead byte before ','
    };
    for (const auto& c : cases) EXPECT_EQ(ProposedFaxName(c.line), c.name) << c.line;
}

TEST(ParseFileLength, OnlyAWholeNumberIsALength) {
    struct Case {
        std::string field;
        std::optional<long> value;
    } cases[] = {
        {"3000", 3000},
        {"0", 0},
        {"0001852", 1852},
        {"268435456", kMaxFaxImageBytes},
        {"268435457", std::nullopt}, // more than any image
        {"99999999999999999999", std::nullopt},
        {std::string("1\0852", 5), std::nullopt}, // a zero byte is not the end of the number
        {"NG", std::nullopt},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"+1024", std::nullopt},
        {"  1024", std::nullopt},
        {"1024 ", std::nullopt},
        {"1024 bytes", std::nullopt},
        {"size 12", std::nullopt},
        {"\t42", std::nullopt},
        {"1,852", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFileLength(c.field), c.value) << c.field;
}

TEST_F(FaxRescueTest, ImageGoesToTheFileInBlocks) {
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(c.name);
        ui.events.clear();
        const auto result = Rescue(c.Reply());
        EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Rescued);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.expected, c.length);
        EXPECT_EQ(result.bytesWritten, static_cast<long long>(c.sent));
        EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), Image(c.sent));
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{kSuccess});
        EXPECT_LT(FirstEvent(ui, RecordingUi::Event::WindowClose), FirstEvent(ui, RecordingUi::Event::Message));
        EXPECT_EQ(line.Writes().back(), "fileread\r");
        com.Close();
    }
}

TEST_F(FaxRescueTest, NoFaxStoredWritesNoFile) {
    for (const std::string reply : {"file none\r\n", ""}) {
        ui.events.clear();
        const auto result = Rescue(reply);
        EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::NoData);
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("有効なFAXデータがありません")});
        EXPECT_FALSE(std::filesystem::exists(Path("fax.tiff")));
        // Told while the communication window is still up.
        EXPECT_LT(FirstEvent(ui, RecordingUi::Event::Message), FirstEvent(ui, RecordingUi::Event::WindowClose));
        com.Close();
    }
}

TEST_F(FaxRescueTest, ShortImageIsKeptButNotReportedAsSuccess) {
    WriteFileBytes(Path("fax.tiff"), "an older fax");
    // The user's alone (one others can read is told about as well).
    std::filesystem::permissions(Path("fax.tiff"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto result = Rescue("3000\r\n" + Image(2000));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Incomplete);
    EXPECT_FALSE(result.complete);
    // What came takes the chosen name all the same, as the message says.
    EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), Image(2000));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary file left
    EXPECT_EQ(ui.Boxes(),
              std::vector<std::string>{
                  J("受信データが途中で途切れたため、救出が完了しませんでした。(受信 2000 バイト／全体 3000 バイト)\r\n"
                    "受信できた分を指定のフォルダに保存しましたが、ファイルが壊れている可能性があります。")});
}

// A length line that is not a whole number is no length at all: nothing is
// saved, an older file stays as it was, and the user is told.
TEST_F(FaxRescueTest, LengthLineThatIsNotAWholeNumberSavesNothing) {
    const std::string lines[] = {
        "-5\r\n", "NG\r\n", "OK\r\n", std::string("1\0852\r\n", 7), "1852 bytes\r\n", "\r\n",
        std::string(300, '1'), // no CR LF within the 257 bytes of a line
    };
    for (const std::string& first : lines) {
        SCOPED_TRACE(first);
        ui.events.clear();
        WriteFileBytes(Path("fax.tiff"), "an older fax");
        const auto result = Rescue(first + Image(1852));
        EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::BadLength);
        EXPECT_EQ(result.bytesWritten, 0);
        EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), "an older fax");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
        EXPECT_EQ(ui.Boxes(),
                  std::vector<std::string>{J("Ovraから受け取ったデータ長が正しくないため、救出できませんでした。")});
        com.Close();
    }
}

// More bytes than announced within the wait (a byte doubled on the line, or
// a stray one): a corrupt transfer, kept only as an incomplete image, as a
// short one is.
TEST_F(FaxRescueTest, LongerImageThanAnnouncedIsACorruptTransfer) {
    struct Case {
        const char* name;
        long length;
        std::size_t sent;
        unsigned laterMs; // 0: all at once; else one more byte this long after the image
        long long written;
    } cases[] = {
        {"one byte doubled", 1852, 1853, 0, 1853},
        {"a few bytes past a full block", 1024, 1030, 0, 1030},
        {"a stray byte within the second of silence", 3000, 3000, 900, 3001},
        {"far more: written up to the block that passes the length", 100, 5000, 0, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.events.clear();
        OpenPort();
        line.Reply(std::to_string(c.length) + "\r\n" + Image(c.sent));
        std::string sent = Image(c.sent);
        if (c.laterMs) {
            line.After(c.laterMs + 1, "x"); // after the write, which comes first
            sent += "x";
        }
        const auto result = RescueFaxTo(com, ui, Path("fax.tiff"));
        EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Incomplete);
        EXPECT_FALSE(result.complete);
        EXPECT_TRUE(result.overlong);
        EXPECT_EQ(result.bytesWritten, c.written);
        EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), sent.substr(0, static_cast<std::size_t>(c.written)));
        char text[300];
        std::snprintf(text, sizeof text,
                      "受信データが通知された長さを超えたため、救出が完了しませんでした。(受信 %lld バイト／全体 %ld "
                      "バイト)\r\n受信できた分を指定のフォルダに保存しましたが、ファイルが壊れている可能性があります。",
                      c.written, c.length);
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J(text)});
        com.Close();
    }
}

// A device that streams on without end is cut off, and the image is not
// called good however many bytes came.
TEST_F(FaxRescueTest, ImageThatNeverEndsIsCutOff) {
    OpenPort();
    line.Reply("2000\r\n" + Image(1000));
    for (std::uint64_t t = 500; t < 200000; t += 500) line.At(t, "y");
    const auto result = RescueFaxTo(com, ui, Path("fax.tiff"));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Incomplete);
    // One minute, and a millisecond for every two bytes announced.
    EXPECT_LE(clock.Now(), 61000u);
    EXPECT_GE(clock.Now(), 60000u);
    EXPECT_EQ(ReadFileBytes(Path("fax.tiff")).size(), static_cast<std::size_t>(result.bytesWritten));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].rfind(J("受信データが終わらないため、救出が完了しませんでした。"), 0), 0u);
}

// Ctrl-C (or SIGTERM) while the image comes: no file is kept and no
// temporary file is left; the user is not told of a failure they asked for.
TEST_F(FaxRescueTest, StopRequestEndsTheRescueWithoutAFile) {
    OpenPort();
    line.Reply("50000\r\n" + Image(2000));
    for (std::uint64_t t = 100; t < 60000; t += 100) line.At(t, "z");
    ui.stopRequested = [this] { return clock.Now() >= 1500; };
    const auto result = RescueFaxTo(com, ui, Path("fax.tiff"));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Stopped);
    EXPECT_LE(clock.Now(), 1500u + CCom::kStopCheckMs);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(ui.openWindows, 0);
}

// The window over the image counts its bytes against the announced length,
// and its close box stops the rescue.
TEST_F(FaxRescueTest, WindowShowsTheShareOfTheImageReceived) {
    const struct {
        long long received;
        long expected;
        const char* text;
    } cases[] = {
        {512, 2048, "受信 512 バイト／全体 2048 バイト (25%)"},
        {2048, 2048, "受信 2048 バイト／全体 2048 バイト (100%)"},
        {3000, 2048, "受信 3000 バイト／全体 2048 バイト (100%)"}, // an overlong image stops at 100
        {0, 0, "受信 0 バイト／全体 0 バイト (100%)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageProgressText(c.received, c.expected), J(c.text)) << c.text;

    OpenPort();
    line.Reply("3072\r\n");
    line.After(50, Image(3072), {1024, 300});
    const auto result = RescueFaxTo(com, ui, Path("fax.tiff"));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Rescued);
    EXPECT_TRUE(ui.stopOffered);
    EXPECT_EQ(ui.windowProgress, (std::vector<std::string>{J("受信 1024 バイト／全体 3072 バイト (33%)"),
                                                          J("受信 2048 バイト／全体 3072 バイト (66%)"),
                                                          J("受信 3072 バイト／全体 3072 バイト (100%)")}));
}

TEST_F(FaxRescueTest, DeviceGoneMidImageKeepsWhatWasWritten) {
    OpenPort();
    line.Reply("5000\r\n" + Image(2500));
    line.UnplugAt(400);
    const auto result = RescueFaxTo(com, ui, Path("fax.tiff"));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Incomplete);
    EXPECT_GE(result.bytesWritten, 2048);
    EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), Image(2500).substr(0, static_cast<std::size_t>(result.bytesWritten)));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].rfind(J("Ovraとの通信が途中で切れたため、救出が完了しませんでした。"), 0), 0u);
}

TEST_F(FaxRescueTest, MenuCommandProposesTheNameFromTheHistoryAndAsksForTheImageAfterTheDialog) {
    AnswerProbe();
    line.Reply("1,2,3,4,5,0312345678,(240131235959.tif)\r\n2,2,3,4,5,0399999999,(240130101010.tif)\r\n");
    line.Reply("1500\r\n" + Image(1500));
    ui.files.push_back(Path("chosen.tiff"));
    const auto result = RunFaxRescue(com, ui);
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Rescued);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const FileDialogSpec& spec = ui.fileDialogs[0];
    EXPECT_EQ(spec.proposedName, "ovra_0312345678_20240131_235959.tiff");
    EXPECT_EQ(spec.title, J("受信データの格納ファイルを指定。"));
    EXPECT_EQ(spec.filter, J("TIFFファイル(*.tiff)|*.tiff|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(spec.defaultExtension, "tif");
    EXPECT_EQ(spec.startFolder, FileDialogSpec::StartFolder::Desktop);
    EXPECT_EQ(line.Writes(), (std::vector<std::string>{"?\r", "his\r", "fileread\r"}));
    EXPECT_EQ(ReadFileBytes(Path("chosen.tiff")), Image(1500));

    // Cancelled at the dialog: only the history was asked for.
    RecordingUi u;
    line.ClearWritten();
    AnswerProbe();
    EXPECT_EQ(RunFaxRescue(com, u).outcome, FaxRescueResult::Outcome::Cancelled);
    EXPECT_EQ(u.fileDialogs.at(0).proposedName, "ovra__20_.tiff"); // silence after "his"
    EXPECT_EQ(line.Writes(), (std::vector<std::string>{"?\r", "his\r"}));
    EXPECT_TRUE(u.Boxes().empty());
}

TEST_F(FaxRescueTest, DeviceGoneDuringTheHistoryEndsBeforeTheDialog) {
    AnswerProbe();
    line.Reply("1,2,3,");
    line.UnplugAfterWrites(2); // "?" and "his"
    EXPECT_EQ(RunFaxRescue(com, ui).outcome, FaxRescueResult::Outcome::NoDevice);
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{J("Ovraが接続されていません。")});
}

// Two runs into one folder within a second: the file the other run saved
// while this one was receiving stays; this one says it could not save.
// (A file that was there when it was chosen is replaced, as asked.)
TEST_F(FaxRescueTest, AFileThatAppearsWhileTheImageComesInIsNotReplaced) {
    OpenPort();
    const std::string path = Path("fax.tiff");
    line.Device([&](const std::string& l) {
        if (l == "fileread") WriteFileBytes(path, "the other run's fax");
        return l == "fileread" ? "3000\r\n" + Image(3000) : std::string();
    });
    const auto result = RescueFaxTo(com, ui, path);
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::FileError);
    EXPECT_EQ(ReadFileBytes(path), "the other run's fax");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary file left
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].rfind(J("受信データが保存できません\r\n"), 0), 0u);
}

} // namespace
