// Backups of the device's table before every bulk write, their names, their
// order, how many stay, and what a restore of one sends.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/apply.h"
#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/settings_store.h"
#include "core/settings/table_diff.h"
#include "core/settings/table_transfer.h"
#include "tests/core/settings/settings_backup_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST(BackupNames, SerialNumberIsMadeSafeForAFileName) {
    const struct {
        std::string serial; // CP932
        std::string name;   // UTF-8
    } cases[] = {
        {"SN-0042", "SN-0042"}, // plain numbers keep the names they always had
        {"SN_0042.b", "SN_0042.b"},
        {"A12 345", "A12%20345"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a%2Fb%5Cc%3Ad%2Ae%3Ff%22g%3Ch%3Ei%7Cj"},
        {"..", "%2E."},
        {".hidden", "%2Ehidden"},
        {"tab\there", "tab%09here"},
        {"100%~", "100%25%7E"},
        {J("製品"), "%90%BB%95i"}, // byte by byte: a second byte that is a letter stays one
        {"", "no-serial"},
        {"no-serial", "no%2Dserial"}, // a number that happens to read so
        {std::string(80, 'x'), std::string(55, 'x') + "~67B9D905"},
        {std::string(80, 'x') + "y", std::string(55, 'x') + "~C5915E34"},
        {std::string(53, 'x') + "  " + std::string(10, 'x'), std::string(53, 'x') + "~29F504D7"}, // not cut in "%20"
    };
    for (const auto& c : cases) EXPECT_EQ(settings::BackupSerialName(c.serial), c.name) << c.name;
}

TEST_F(Backups, FileHoldsTheWholeTable) {
    Table table;
    TrickyTable(table);
    const std::string path = Write(table, Time(2026, 12, 12, 21, 45, 2));
    EXPECT_EQ(path, settings::BackupFolder() + "SN-0042_20261212-214502.txt");
    EXPECT_EQ(settings::BackupFolder().rfind(m_state.Path(), 0), 0u); // below the user's state folder
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // The settings file's sections in its order, then the unnamed slots.
    const std::string bytes = ReadFileBytes(path);
    std::vector<std::string> sections;
    int keys = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line[0] == '[')
            sections.push_back(line);
        else if (line.find('=') != std::string::npos)
            ++keys;
        at = end + 2;
    }
    const std::vector<std::string> expected = {
        J("[接続設定]"),         J("[メール設定]"),   J("[お知らせメール設定]"), J("[お知らせ電話設定]"),
        J("[障害通知電話設定]"), J("[その他の設定]"), J("[FAXメール転送設定]"),  J("[名前のない項目]")};
    EXPECT_EQ(sections, expected);
    EXPECT_EQ(keys, 64);
    EXPECT_NE(bytes.find("\r\n38=SN-0042\r\n"), std::string::npos);

    settings::BackupTable back;
    ASSERT_TRUE(settings::ReadBackup(path, back, m_ui));
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(back.values[k], table[k]) << k;
        if (!settings::IsNamedItem(k)) {
            EXPECT_TRUE(back.present[k]) << k;
        }
    }
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(Backups, ListedNewestFirstWithASecondBackupInOneSecondNumbered) {
    Table table;
    TrickyTable(table);
    Write(table, Time(2026, 12, 12, 21, 45, 2));
    Write(table, Time(2026, 12, 12, 21, 45, 2));
    Write(table, Time(2026, 12, 12, 21, 45, 2));
    Write(table, Time(2027, 1, 1, 0, 0, 0));
    Write(table, Time(2026, 1, 31, 23, 59, 59));
    // Files that are not this device's backups.
    Table other;
    TrickyTable(other);
    other[38] = "SN-9";
    Write(other, Time(2026, 12, 12, 21, 45, 2));
    const std::string folder = settings::BackupFolder();
    const std::string bytes = ReadFileBytes(folder + "SN-0042_20261212-214502.txt");
    for (const char* name : {"SN-0042_notes.txt", "SN-0042_20261212-214502.txt.tmp", "SN-0042_20261212-2145.txt",
                             "SN-0042_X_20261212-214502.txt", "SN-0042_20261332-214502.txt", "SN-0042_20260230-000000.txt",
                             "SN-0042_20261212-246161.txt", "SN-0042_00000000-000000.txt"})
        WriteFileBytes(folder + name, bytes);

    const std::vector<std::string> expected = {"SN-0042_20270101-000000.txt", "SN-0042_20261212-214502-3.txt",
                                               "SN-0042_20261212-214502-2.txt", "SN-0042_20261212-214502.txt",
                                               "SN-0042_20260131-235959.txt"};
    EXPECT_EQ(Names("SN-0042"), expected);
    const auto newest = settings::ListBackups("SN-0042").front();
    EXPECT_EQ(newest.time.tm_year, 127);
    EXPECT_EQ(newest.path, folder + expected[0]);
    EXPECT_EQ(Names("SN-9"), std::vector<std::string>{"SN-9_20261212-214502.txt"});
    EXPECT_TRUE(Names("SN-0043").empty());
}

TEST_F(Backups, TheNewestFiftyOfEachDeviceStay) {
    Table table;
    TrickyTable(table);
    Table other;
    TrickyTable(other);
    other[38] = "SN-0099";
    Write(other, Time(2020, 1, 1, 0, 0, 0));
    for (int i = 0; i < 52; ++i) Write(table, Time(2026, 12, 1 + i / 12, (i % 12) * 2, 0, 0));

    const std::vector<std::string> names = Names("SN-0042");
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "SN-0042_20261205-060000.txt");
    EXPECT_EQ(names.back(), "SN-0042_20261201-040000.txt");
    EXPECT_EQ(Names("SN-0099").size(), 1u);
}

// The stamps come from the PC's clock. Backups stamped later than now (a
// clock that was ahead) never push out the backup just made, and the
// backups of the last hour all stay, however many there are.
TEST_F(Backups, TheBackupJustMadeAndThoseOfTheLastHourSurviveThePruning) {
    Table table;
    TrickyTable(table);
    for (int i = 0; i < 50; ++i) Write(table, Time(2027, 6, 1, 0, i, 0));
    const std::string made = Write(table, Time(2026, 12, 1, 10, 0, 0));
    ASSERT_TRUE(std::filesystem::exists(made));
    const std::string next = Write(table, Time(2026, 12, 1, 10, 5, 0));
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_TRUE(std::filesystem::exists(next));
    EXPECT_EQ(Names("SN-0042").size(), 50u);
    // The ones stamped in the future went first.
    EXPECT_FALSE(std::filesystem::exists(settings::BackupFolder() + "SN-0042_20270601-000100.txt"));
    EXPECT_TRUE(std::filesystem::exists(settings::BackupFolder() + "SN-0042_20270601-000200.txt"));

    TempDir other;
    ScopedStateHome home(other.Path());
    for (int i = 0; i < 55; ++i) Write(table, Time(2026, 12, 1, 10, i, 0));
    EXPECT_EQ(Names("SN-0042").size(), 55u);
    Write(table, Time(2026, 12, 1, 12, 0, 0)); // two hours later, the oldest six go
    EXPECT_EQ(Names("SN-0042").size(), 50u);
}

TEST_F(Backups, RestoreSendsTheUnnamedSlotsOnlyToTheDeviceTheyCameFrom) {
    Table device;
    for (int k = 0; k < 64; ++k) device[k] = "now" + std::to_string(k);
    device[38] = "SN-0042";
    const auto backupWith = [](std::function<void(settings::BackupTable&)> change) {
        settings::BackupTable b;
        for (int k = 0; k < 64; ++k) {
            b.values[k] = "old" + std::to_string(k);
            b.present[k] = true;
        }
        b.values[38] = "SN-0042";
        change(b);
        return b;
    };
    const struct {
        const char* what;
        settings::BackupTable backup;
        bool whole;
        std::vector<int> fromDevice; // slots that keep the device's value
    } cases[] = {
        {"same device", backupWith([](settings::BackupTable&) {}), true, {}},
        {"same device, slot 55 missing in the file",
         backupWith([](settings::BackupTable& b) { b.present[55] = false; }),
         true,
         {55}},
        {"another device",
         backupWith([](settings::BackupTable& b) { b.values[38] = "SN-0043"; }),
         false,
         {8, 17, 26, 35, 38, 47, 50, 55, 63}},
        {"serial differs in case", backupWith([](settings::BackupTable& b) { b.values[38] = "sn-0042"; }), false, {38}},
        {"a plain settings file",
         backupWith([](settings::BackupTable& b) {
             for (int k = 0; k < 64; ++k) b.present[k] = settings::IsNamedItem(k);
         }),
         false,
         {8, 38, 63}},
        {"same device, named item 15 missing in the file",
         backupWith([](settings::BackupTable& b) { b.present[15] = false; }),
         true,
         {15}},
    };
    for (const auto& c : cases) {
        Table table;
        bool whole = false;
        settings::RestoredTable(c.backup, device, table, whole);
        EXPECT_EQ(whole, c.whole) << c.what;
        for (int k : c.fromDevice) EXPECT_EQ(table[k], device[k]) << c.what << " " << k;
        for (int k = 0; k < 64; ++k) {
            const bool fromBackup = c.backup.present[k] && (settings::IsNamedItem(k) || c.whole);
            EXPECT_EQ(table[k], fromBackup ? c.backup.values[k] : device[k]) << c.what << " " << k;
        }
    }
}

// A restore of a file as it lies on the disk, onto a device, told what the
// device ends up with: slots the file has no line for keep the device's
// values, and a file without a serial number is not taken for another
// device's.
TEST_F(Backups, ARestoreNeverBlanksASlotTheFileDoesNotHold) {
    const std::string plain = J("[その他の設定]\r\n着信ベル回数=7\r\n");
    const struct {
        const char* what;
        std::string file;                               // CP932
        std::string serial;                             // the device's
        std::string message;                            // the first box
        std::vector<std::pair<int, std::string>> after; // slot, value on the device
    } cases[] = {
        {"the unnamed section holds the serial number only",
         J("[その他の設定]\r\n着信ベル回数=7\r\n[名前のない項目]\r\n38=SN-2026-000123\r\n"),
         "SN-2026-000123",
         "",
         {{15, "7"}, {38, "SN-2026-000123"}, {50, "dev50"}, {51, "dev51"}, {52, "dev52"}, {55, J("装置専用")}}},
        {"an empty value in the file is a value",
         J("[その他の設定]\r\n着信ベル回数=7\r\n[名前のない項目]\r\n38=SN-2026-000123\r\n50=\r\n"),
         "SN-2026-000123",
         "",
         {{50, ""}, {51, "dev51"}}},
        {"a plain settings file onto a device without a serial number",
         plain,
         "",
         J("このファイルには製品連番がありません。"),
         {{15, "7"}, {38, ""}, {8, "dev8"}, {50, "dev50"}, {63, "dev63"}}},
        {"a plain settings file: a named item it lacks stays",
         plain,
         "SN-2026-000123",
         J("このファイルには製品連番がありません。"),
         {{15, "7"}, {16, "dev16"}, {0, "dev0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = m_state.File("restore.txt");
        WriteFileBytes(file, c.file);
        TinyDevice dev;
        dev.table[kItemSerialNumber] = c.serial;
        ASSERT_TRUE(dev.Connect());
        dev.ui.answers = {true}; // OK to the restore
        ASSERT_TRUE(settings::RestoreBackup(dev.com, dev.ui, file));
        for (const auto& [slot, value] : c.after) EXPECT_EQ(dev.table[slot], value) << slot;
        const auto boxes = dev.ui.Boxes();
        ASSERT_FALSE(boxes.empty());
        if (!c.message.empty())
            EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u);
        else
            EXPECT_EQ(boxes.size(), 1u); // only the closing message
    }
}

// A restore takes backups only: a file with no slot of the table in it is
// refused before anything is asked or written, and a name without a folder
// is a file of the backup folder, never one of the current folder.
TEST_F(Backups, ARestoreTakesOnlyAFileThatHoldsSettings) {
    for (const std::string& bytes : {std::string("shopping list\r\nmilk=2\r\n"), std::string(),
                                    J("[その他の設定]\r\n着信ベル回数\r\n[外部]\r\n38=SN\r\n")}) {
        const std::string notes = m_state.File("notes.txt");
        WriteFileBytes(notes, bytes);
        TinyDevice dev;
        ASSERT_TRUE(dev.Connect());
        EXPECT_FALSE(settings::RestoreBackup(dev.com, dev.ui, notes));
        EXPECT_FALSE(dev.Sent("wrsetup"));
        EXPECT_EQ(dev.ui.Boxes(),
                  std::vector<std::string>{J("このファイルにはOvraの設定がひとつもないため、戻しません。\r\n") + notes});
    }
    EXPECT_EQ(settings::RestorePath("SN-0042_20261212-214502.txt"),
              settings::BackupFolder() + "SN-0042_20261212-214502.txt");
    EXPECT_EQ(settings::RestorePath("notes.txt"), settings::BackupFolder() + "notes.txt");
    EXPECT_EQ(settings::RestorePath("./notes.txt"), "./notes.txt");
    EXPECT_EQ(settings::RestorePath("/tmp/x.txt"), "/tmp/x.txt");
}

// Two devices with one serial number (factory-fresh ones) written at the
// same second: each keeps its own backup, none replaces another.
TEST_F(Backups, BackupsTakenAtOnceInOneSecondAllStay) {
    constexpr int kWriters = 20;
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([i, &failed] {
            Table table;
            TrickyTable(table);
            table[0] = "writer " + std::to_string(i);
            RecordingUi ui;
            if (!settings::WriteBackup(table, Time(2026, 12, 12, 21, 45, 2), ui)) ++failed;
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed.load(), 0);
    const auto backups = settings::ListBackups("SN-0042");
    ASSERT_EQ(backups.size(), static_cast<std::size_t>(kWriters));
    std::set<std::string> writersKept;
    for (const auto& b : backups) {
        settings::BackupTable back;
        ASSERT_TRUE(settings::ReadBackup(b.path, back, m_ui));
        writersKept.insert(back.values[0]);
    }
    EXPECT_EQ(writersKept.size(), static_cast<std::size_t>(kWriters));
    EXPECT_EQ(fs::path(backups.back().path).filename(), "SN-0042_20261212-214502.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(settings::BackupFolder()), {}), kWriters); // nothing else
}

// Serial numbers that a file name cannot tell apart (or could not, in
// earlier versions) share no list, no restore and no pruning.
TEST_F(Backups, EachDeviceListsRestoresAndPrunesOnlyItsOwnBackups) {
    const std::string serials[] = {
        "AB/1", "AB:1", "AB_1", "", "no-serial", std::string(80, 'x'), std::string(80, 'x') + "y"};
    for (int i = 0; i < 3; ++i)
        for (const std::string& serial : serials) {
            Table table;
            TrickyTable(table);
            table[38] = serial;
            table[0] = serial + " #" + std::to_string(i);
            Write(table, Time(2026, 12, 12, 21, 45, i));
        }
    // A backup an earlier version named "AB_1_..." for the device AB/1.
    Table earlier;
    TrickyTable(earlier);
    earlier[38] = "AB/1";
    earlier[0] = "AB/1 earlier";
    const std::string earlierPath = Write(earlier, Time(2026, 1, 1, 0, 0, 0));
    fs::rename(earlierPath, settings::BackupFolder() + "AB_1_20260101-000000.txt");

    for (const std::string& serial : serials) {
        SCOPED_TRACE(serial);
        const auto backups = settings::ListBackups(serial);
        ASSERT_EQ(backups.size(), serial == "AB/1" ? 4u : 3u);
        for (const auto& b : backups) {
            settings::BackupTable back;
            ASSERT_TRUE(settings::ReadBackup(b.path, back, m_ui));
            EXPECT_EQ(back.Serial(), serial) << b.name;
        }
        // The newest is the one a restore takes.
        TinyDevice dev;
        dev.table[38] = serial;
        ASSERT_TRUE(dev.Connect());
        dev.ui.answers = {true}; // OK to the restore
        ASSERT_TRUE(settings::RestoreBackup(dev.com, dev.ui, ""));
        EXPECT_EQ(dev.table[0], serial + " #2");
    }

    // Pruning counts each device's own: fifty more of one leave the others
    // (each of which the restore above backed up once more).
    Table table;
    TrickyTable(table);
    table[38] = "AB:1";
    for (int i = 0; i < 52; ++i) Write(table, Time(2026, 12, 13 + i / 12, (i % 12) * 2, 0, 0));
    EXPECT_EQ(settings::ListBackups("AB:1").size(), 50u);
    EXPECT_EQ(settings::ListBackups("AB/1").size(), 5u);
    EXPECT_EQ(settings::ListBackups("AB_1").size(), 4u);
}

// The three bulk writes of the system, each over a fresh device.
struct BulkWrite {
    const char* what;
    std::function<bool(TinyDevice&, const std::string& file)> run;
};

std::vector<BulkWrite> BulkWrites() {
    return {
        {"apply",
         [](TinyDevice& dev, const std::string&) {
             SettingsStore store;
             store.TakeDeviceValues(dev.com);
             store.m_strWorkValue[15] = "7";
             return settings::ApplySettings(store, dev.com, dev.ui, settings::kTerminalWriteWords);
         }},
        {"console transfer",
         [](TinyDevice& dev, const std::string& file) {
             SettingsStore store;
             store.DefineItems(EmptyProfile());
             dev.ui.files.push_back(file);
             return settings::TransferFileToDevice(store, dev.com, dev.ui);
         }},
        {"ovractl settings write",
         [](TinyDevice& dev, const std::string& file) {
             return settings::WriteFileSettingsToDevice(dev.com, dev.ui, file);
         }},
    };
}

TEST_F(Backups, EveryBulkWriteFirstSavesTheTableItReplaces) {
    const std::string file = m_state.File("new.txt");
    WriteFileBytes(file, J("[その他の設定]\r\n着信ベル回数=7\r\n"));
    for (const auto& write : BulkWrites()) {
        fs::remove_all(settings::BackupFolder());
        TinyDevice dev;
        dev.clock.SetLocalTime(2026, 12, 12, 21, 45, 2);
        Table before;
        for (int k = 0; k < 64; ++k) before[k] = dev.table[k];
        ASSERT_TRUE(dev.Connect());
        ASSERT_TRUE(dev.com.ReadAllSettings());
        ASSERT_TRUE(write.run(dev, file)) << write.what;
        ASSERT_EQ(dev.table[15], "7") << write.what;

        const auto backups = settings::ListBackups("SN-2026-000123");
        ASSERT_EQ(backups.size(), 1u) << write.what;
        EXPECT_EQ(backups[0].name, "SN-2026-000123_20261212-214502.txt") << write.what;
        settings::BackupTable back;
        ASSERT_TRUE(settings::ReadBackup(backups[0].path, back, dev.ui));
        for (int k = 0; k < 64; ++k) EXPECT_EQ(back.values[k], before[k]) << write.what << " " << k;
    }
}

TEST_F(Backups, WhenTheBackupCannotBeSavedNothingIsWritten) {
    const std::string file = m_state.File("new.txt");
    WriteFileBytes(file, J("[その他の設定]\r\n着信ベル回数=7\r\n"));
    // The state folder is a plain file: no folder can be made below it.
    const std::string blocked = m_state.File("blocked");
    WriteFileBytes(blocked, "");
    ScopedStateHome home(blocked);
    const std::string folder = settings::BackupFolder();
    EXPECT_EQ(folder.rfind(blocked, 0), 0u);
    for (const auto& write : BulkWrites()) {
        TinyDevice dev;
        ASSERT_TRUE(dev.Connect());
        EXPECT_FALSE(write.run(dev, file)) << write.what;
        EXPECT_FALSE(dev.Sent("wrsetup")) << write.what;
        EXPECT_EQ(dev.table[15], "dev15") << write.what;
        const auto boxes = dev.ui.Boxes();
        ASSERT_EQ(boxes.size(), 1u) << write.what;
        EXPECT_EQ(boxes[0].rfind(
                      J("設定のバックアップを保存できないため、設定を書き込みませんでした。\r\n") + folder + "\r\n", 0),
                  0u)
            << write.what;
    }
}

TEST_F(Backups, AfterAFailedWriteTheNextOneBacksUpWhatTheDeviceHolds) {
    TinyDevice dev;
    dev.clock.SetLocalTime(2026, 12, 12, 21, 45, 2);
    ASSERT_TRUE(dev.Connect());
    SettingsStore store;
    store.LoadDeviceSettings(dev.com, dev.ui, false);
    for (int k = 0; k < 64; ++k)
        if (settings::IsNamedItem(k)) store.m_strWorkValue[k] = "new" + std::to_string(k);
    dev.refuseItem = 20; // items 0..19 are stored, then the device refuses
    EXPECT_FALSE(settings::ApplySettings(store, dev.com, dev.ui, settings::kTerminalWriteWords));
    dev.refuseItem = -1;
    EXPECT_TRUE(settings::ApplySettings(store, dev.com, dev.ui, settings::kTerminalWriteWords));
    // The load and each write two reads that agree; one read back after
    // the write that went through.
    EXPECT_EQ(dev.reads, 2 + 2 + 2 + 1);

    const auto backups = settings::ListBackups("SN-2026-000123");
    ASSERT_EQ(backups.size(), 2u);
    settings::BackupTable back;
    ASSERT_TRUE(settings::ReadBackup(backups[0].path, back, dev.ui));
    EXPECT_EQ(back.values[0], "new0");   // stored before the refusal
    EXPECT_EQ(back.values[20], "dev20"); // never reached
    EXPECT_EQ(back.values[38], "SN-2026-000123");
}

TEST(TableDiff, ListsTheNamedItemsAWriteWouldChange) {
    Table device;
    Table next;
    for (int k = 0; k < 64; ++k) device[k] = next[k] = "same";
    next[15] = "3";
    next[23] = "secret";
    next[2] = "dial";
    next[34] = "pop";
    next[36] = "";
    next[24] = J("ｵﾌｨｽ");
    next[38] = "other"; // unnamed: sent back as the device has it
    next[4] = "SAME";   // letter case counts
    const auto changes = settings::ChangedItems(device, next);
    std::vector<std::string> lines;
    for (const auto& c : changes) lines.push_back(c.before + " " + settings::ChangeLine(c));
    const std::vector<std::string> expected = {
        J("same [02] 接続設定/接続パスワード: * → *"),
        J("same [04] メール設定/送信先メールアドレス1: same → SAME"),
        J("same [15] その他の設定/着信ベル回数: same → 3"),
        J("same [23] 接続設定/SMTP認証Pass: * → *"),
        J("same [24] メール設定/送信元名前: same → ｵﾌｨｽ"),
        J("same [34] 接続設定/POP認証Pass: * → *"),
        J("same [36] その他の設定/FAX-ID: same → "),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(settings::ChangedItems(device, device).empty());
}

} // namespace
