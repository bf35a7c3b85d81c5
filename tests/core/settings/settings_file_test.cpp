/*
 * Tests the settings-file commands: saving the device's table to a CP932 file laid out by section
 * and key, merging into a file that already exists, loading a file into the store, sending a file
 * to the device, and the by-path read and write used by the command-line tool. Every test uses the
 * FileOps fixture, a fake device whose table holds awkward values, and a scratch folder. The fake
 * UI takes queued file names in place of dialogs and records each message box. Files are compared
 * byte for byte, so both the encoding and the CR LF line ends matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/settings_store.h"
#include "tests/core/settings/settings_file_fixture.h"

namespace {

// The exact file a save writes for the fixture's device. The fake fills slot k with "dev" plus k,
// so each value shows its slot. The blanks of " pass " stay inside quotes, while the empty
// attachment name and the sender name with its inner space go unquoted. Unnamed slots such as 8,
// 17 and 38 never appear. The text is UTF-8 with "\n" and goes through Cp932File before any
// comparison.
const char kFreshFile[] = R"([接続設定]
アクセスポイント電話番号=dev0
接続アカウント名=dev1
接続パスワード=dev2
DNS1=dev18
DNS2=dev19
SMTP=dev20
SMTP認証有り=dev21
SMTP認証ID=dev22
SMTP認証Pass=" pass "
SMTPポート番号=dev30
POPサーバー=dev31
POPポート番号=dev32
POP認証ID=dev33
POP認証Pass=dev34
プロバイダ名=dev37
[メール設定]
送信元メールアドレス=dev3
送信先メールアドレス1=dev4
添付ファイル名=
送信元名前=山田 太郎
送信先メールアドレス2=dev29
送信先メールアドレス1サブ=dev46
[お知らせメール設定]
定期報告メールON/OFF=dev6
定期報告先メールアドレス=dev7
お知らせ時刻(時)=dev27
お知らせ時刻(分)=dev28
月曜指定=dev39
火曜指定=dev40
水曜指定=dev41
木曜指定=dev42
金曜指定=dev43
土曜指定=dev44
日曜指定=dev45
[お知らせ電話設定]
お知らせ電話ON/OFF=dev9
お知らせ電話番号=dev10
[障害通知電話設定]
障害通知電話ON/OFF=dev11
お知らせと障害電話番号同一=dev12
障害通知電話番号=dev13
[その他の設定]
モニタスピーカーON/OFF=dev14
着信ベル回数=dev15
回線種別=dev16
FAX-ID=dev36
FAX-ID種別=dev48
FAX-IDフリー=dev49
[FAXメール転送設定]
FAXメール転送ON/OFF=dev25
)";

// Nothing exists at the queued path, so no merge happens and the output must be the fresh layout
// exactly.
TEST_F(FileOps, SaveWritesTheNamedItemsInTableLayout) {
    const std::string path = dir.File("ZelData.txt");
    dev.ui.files.push_back(path);
    EXPECT_TRUE(settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui));
    EXPECT_EQ(ReadFileBytes(path), Cp932File(kFreshFile));

    // The tool holds the device's values; the flag is left as it was.
    for (int k = 0; k < kItemCount; ++k) {
        EXPECT_EQ(store.m_items[k].m_strValue, dev.table[k]) << k;
        EXPECT_FALSE(store.IsChanged(k)) << k;
    }
    EXPECT_FALSE(store.m_bSettingsLoaded);
    // A save only reads the table, so no bulk-write command may reach the device.
    EXPECT_FALSE(dev.Sent("wrsetup"));

    ASSERT_EQ(dev.ui.fileDialogs.size(), 1u);
    const FileDialogSpec& spec = dev.ui.fileDialogs[0];
    EXPECT_EQ(spec.kind, FileDialogSpec::Kind::Save);
    // The filter is label and pattern pairs separated by '|', closed by "||".
    EXPECT_EQ(spec.filter, J("ZEL設定情報(*.txt)|*.txt|ZEL設定初期値(*.ini)|*.ini|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(spec.proposedName, "ZelData.txt");
    EXPECT_EQ(spec.defaultExtension, "txt");
    EXPECT_EQ(spec.startFolder, FileDialogSpec::StartFolder::ProgramFolder);
}

// The user's comment line, the section unknown to the table, the blank line and the unknown key 独自
// must stay where they were. Only the known key 着信ベル回数 takes the device's value in place.
TEST_F(FileOps, SaveMergesIntoAnExistingFile) {
    const std::string path = dir.File("mine.ini");
    const std::string mine = Cp932File("; 営業所用\n[メモ]\n担当=佐藤\n\n[その他の設定]\n着信ベル回数=9\n独自=1\n");
    WriteFileBytes(path, mine);
    dev.ui.files.push_back(path);
    ASSERT_TRUE(settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui));
    const std::string saved = ReadFileBytes(path);
    EXPECT_EQ(
        saved.rfind(Cp932File("; 営業所用\n[メモ]\n担当=佐藤\n\n[その他の設定]\n着信ベル回数=dev15\n独自=1\n"), 0), 0u);
    // Named items that the old file lacked are added somewhere after the merged part, so the test
    // only looks for one of them.
    EXPECT_NE(saved.find(Cp932File("FAX-IDフリー=dev49\n")), std::string::npos);
    EXPECT_EQ(saved.find("SN-2026"), std::string::npos); // slot 38 never goes into a file
}

// A folder, a file over the size limit or a line longer than any value is
// refused with a message (the Linux build also holds the reader to a small
// address space and tries device nodes and pipes).
TEST_F(FileOps, FoldersAndHugeSettingsFilesAreRefused) {
    // resize_file gives a 100 MB file without writing its bytes. The long-line file holds a single
    // 100 KiB value.
    std::filesystem::create_directory(dir.File("folder"));
    WriteFileBytes(dir.File("huge.txt"), "");
    std::filesystem::resize_file(dir.File("huge.txt"), 100LL * 1000 * 1000);
    WriteFileBytes(dir.File("long-line.txt"), "[a]\r\nb=" + std::string(100 * 1024, 'x') + "\r\n");
    for (const std::string& path : {dir.File("folder"), dir.File("huge.txt"), dir.File("long-line.txt")}) {
        RecordingUi ui;
        Table values;
        EXPECT_FALSE(settings::LoadNamedValues(path, values, ui)) << path;
        ASSERT_EQ(ui.Boxes().size(), 1u) << path;
        // rfind with a start of 0 only matches at position 0, so it tests that the box begins with
        // the message and the path.
        EXPECT_EQ(ui.Boxes()[0].rfind(J("設定ファイルを読み込めません。\r\n") + path, 0), 0u) << path;
    }
}

// Key names match without regard to letter case ("smtp認証id" finds the SMTP認証ID item) and the
// surrounding double quotes are dropped. Each named item the file leaves out falls back to its
// default.
TEST_F(FileOps, LoadTakesTheFileWithDefaultsForMissingKeys) {
    const std::string path = dir.File("ring.txt");
    WriteFileBytes(path, Cp932File("[その他の設定]\n着信ベル回数=3\n[接続設定]\nsmtp認証id=\"user@example.jp\"\n"));
    store.m_items[kItemSerialNumber].m_strValue = "SN-kept";
    dev.ui.files.push_back(path);
    ASSERT_TRUE(settings::LoadSettingsFromFile(store, dev.ui));

    SettingsStore defaults;
    defaults.DefineItems(EmptyProfile());
    for (int k = 0; k < kItemCount; ++k) {
        // Traced: slot 15 gets "3" from the file and slot 22 gets the unquoted address. Slot 38
        // keeps the value set before the load, since unnamed slots are never read from a file.
        const std::string expected = k == 15   ? "3"
                                     : k == 22 ? "user@example.jp"
                                     : k == 38 ? "SN-kept"
                                               : defaults.m_items[k].m_strValue;
        EXPECT_EQ(store.m_items[k].m_strValue, expected) << k;
        // A load fills both the baseline and the working values, so nothing counts as changed
        // afterwards.
        EXPECT_EQ(store.m_strWorkValue[k], expected) << k;
    }
    EXPECT_TRUE(store.m_bSettingsLoaded);
    EXPECT_TRUE(dev.ui.fileDialogs.at(0).mustExist);
    EXPECT_EQ(dev.line.Written(), "?\r"); // no device traffic beyond the discovery of SetUp
}

// The awkward values cover single quotes, a value that is wholly double-quoted, and '=' and ';'.
// Reading the saved file back must give each one exactly.
TEST_F(FileOps, SavedValuesComeBackUnchanged) {
    const std::string path = dir.File("round.txt");
    dev.table[kItemDialUpAccount] = "'quoted'";
    dev.table[kItemDialUpPassword] = "\"x\"";
    dev.table[kItemPopAccount] = "a=b;c";
    dev.ui.files.push_back(path);
    ASSERT_TRUE(settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui));
    SettingsStore loaded;
    loaded.DefineItems(IniFileProfile(path));
    for (int k = 0; k < kItemCount; ++k) {
        // Unnamed slots are never written, so only named items can come back.
        if (!settings::IsNamedItem(k)) continue;
        EXPECT_EQ(loaded.m_items[k].m_strValue, dev.table[k]) << k;
    }
}

TEST_F(FileOps, TransferSendsTheFileAndKeepsTheDevicesOwnSlots) {
    const std::string path = dir.File("ring.txt");
    WriteFileBytes(path, Cp932File("[その他の設定]\n着信ベル回数=3\n"));
    Table deviceBefore;
    for (int k = 0; k < kItemCount; ++k) deviceBefore[k] = dev.table[k];
    dev.ui.files.push_back(path);
    ASSERT_TRUE(settings::TransferFileToDevice(store, dev.com, dev.ui));

    SettingsStore defaults;
    defaults.DefineItems(EmptyProfile());
    Table expected;
    for (int k = 0; k < kItemCount; ++k)
        expected[k] = !settings::IsNamedItem(k) ? deviceBefore[k] : k == 15 ? "3" : defaults.m_items[k].m_strValue;
    // The table, then (after the restart) the read back.
    EXPECT_EQ(dev.SentAfterWrsetup(), TinyDevice::ItemLines(expected) + "rdsetup\r");
    for (int k = 0; k < kItemCount; ++k) {
        EXPECT_EQ(store.m_items[k].m_strValue, expected[k]) << k;
        EXPECT_FALSE(store.IsChanged(k)) << k;
    }
    EXPECT_TRUE(store.m_bSettingsLoaded);
    EXPECT_TRUE(dev.ui.Boxes().empty());
}

// The fake refuses slot 30, so the write fails. The store still holds the file's values in its
// baseline, but it is not marked as loaded from the device.
TEST_F(FileOps, FailedTransferKeepsTheFileValuesButNotTheFlag) {
    const std::string path = dir.File("ring.txt");
    WriteFileBytes(path, Cp932File("[その他の設定]\n着信ベル回数=3\n"));
    dev.refuseItem = 30;
    dev.ui.files.push_back(path);
    EXPECT_FALSE(settings::TransferFileToDevice(store, dev.com, dev.ui));
    EXPECT_EQ(store.m_items[kItemRingCount].m_strValue, "3");
    EXPECT_FALSE(store.m_bSettingsLoaded);
    EXPECT_TRUE(dev.ui.Boxes().empty()); // the write's failure is not told here
}

TEST_F(FileOps, NamedFilesMustExistAndCancelDoesNothing) {
    const std::string missing = dir.File("typo.txt");
    dev.ui.files.push_back(missing);
    EXPECT_FALSE(settings::TransferFileToDevice(store, dev.com, dev.ui));
    EXPECT_FALSE(settings::WriteFileSettingsToDevice(dev.com, dev.ui, missing));
    EXPECT_FALSE(dev.Sent("wrsetup"));
    const std::string box = J("設定ファイルが見つかりません。\r\n") + missing;
    // The dialog path and the by-path call both give the same not-found box, and neither one sends
    // a write.
    EXPECT_EQ(dev.ui.Boxes(), (std::vector<std::string>{box, box}));

    dev.ui.events.clear();
    // After the events are cleared, the empty queue makes each dialog act as cancelled. The test
    // requires silent false returns.
    EXPECT_FALSE(settings::LoadSettingsFromFile(store, dev.ui)); // no file queued: cancelled
    EXPECT_FALSE(settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui));
    EXPECT_FALSE(store.m_bSettingsLoaded);
    EXPECT_TRUE(dev.ui.Boxes().empty());
}

TEST_F(FileOps, OvractlReadAndWriteByPath) {
    const std::string path = dir.File("dump.txt");
    ASSERT_TRUE(settings::ReadDeviceSettingsIntoFile(dev.com, dev.ui, path));
    EXPECT_EQ(ReadFileBytes(path), Cp932File(kFreshFile));

    // A 300-byte password is over the 294-byte limit, so the whole file is refused before any
    // write, and the box names the section and key.
    WriteFileBytes(path, Cp932File("[接続設定]\nSMTP=smtp.example.jp\nSMTP認証Pass=" + std::string(300, 'x') + "\n"));
    EXPECT_FALSE(settings::WriteFileSettingsToDevice(dev.com, dev.ui, path));
    EXPECT_FALSE(dev.Sent("wrsetup"));
    EXPECT_NE(dev.ui.Boxes().back().find(J("[接続設定] SMTP認証Pass")), std::string::npos);

    WriteFileBytes(path, Cp932File("[接続設定]\nSMTP=smtp.example.jp\n"));
    EXPECT_TRUE(settings::WriteFileSettingsToDevice(dev.com, dev.ui, path));
    EXPECT_EQ(dev.table[kItemSmtpServer], "smtp.example.jp");
    // The file names only SMTP, so the ring count takes its default "1" while the unnamed serial
    // slot keeps the device's value.
    EXPECT_EQ(dev.table[kItemRingCount], "1");
    EXPECT_EQ(dev.table[kItemSerialNumber], "SN-2026-000123");
}

} // namespace

// A UTF-8 file whose value has a character CP932 has no form for is refused
// whole, naming the item and the character: never '?' bytes on the device.
TEST_F(FileOps, AUtf8FileWithTextTheDeviceCannotStoreIsRefused) {
    // é has no CP932 form, so every entry point refuses the whole file. The box names the item and
    // the character's code point.
    const std::string path = dir.File("utf8.txt");
    WriteFileBytes(path, "[メール設定]\r\n送信元名前=Café ①\r\n[接続設定]\r\nSMTP=smtp.example.jp\r\n");
    const std::string box = J("設定ファイルにOvraが保存できない文字があるため、使えません。\r\n") + path +
                            J("\r\n[メール設定] 送信元名前 の値の文字 ") + "U+00E9";
    // A marker value in the store shows that the refused load changed nothing.
    store.m_items[kItemSmtpServer].m_strValue = "kept";

    // Two names are queued, one for each call that opens a dialog.
    dev.ui.files = {path, path};
    EXPECT_FALSE(settings::LoadSettingsFromFile(store, dev.ui));
    EXPECT_FALSE(settings::TransferFileToDevice(store, dev.com, dev.ui));
    EXPECT_FALSE(settings::WriteFileSettingsToDevice(dev.com, dev.ui, path));
    EXPECT_EQ(dev.ui.Boxes(), (std::vector<std::string>{box, box, box}));
    EXPECT_FALSE(dev.Sent("wrsetup"));
    EXPECT_EQ(store.m_items[kItemSmtpServer].m_strValue, "kept");
    EXPECT_FALSE(store.m_bSettingsLoaded);

    // What CP932 holds (the circled digit among them) goes through as its bytes.
    WriteFileBytes(path, "[メール設定]\r\n送信元名前=Cafe ①〜\r\n");
    EXPECT_TRUE(settings::WriteFileSettingsToDevice(dev.com, dev.ui, path));
    // The file's 〜 must come out as the same bytes that J gives for ～.
    EXPECT_EQ(dev.table[kItemSenderName], J("Cafe ①～"));
}

TEST(Codepage, TheFirstCharacterTheDeviceCannotStoreIsNamedByItsNumber) {
    const struct {
        std::string utf8, named;
    } cases[] = {
        {"abc ①〜?", ""}, {"Café", "U+00E9"}, {"a\xF0\x9F\x98\x80", "U+1F600"}, {"ok\xFFno", "0xFF"}, {"x\xE2\x82", "0xE2"},
    };
    // Valid UTF-8 with no CP932 form is named as U+ and its code point, a four-byte sequence
    // included. Bytes that are not UTF-8 are named as 0x and the byte: a stray 0xFF, or E2 82 cut
    // short before its last byte. An empty result means every character fits.
    for (const auto& c : cases) EXPECT_EQ(platform::FirstUnstorableCharacter(c.utf8), c.named) << c.utf8;
}
