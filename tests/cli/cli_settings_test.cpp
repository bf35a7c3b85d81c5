// ovractl's settings commands against the simulated device.
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <utility>

#include "core/device/item_index.h"
#include "core/settings/item_table.h"
#include "tests/support/fixtures/cli_fixture.h"
#include "tests/support/helpers/item_tag.h"

namespace {

// A settings text file (UTF-8 after conversion) as its sections in order and
// its key lines per section.
struct IniFile {
    std::vector<std::string> sections;
    std::map<std::pair<std::string, std::string>, std::string> values;
    int keyLines = 0;
};

IniFile ParseIni(const std::string& utf8) {
    IniFile ini;
    for (const auto& line : Lines(utf8)) {
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            ini.sections.push_back(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || ini.sections.empty()) continue;
        ini.values[{ini.sections.back(), line.substr(0, eq)}] = line.substr(eq + 1);
        ++ini.keyLines;
    }
    return ini;
}

TEST_F(CliTest, SettingsDumpPrintsTheDeviceTable) {
    StartDevice();
    std::vector<std::string> table = Device().Table();
    table[kItemAttachmentName] = J("ファクス.tif"); // a CP932 value comes out in UTF-8
    table[57] = "";
    Device().SetTable(table);

    const CliResult r = Run({"settings", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 64u);
    for (int k = 0; k < kItemCount; ++k) EXPECT_EQ(lines[k], Tag(k) + "=" + U(table[k]));
    EXPECT_EQ(lines[38], "[38]=" + U(SimFactoryTable()[38]));
}

// A zero byte inside a chunk is dropped alone; the dump still reads whole.
TEST_F(CliTest, SettingsDumpReadsThroughZeroBytes) {
    SimConfig config = FastDevice();
    config.zeroBytes = true;
    StartDevice(config);
    const CliResult r = Run({"settings", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 64u);
    for (int k = 0; k < kItemCount; ++k) EXPECT_EQ(lines[k], Tag(k) + "=" + U(Device().Table()[k]));
}

TEST_F(CliTest, SettingsDumpOfABrokenTableFails) {
    SimConfig config = FastDevice();
    config.dumpBadIndexAt = 5;
    StartDevice(config);
    const CliResult r = Run({"settings", "dump"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Ovraから設定を読み出せませんでした。\n");
}

TEST_F(CliTest, SettingsReadSavesTheNamedItemsAndMergesIntoAFile) {
    StartDevice();
    const std::vector<std::string> table = Device().Table();
    const std::string path = m_work.File("ZelData.txt");
    WriteFileBytes(path, J("[メモ]\r\n担当=山田\r\n"));
    ::chmod(path.c_str(), 0600); // the user's alone (one others can read takes --force)

    const CliResult r = Run({"settings", "read", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");

    const std::string bytes = ReadFileBytes(path);
    const IniFile ini = ParseIni(U(bytes));
    const std::vector<std::string> expectedSections = {
        "メモ",         "接続設定",         "メール設定", "お知らせメール設定", "お知らせ電話設定", "障害通知電話設定",
        "その他の設定", "FAXメール転送設定"};
    EXPECT_EQ(ini.sections, expectedSections);
    EXPECT_EQ(ini.keyLines, 44 + 1);
    EXPECT_EQ((ini.values.at({"メモ", "担当"})), "山田");
    for (int k = 0; k < kItemCount; ++k) {
        if (!settings::IsNamedItem(k)) continue;
        const auto& name = settings::ItemNameOf(k);
        EXPECT_EQ(ini.values.at({U(name.section), U(name.key)}), U(table[k])) << k;
    }
    // The serial number never goes into a file.
    EXPECT_EQ(bytes.find(table[kItemSerialNumber]), std::string::npos);
}

TEST_F(CliTest, SettingsReadMergesIntoAHandWrittenLayout) {
    StartDevice();
    std::vector<std::string> table = Device().Table();
    const int other[] = {14, 15, 16, 36, 48, 49}; // the slots of その他の設定 in slot order
    for (int k : other) table[k] = "v" + std::to_string(k);
    Device().SetTable(table);
    // A spaced section line, a ';' key, a bare key and a last line without end.
    const std::string path = m_work.File("mine.txt");
    WriteFileBytes(path, J("[メモ]\r\n担当=山田\r\n[ その他の設定 ]\r\n;着信ベル回数=9\r\n着信ベル回数\r\n独自=1"));
    ::chmod(path.c_str(), 0600);

    const CliResult r = Run({"settings", "read", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The bare key takes its value in place, the new keys follow the last
    // key line, the missing sections follow directly: no blank line, no
    // second その他の設定.
    const std::string bytes = ReadFileBytes(path);
    const std::string merged =
        J("[メモ]\r\n担当=山田\r\n[ その他の設定 ]\r\n;着信ベル回数=9\r\n着信ベル回数=v15\r\n独自=1\r\n"
          "モニタスピーカーON/OFF=v14\r\n回線種別=v16\r\nFAX-ID=v36\r\nFAX-ID種別=v48\r\n"
          "FAX-IDフリー=v49\r\n[接続設定]\r\n");
    EXPECT_EQ(U(bytes.substr(0, merged.size())), U(merged));
    EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find(J("その他の設定"), bytes.find(J("その他の設定")) + 1), std::string::npos);
    EXPECT_EQ(ParseIni(U(bytes)).keyLines, 44 + 3); // and 担当, ;着信ベル回数, 独自
}

TEST_F(CliTest, SettingsWriteReadsASpacedSectionLine) {
    StartDevice();
    const std::string path = m_work.File("ring.txt");
    WriteFileBytes(path, J("[ その他の設定 ]\r\n着信ベル回数=3\r\n"));
    const CliResult r = Run({"settings", "write", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Device().Table()[15], "3");
}

TEST_F(CliTest, SettingsWriteSendsTheFileAndKeepsTheUnnamedSlots) {
    StartDevice();
    std::vector<std::string> table = Device().Table();
    table[kItemSerialNumber] = "SN-0042";
    table[55] = "device-own";
    Device().SetTable(table);

    // Two keys; every other named item takes its default.
    const std::string path = m_work.File("ring.txt");
    WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=3\r\n[接続設定]\r\nプロバイダ名=\"テスト ネット\"\r\n"));

    const CliResult r = Run({"settings", "write", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");

    std::vector<std::string> expected = {"wrsetup"};
    for (int k = 0; k < kItemCount; ++k) {
        std::string value = settings::IsNamedItem(k) ? settings::ItemNameOf(k).defaultValue : table[k];
        if (k == 15) value = "3";
        if (k == 37) value = J("テスト ネット");
        expected.push_back(Tag(k) + "=" + value);
    }
    std::vector<std::string> sent = ReceivedFrom("wrsetup");
    ASSERT_GE(sent.size(), expected.size());
    sent.resize(expected.size());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Device().Table()[38], "SN-0042");
    EXPECT_EQ(Device().Table()[15], "3");
}

// A device that stores quickly sends its "OK" right behind the last "YES".
TEST_F(CliTest, SettingsWriteTakesAnOkRightBehindTheLastYes) {
    SimConfig config = FastDevice();
    config.okRightAfterYes = true;
    StartDevice(config);
    const std::string path = m_work.File("ring.txt");
    WriteFileBytes(path, J("[その他の設定]\r\n着信ベル回数=4\r\n"));
    const CliResult r = Run({"settings", "write", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Device().Table()[15], "4");
}

TEST_F(CliTest, SettingsWriteRefusedByTheDeviceFails) {
    SimConfig config = FastDevice();
    config.noYesFrom = 10;
    StartDevice(config);
    const std::string path = m_work.File("empty.txt");
    WriteFileBytes(path, "");
    const CliResult r = Run({"settings", "write", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Ovraへの設定の書き込みに失敗しました。\n");
    // Items 0 to 10 went out; the answer "NG" to item 10 ended the write.
    const std::vector<std::string> sent = ReceivedFrom("wrsetup");
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent.back().substr(0, 5), Tag(10) + "=");
}

TEST_F(CliTest, SettingsWriteOfAMissingFileSendsNothing) {
    StartDevice();
    const CliResult r = Run({"settings", "write", m_work.File("no-such.txt")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no-such.txt"), std::string::npos);
    EXPECT_TRUE(m_sim->Received().empty());
}

} // namespace
