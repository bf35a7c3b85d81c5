// Bulk and single-item settings transfer.
#include <cstdio>
#include <vector>

#include "tests/core/device/device_test.h"
#include "tests/support/helpers/item_tag.h"

namespace {

// For the 64 item numbers, k % 100 is k itself, so each line carries its own index as the tag.
std::string ItemLine(int k, const std::string& value) { return Tag(k % 100) + "=" + value; }

// The device's answer to "rdsetup": 64 item lines and the closing line.
std::string Dump(const std::vector<std::string>& values, const std::string& closing = "OK") {
    std::string dump;
    // Items come in index order, each ending in CR LF, with the closing line last.
    for (int k = 0; k < kItemCount; ++k) dump += ItemLine(k, values[k]) + "\r\n";
    return dump + closing + "\r\n";
}

std::vector<std::string> NumberedValues(const std::string& prefix = "v") {
    std::vector<std::string> values;
    for (int k = 0; k < kItemCount; ++k) values.push_back(prefix + std::to_string(k));
    return values;
}

// Reaches into the device object's value table directly, to preset it and to check it.
class SettingsTransferTest : public DeviceTest {
protected:
    void FillValues(const std::string& text) {
        for (auto& v : com.m_values) v = text;
    }
    // Compares the half-open range [from, to) with expected.
    bool ValuesAre(int from, int to, const std::vector<std::string>& expected) {
        for (int k = from; k < to; ++k)
            if (com.m_values[k] != expected[k]) return false;
        return true;
    }
};

TEST_F(SettingsTransferTest, BulkReadStoresEveryValueByteForByte) {
    auto values = NumberedValues();
    values[3] = "";                 // a line ending right after its "="
    values[23] = "pa=ss==word";     // only the tag's "=" separates
    values[40] = J("転送先 ＠ 例"); // CP932 bytes travel unchanged
    // Bytes already on the line before "rdsetup" is sent must not end up in any value.
    line.At(clock.Now(), std::string("junk before the command"));
    line.Reply(Dump(values), 20, {37, 3}); // in odd chunks: some LFs start the next chunk
    ASSERT_TRUE(com.ReadAllSettings());
    EXPECT_EQ(line.Written(), "rdsetup\r");
    EXPECT_TRUE(ValuesAre(0, 64, values));
    EXPECT_TRUE(com.m_bValuesRead);
    bool strayLineFeed = false;
    // Confirms that the chunking really left an LF at the start of some stored raw line, which the
    // value parsing had to ignore.
    for (int k = 0; k < kItemCount; ++k) strayLineFeed |= !com.m_lines[k].empty() && com.m_lines[k][0] == '\n';
    EXPECT_TRUE(strayLineFeed);
    EXPECT_EQ(ui.ProgressTexts(), std::vector<std::string>{J("rdsetupを送信。")});
}

TEST_F(SettingsTransferTest, BulkReadFailuresKeepEarlierValuesAndStopAtTheBadLine) {
    const auto values = NumberedValues();
    auto misnumbered = Dump(values);
    misnumbered.replace(misnumbered.find("[05]"), 4, "[06]");
    auto noEquals = Dump(values);
    noEquals.replace(noEquals.find("[07]="), 5, "[07]:");
    auto emptyLine = Dump(values);
    // Removing "[09]=v9" leaves just its CR LF, an empty tenth line.
    emptyLine.replace(emptyLine.find("[09]=v9"), 7, "");
    // A tag that only starts like the index (atoi would read "[0x]" as 0).
    auto garbledTag = Dump(values);
    garbledTag.replace(garbledTag.find("[03]"), 4, "[3x]");
    auto blankInTag = Dump(values);
    blankInTag.replace(blankInTag.find("[04]"), 4, "[ 4]");
    auto firstTag = Dump(values);
    firstTag.replace(firstTag.find("[00]"), 4, "[0x]");

    struct Case {
        const char* name;
        std::string dump;
        int updated; // items 0..updated-1 hold the new values
        std::string progress;
    } cases[] = {
        {"index mismatch", misnumbered, 5, J("一括読み出しのインデックスが不一致。")},
        {"no equals sign", noEquals, 7, J("一括読み出しの=が見つからず。")},
        {"empty line", emptyLine, 9, J("一括読み出しのデータが空。")},
        {"index that is not two digits", garbledTag, 3, J("一括読み出しのインデックスが不一致。")},
        {"index with a blank", blankInTag, 4, J("一括読み出しのインデックスが不一致。")},
        {"first index not two digits", firstTag, 0, J("一括読み出しのインデックスが不一致。")},
        {"closing line without OK", Dump(values, "NG"), 0, J("一括読み出しにて応答 OK が返らず。")},
        {"silence after 64 lines", Dump(values).substr(0, Dump(values).rfind("OK")), 0,
         J("一括読み出しにて応答がタイムアウト。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.events.clear();
        FillValues("old");
        line.Reply(c.dump);
        EXPECT_FALSE(com.ReadAllSettings());
        EXPECT_TRUE(ValuesAre(0, c.updated, values));
        for (int k = c.updated; k < kItemCount; ++k) EXPECT_EQ(com.m_values[k], "old") << k;
        EXPECT_EQ(ui.ProgressTexts().back(), c.progress);
        EXPECT_TRUE(com.IsOpen());
        EXPECT_FALSE(com.m_bValuesRead);
    }
}

// 200 bytes of the dump arrive, then nothing. The read gives up after eleven 200 ms polls with no
// data, 2200 ms in all.
TEST_F(SettingsTransferTest, BulkReadSilenceFailsAfterElevenEmptyPolls) {
    line.Reply(Dump(NumberedValues()).substr(0, 200));
    const auto start = clock.Now();
    EXPECT_FALSE(com.ReadAllSettings());
    EXPECT_EQ(Since(start), 11u * 200u);
}

// The line goes away 30 ms in. The read fails at that moment, both ends are closed, and the
// failure is told with the timeout text.
TEST_F(SettingsTransferTest, UnplugDuringTheBulkReadEndsItAtOnce) {
    line.Reply(Dump(NumberedValues()).substr(0, 500));
    line.UnplugAt(clock.Now() + 30);
    EXPECT_FALSE(com.ReadAllSettings());
    EXPECT_FALSE(com.IsOpen());
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(clock.Now(), 30u);
    EXPECT_EQ(ui.ProgressTexts().back(), J("一括読み出しにて応答がタイムアウト。"));
}

// A device that takes the bulk write: "YES" for every item line, "OK" at the
// end, once it has stored the table (`storeMs` after the last "YES"; 0: in
// the same piece right behind it).
void AcceptBulkWrite(ScriptedLine& line, int refuseItem = -1, unsigned storeMs = 2000) {
    // Answers each written line, seen here without its CR. "wrsetup" gets nothing, anything not
    // starting with a tag gets "ERROR", the refused item gets "NO", and everything else gets
    // "YES". The closing "OK" is either queued storeMs later or sent in the same piece after the
    // last item's "YES". line is captured by reference, so the handler must not outlive it.
    line.Device(
        [&line, refuseItem, storeMs](const std::string& written) -> std::string {
            if (written == "wrsetup") return {};
            int k = -1;
            if (std::sscanf(written.c_str(), "[%d]=", &k) != 1) return "ERROR\r\n";
            if (k == refuseItem) return "NO\r\n";
            if (k == kItemCount - 1 && storeMs == 0) return "YES\r\nOK\r\n";
            if (k == kItemCount - 1) line.After(storeMs, "OK\r\n");
            return "YES\r\n";
        },
        5);
}

// The closing "OK" may already be queued when the last "YES" has been read:
// nothing between the two may discard it.
TEST_F(SettingsTransferTest, BulkWriteKeepsAnOkRightBehindTheLastYes) {
    // 65 writes: "wrsetup" and the 64 item lines.
    for (auto& v : com.m_values) v = "1";
    AcceptBulkWrite(line, -1, 0);
    EXPECT_TRUE(com.WriteAllSettings());
    EXPECT_EQ(line.Writes().size(), 65u);
}

TEST_F(SettingsTransferTest, BulkWriteSendsEveryItemLineAndWaitsForOk) {
    const auto values = NumberedValues("w");
    for (int k = 0; k < kItemCount; ++k) com.m_values[k] = values[k];
    // Item 10 is the twelfth write, and this value makes it fill the largest write exactly.
    com.m_values[10] = Repeat('x', CZelCom::kMaxBulkValue); // the longest that fits
    AcceptBulkWrite(line);
    ASSERT_TRUE(com.WriteAllSettings());

    const auto& writes = line.Writes();
    ASSERT_EQ(writes.size(), 65u);
    EXPECT_EQ(writes[0], "wrsetup\r");
    EXPECT_EQ(writes[1], "[00]=w0\r");
    EXPECT_EQ(writes[11].size(), CCom::kMaxWrite);
    // The passwords go out like any other item...
    EXPECT_EQ(writes[3], "[02]=w2\r");
    EXPECT_EQ(writes[24], "[23]=w23\r");
    EXPECT_EQ(writes[35], "[34]=w34\r");

    // ...but no progress text shows them: the connection, SMTP and POP passwords.
    const auto progress = ui.ProgressTexts();
    // 64 items minus the three passwords leave 61 item texts.
    ASSERT_EQ(progress.size(), 62u); // "wrsetup" and 61 items
    EXPECT_EQ(progress[0], J("wrsetupを送信。"));
    EXPECT_EQ(progress[1], J("アイテム[00]=w0を書き込み"));
    for (const auto& text : progress)
        for (const char* password : {"=w2を", "w23", "w34"}) EXPECT_EQ(text.find(J(password)), std::string::npos);
}

// Item 10 is answered NO. No later item is sent, the last progress text names the missing YES, and
// the port stays open.
TEST_F(SettingsTransferTest, BulkWriteStopsAtTheFirstLineWithoutYes) {
    for (auto& v : com.m_values) v = "1";
    AcceptBulkWrite(line, 10);
    EXPECT_FALSE(com.WriteAllSettings());
    ASSERT_EQ(line.Writes().size(), 12u); // "wrsetup" and items 0..10
    EXPECT_EQ(line.Writes().back(), "[10]=1\r");
    EXPECT_EQ(ui.ProgressTexts().back(), J("一括書き込みにて応答YESが返らず。"));
    EXPECT_TRUE(com.IsOpen());
}

TEST_F(SettingsTransferTest, BulkWriteWithoutTheFinalOk) {
    // Every item line gets "YES" but nothing follows the last one, so the failure is the timeout
    // of the closing OK.
    line.Device([](const std::string& w) { return w == "wrsetup" ? std::string() : std::string("YES\r\n"); });
    EXPECT_FALSE(com.WriteAllSettings());
    EXPECT_EQ(ui.ProgressTexts().back(), J("一括書き込み終了にて応答(OK)がタイムアウト。"));
}

// FindUnsendableValue returns the bad item's index (-1 when all are fine), and the check runs
// before "wrsetup". So nothing is written and no UI event is recorded.
TEST_F(SettingsTransferTest, UnsendableValuesStopTheBulkWriteBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        int item;
        std::string value;
    } cases[] = {
        {"295 bytes", 12, Repeat('x', 295)},
        {"carriage return", 40, "a\rb"},
        {"line feed", 0, "a\nb"},
        {"zero byte", 63, std::string("a\0b", 3)},
    };
    AcceptBulkWrite(line);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillValues("ok");
        com.m_values[c.item] = c.value;
        EXPECT_EQ(com.FindUnsendableValue(), c.item);
        EXPECT_FALSE(com.WriteAllSettings());
        EXPECT_TRUE(line.Writes().empty());
        EXPECT_TRUE(ui.events.empty());
    }
    FillValues("ok");
    EXPECT_EQ(com.FindUnsendableValue(), -1);
}

// What may go on the line: the one rule the bulk write, the apply's
// message and the CSV file's check all ask.
TEST(BulkValueRule, LineEndsAndOverlongValuesStayOffTheLine) {
    using Fault = CZelCom::BulkValueFault;
    // A line end (CR, LF or a zero byte) is reported ahead of length, and double-byte text passes
    // as plain bytes.
    struct Case {
        const char* name;
        std::string value;
        Fault fault;
    } cases[] = {
        {"empty", "", Fault::None},
        {"the longest that fits", Repeat('x', CZelCom::kMaxBulkValue), Fault::None},
        {"double-byte text", "\x82\xA0\x5C", Fault::None},
        {"one byte more", Repeat('x', CZelCom::kMaxBulkValue + 1), Fault::TooLong},
        {"carriage return", "a\rb", Fault::LineEnd},
        {"line feed", "a\nb", Fault::LineEnd},
        {"zero byte", std::string("a\0b", 3), Fault::LineEnd},
        {"too long with a line end: the line end is told", Repeat('x', 400) + "\n", Fault::LineEnd},
    };
    for (const auto& c : cases) EXPECT_EQ(CZelCom::CheckBulkValue(c.value), c.fault) << c.name;
}

// A closed port fails both transfers without waiting, so the clock stays at 0.
TEST_F(SettingsTransferTest, BulkWriteOnAClosedPortFailsAtOnce) {
    com.Close();
    EXPECT_FALSE(com.WriteAllSettings());
    EXPECT_FALSE(com.ReadAllSettings());
    EXPECT_EQ(clock.Now(), 0u);
}

// "[38]?" is sent. The value is whatever follows the "=" right after the "[38]" tag, even with
// text before the tag, and "ERROR" is an ordinary value. Another tag, a missing "=", an empty line
// or silence give no value.
TEST_F(SettingsTransferTest, ReadItem) {
    struct Case {
        const char* name;
        std::string reply;
        std::optional<std::string> value;
    } cases[] = {
        {"value", "[38]=SN-0001\r\n", "SN-0001"},   {"value with =", "echo [38]=A=B\r\n", "A=B"},
        {"empty value", "[38]=\r\n", ""},           {"the value ERROR", "[38]=ERROR\r\n", "ERROR"},
        {"other tag", "[37]=SN\r\n", std::nullopt}, {"tag without =", "[38]\r\n", std::nullopt},
        {"empty line", "\r\n", std::nullopt},       {"silence", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line.ClearWritten();
        line.Reply(c.reply);
        EXPECT_EQ(com.ReadItem(kItemSerialNumber), c.value);
        EXPECT_EQ(line.Written(), "[38]?\r");
    }
    EXPECT_EQ(ui.ProgressTexts().front(), J("アイテム[38]を読み出し中・・・"));
}

// WriteItem sends the same item line each time and is true only for an "OK" reply. FinalizeWrite
// sends "write" and is true for "write OK", and only then adds the completion progress text.
TEST_F(SettingsTransferTest, WriteItemAndFinalizeWrite) {
    line.Reply("OK\r\n");
    EXPECT_TRUE(com.WriteItem(38, "SN-0002"));
    line.Reply("NG\r\n");
    EXPECT_FALSE(com.WriteItem(38, "SN-0002"));
    line.Reply("");
    EXPECT_FALSE(com.WriteItem(38, "SN-0002"));
    EXPECT_EQ(line.Writes(), std::vector<std::string>(3, "[38]=SN-0002\r"));

    struct Case {
        std::string reply;
        bool ok;
    } cases[] = {{"write OK\r\n", true}, {"NG\r\n", false}, {"", false}};
    for (const auto& c : cases) {
        ui.events.clear();
        line.Reply(c.reply);
        EXPECT_EQ(com.FinalizeWrite(), c.ok) << c.reply;
        auto expected = std::vector<std::string>{J("書込ファイナライズ中・・・")};
        if (c.ok) expected.push_back(J("書込ファイナライズ  完了"));
        EXPECT_EQ(ui.ProgressTexts(), expected);
    }
    EXPECT_EQ(line.Writes().back(), "write\r");
}

} // namespace
