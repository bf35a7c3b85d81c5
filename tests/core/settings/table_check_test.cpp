// The checks around a bulk write: the table whose unnamed slots go back is
// read until two reads agree, and what the device holds after the write is
// compared with what was sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/apply.h"
#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/private_profile.h"
#include "core/settings/settings_backup.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/settings_store.h"
#include "core/settings/table_transfer.h"
#include "tests/core/settings/settings_backup_fixture.h"

using settings::SendResult;
using settings::SendTableToDevice;

namespace {

using Lines = std::vector<std::string>;
using Fault = TinyDevice::DumpFault;

// Named slots edited, unnamed ones empty: an apply's working values.
void FillNamed(Table& values) {
    // Same rule as in the store tests: "pc" plus k can never be confused with the fake's "dev"
    // plus k.
    for (int k = 0; k < kItemCount; ++k) values[k] = settings::IsNamedItem(k) ? "pc" + std::to_string(k) : "";
}

// The lines the PC sent, without the item lines of a bulk write.
Lines Commands(const TinyDevice& dev) {
    Lines commands;
    std::string w = dev.line.Written();
    // Splits what was written at each CR. A trailing piece with no CR is left out.
    for (std::size_t start = 0, end; (end = w.find('\r', start)) != std::string::npos; start = end + 1) {
        const std::string l = w.substr(start, end - start);
        // Drops item lines shaped like "[15]=pc15" ('[' first, '=' at index 4). The size test
        // keeps short commands such as "?".
        if (l.size() < 5 || l[0] != '[' || l[4] != '=') commands.push_back(l);
    }
    return commands;
}

using CheckedWrite = Backups;

TEST_F(CheckedWrite, ReadsTwiceBeforeAndOnceAfterTheRestart) {
    TinyDevice dev;
    ASSERT_TRUE(dev.Connect());
    Table values;
    FillNamed(values);
    const settings::SendOutcome sent = SendTableToDevice(dev.com, dev.ui, values);
    // TellWriteOutcome returns true for a Sent outcome and shows nothing.
    EXPECT_TRUE(settings::TellWriteOutcome(sent, dev.ui, settings::kTerminalWriteWords));
    // "?" is the discovery from Connect. Two rdsetup reads must agree, then wrsetup, then one
    // rdsetup after the restart checks what the device took.
    EXPECT_EQ(Commands(dev), (Lines{"?", "rdsetup", "rdsetup", "wrsetup", "rdsetup"}));
    EXPECT_EQ(dev.table[15], "pc15");
    EXPECT_EQ(dev.table[kItemSerialNumber], "SN-2026-000123");
    EXPECT_TRUE(dev.ui.Boxes().empty());

    // Every write reads afresh: the device may have changed since (a serial
    // number written, another program), and an earlier read is not trusted.
    dev.line.ClearWritten();
    values[kItemSmtpServer] = "again";
    EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values).result, SendResult::Sent);
    // ClearWritten dropped the discovery, so the second write shows only its own reads and write.
    EXPECT_EQ(Commands(dev), (Lines{"rdsetup", "rdsetup", "wrsetup", "rdsetup"}));
    EXPECT_EQ(dev.table[kItemSmtpServer], "again");
}

TEST_F(CheckedWrite, ADamagedReadBeforeTheWriteNeverReachesTheDevice) {
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        SendResult result;
        int readsBefore;
    };
    // Positions inside the values of unnamed slots 50 and 53 and named 15, and
    // of the line end after slot 20.
    TinyDevice probe;
    const std::size_t in50 = probe.ValuePosition(50, 2), in53 = probe.ValuePosition(53, 1),
                      in15 = probe.ValuePosition(15, 0), cr20 = probe.ValuePosition(21) - 7, lf20 = cr20 + 1;
    // Each fault gives a read number counted from 1, a byte position, and true to double that byte
    // or false to drop it. Reads go on until two agree, up to three. A clean first read agrees
    // with the second after two reads; any damage in the first two needs a third.
    const Case cases[] = {
        {"a doubled byte in slot 50 in the first read: the third agrees with the second",
         {{1, in50, true}}, SendResult::Sent, 3},
        {"a lost byte in slot 53 in the second read", {{2, in53, false}}, SendResult::Sent, 3},
        {"a named slot damaged: the reads still have to agree", {{1, in15, true}}, SendResult::Sent, 3},
        {"a lost carriage return: that read fails, the other two agree", {{1, cr20, false}}, SendResult::Sent, 3},
        {"a lost line feed does no harm: the first two agree", {{1, lf20, false}}, SendResult::Sent, 2},
        {"the first two damaged, the third clean: no two agree", {{1, in50, true}, {2, in53, false}},
         SendResult::Inconsistent, 3},
        {"the first and the third damaged", {{1, in53, true}, {3, in50, false}}, SendResult::Inconsistent, 3},
    };
    for (const Case& c : cases) {
        // Each case starts with no backups, so it can count its own.
        std::filesystem::remove_all(settings::BackupFolder());
        TinyDevice dev;
        dev.dumpFaults = c.faults;
        ASSERT_TRUE(dev.Connect());
        Table values;
        FillNamed(values);
        const settings::SendOutcome sent = SendTableToDevice(dev.com, dev.ui, values);
        EXPECT_EQ(sent.result, c.result) << c.what;
        // The expected commands are discovery, the reads before the write, and on success wrsetup
        // and the one read back.
        Lines expected(c.readsBefore, "rdsetup");
        expected.insert(expected.begin(), "?");
        if (c.result == SendResult::Sent) {
            expected.insert(expected.end(), {"wrsetup", "rdsetup"});
        } else {
            // Nothing written, nothing backed up.
            EXPECT_TRUE(settings::ListBackups("SN-2026-000123").empty()) << c.what;
            // The fake's slot 15 still holds "dev15", so the write never happened.
            EXPECT_EQ(dev.table[15], "dev15") << c.what;
        }
        EXPECT_EQ(Commands(dev), expected) << c.what << " reads " << dev.reads;
        // The write itself shows nothing; its outcome, told, only reads that differ.
        EXPECT_TRUE(dev.ui.Boxes().empty()) << c.what;
        EXPECT_EQ(settings::TellWriteOutcome(sent, dev.ui, settings::kTerminalWriteWords),
                  c.result == SendResult::Sent);
        // Only a refused write puts up a box: the message saying the reads disagreed.
        EXPECT_EQ(dev.ui.Boxes(),
                  c.result == SendResult::Sent
                      ? Lines{}
                      : Lines{J("Ovraから読み出した設定が読み出すたびに異なったため、設定を書き込みませんでした。\r\n"
                                "Ovraとの接続を確認して、もう一度やり直してください。")})
            << c.what;
        // The device's own slots are as they were, whatever happened.
        for (int k = 0; k < kItemCount; ++k) {
            if (settings::IsNamedItem(k)) continue;
            EXPECT_EQ(dev.table[k], probe.table[k]) << c.what << " slot " << k;
        }
        // And so is the backup: taken from the agreed table.
        if (c.result == SendResult::Sent) {
            const auto backups = settings::ListBackups("SN-2026-000123");
            ASSERT_EQ(backups.size(), 1u) << c.what;
            settings::BackupTable back;
            ASSERT_TRUE(settings::ReadBackup(backups[0].path, back, dev.ui));
            for (int k = 0; k < kItemCount; ++k) {
                if (settings::IsNamedItem(k)) continue;
                // The backup's unnamed slots match the clean table even when a damaged read came
                // first.
                EXPECT_EQ(back.values[k], probe.table[k]) << c.what << " slot " << k;
            }
        }
    }
}

TEST_F(CheckedWrite, UncheckedADamagedReadIsWrittenBackForGood) {
    // What the checks are for: without them one doubled byte in the read
    // before the write changes an unnamed slot on the device, silently.
    TinyDevice dev;
    dev.com.m_bVerifyWrites = false;
    dev.dumpFaults = {{1, dev.ValuePosition(50, 2), true}};
    ASSERT_TRUE(dev.Connect());
    Table values;
    FillNamed(values);
    EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values).result, SendResult::Sent);
    // Traced: doubling the byte at offset 2 of "dev50" (the 'v') gives "devv50". That value goes
    // back to the device unnoticed.
    EXPECT_EQ(dev.table[50], "devv50");
    // With checks off there is one read before the write and none after it.
    EXPECT_EQ(Commands(dev), (Lines{"?", "rdsetup", "wrsetup"}));
}

TEST_F(CheckedWrite, WhatTheDeviceDidNotTakeIsNamed) {
    struct Case {
        const char* what;
        int keepSlot;
        std::vector<Fault> faults;
        int dumpNgFrom;
        SendResult result;
        std::string report; // the message's first lines, before the backup's
        int readsAfter;
    };
    TinyDevice probe;
    const Case cases[] = {
        {"all taken", -1, {}, 0, SendResult::Sent, "", 1},
        {"all taken, the read back damaged once: asked again", -1, {{3, probe.ValuePosition(40, 1), true}}, 0,
         SendResult::Sent, "", 2},
        {"slot 15 kept", 15, {}, 0, SendResult::Unverified,
         J("Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。\r\n"
           "[15] その他の設定/着信ベル回数: sent pc15, device holds dev15"),
         2},
        {"a password kept: masked", kItemSmtpPassword, {}, 0, SendResult::Unverified,
         J("Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。\r\n"
           "[23] 接続設定/SMTP認証Pass: sent *, device holds *"),
         2},
        {"the table cannot be read back", -1, {}, 3, SendResult::Unverified,
         J("Ovraに書き込んだ設定を読み返せなかったため、正しく書き込まれたか確かめられませんでした。"), 3},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(settings::BackupFolder());
        TinyDevice dev;
        dev.keepSlot = c.keepSlot;
        dev.dumpFaults = c.faults;
        dev.dumpNgFrom = c.dumpNgFrom;
        ASSERT_TRUE(dev.Connect());
        Table values;
        FillNamed(values);
        const settings::SendOutcome sent = SendTableToDevice(dev.com, dev.ui, values);
        EXPECT_EQ(sent.result, c.result) << c.what;
        // Two agreeing reads come before the write in every case.
        EXPECT_EQ(dev.reads, 2 + c.readsAfter) << c.what;
        // The send shows nothing by itself. The message comes only from TellWriteOutcome, which
        // returns true just for Sent.
        EXPECT_TRUE(dev.ui.Boxes().empty()) << c.what;
        EXPECT_EQ(settings::TellWriteOutcome(sent, dev.ui, settings::kTerminalWriteWords),
                  c.result == SendResult::Sent);
        if (c.result == SendResult::Sent) {
            EXPECT_TRUE(dev.ui.Boxes().empty()) << c.what;
            continue;
        }
        // The way back is named: the backup of the table the write replaced.
        const auto backups = settings::ListBackups("SN-2026-000123");
        ASSERT_EQ(backups.size(), 1u) << c.what;
        EXPECT_EQ(sent.backupPath, backups[0].path) << c.what;
        // Every failed check ends its message with the backup taken before the write and the
        // command to restore it. A password's values show only as "*".
        EXPECT_EQ(dev.ui.Boxes(), Lines{c.report + J("\r\n書き込む前の設定はバックアップ ") + backups[0].path +
                                        J(" に保存されています（ovractl settings restore で戻せます）。")})
            << c.what;
    }
}

TEST_F(CheckedWrite, ApplyAndFileTransferTellTheDifferenceAndKeepTheChangeMarks) {
    TinyDevice dev;
    SettingsStore store;
    store.DefineItems(EmptyProfile());
    store.LoadDeviceSettings(dev.com, dev.ui, false);
    store.m_strWorkValue[kItemRingCount] = "5";
    // The device and the baseline both hold "2" and the working value is "5". The fake keeps "2",
    // so the read back differs.
    dev.table[kItemRingCount] = "2";
    store.m_items[kItemRingCount].m_strValue = "2";
    dev.keepSlot = kItemRingCount;
    EXPECT_FALSE(settings::ApplySettings(store, dev.com, dev.ui, settings::kTerminalWriteWords));
    ASSERT_EQ(dev.ui.Boxes().size(), 1u);
    // The message uses the terminal's words: "sent" and "device holds".
    EXPECT_NE(dev.ui.Boxes()[0].find(J("[15] その他の設定/着信ベル回数: sent 5, device holds 2")), std::string::npos);
    // Still to be applied: the device does not hold it.
    EXPECT_TRUE(store.IsChanged(kItemRingCount));
}

TEST(CheckWords, AFrontWordsTheSlotsAndTheWayBackItself) {
    settings::TableCheck check;
    check.read = AgreedRead::Agreed;
    check.mismatches = {{kItemRingCount, "5", "2"}, {kItemSmtpPassword, "new", "old"}, {38, "A", "B"}};
    const settings::CheckWords words = {settings::MismatchLineJapanese,
                                        [](const std::string& path) { return "[" + path + "]"; }};
    // Traced: a header line, then one line per mismatch in the given words. The password is masked
    // on both sides. Unnamed slot 38 gets only its index, with no section or key. The formatter's
    // output for the backup path comes last.
    EXPECT_EQ(settings::FailedCheckText(check, "/home/u/b.txt", words),
              J("Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。\r\n"
                "[15] その他の設定/着信ベル回数: 送った値 5／Ovraの値 2\r\n"
                "[23] 接続設定/SMTP認証Pass: 送った値 *／Ovraの値 *\r\n"
                "[38]: 送った値 A／Ovraの値 B\r\n"
                "[/home/u/b.txt]"));
}

// The backup sets slot 15 to "9". Faults in reads 1 and 2 leave no two of the three reads in
// agreement, so the restore writes nothing and slot 15 stays "dev15".
TEST_F(CheckedWrite, RestoreWritesNothingWhenTheReadsDisagree) {
    TinyDevice dev;
    ASSERT_TRUE(dev.Connect());
    Table table;
    for (int k = 0; k < kItemCount; ++k) table[k] = dev.table[k];
    table[15] = "9";
    const std::string backup = Write(table, Time(2026, 12, 1, 10, 0, 0));
    dev.dumpFaults = {{1, dev.ValuePosition(50, 1), true}, {2, dev.ValuePosition(55, 0), false}};
    // The queued true answers the restore's confirmation, so the refusal comes from the reads and
    // not from the user.
    dev.ui.answers.push_back(true);
    EXPECT_FALSE(settings::RestoreBackup(dev.com, dev.ui, backup));
    EXPECT_EQ(dev.ui.Boxes(), Lines{settings::InconsistentReadText()});
    EXPECT_FALSE(dev.Sent("wrsetup"));
    EXPECT_EQ(dev.table[15], "dev15");
}

} // namespace

namespace {

// Every read that saves or shows the table takes it only when two reads
// agree: the console's receive into a file, ovractl's settings read and the
// desktop's start-up load. Each returns what a user would get from it: the
// slot 15 value it saved or showed, or nothing.
using TableReader = std::function<std::optional<std::string>(TinyDevice&, const std::string& file)>;

// Gives nothing when the reader left no file. Otherwise gives the saved slot 15 value, or "?" when
// the key is missing.
std::optional<std::string> SavedRingCount(const std::string& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    return settings::GetPrivateProfileString(J("その他の設定"), J("着信ベル回数"), "?", file);
}

TEST_F(CheckedWrite, EveryReadThatSavesOrShowsTheTableIsAnAgreedRead) {
    const struct {
        const char* what;
        TableReader read;
    } readers[] = {
        {"console receive", [](TinyDevice& dev, const std::string& file) {
             SettingsStore store;
             dev.ui.files.push_back(file);
             settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui);
             return SavedRingCount(file);
         }},
        {"settings read", [](TinyDevice& dev, const std::string& file) {
             settings::ReadDeviceSettingsIntoFile(dev.com, dev.ui, file);
             return SavedRingCount(file);
         }},
        {"start-up load", [](TinyDevice& dev, const std::string&) -> std::optional<std::string> {
             SettingsStore store;
             store.LoadDeviceSettings(dev.com, dev.ui, false);
             if (!store.m_bSettingsLoaded) return std::nullopt;
             return store.m_strWorkValue[15];
         }},
    };
    TinyDevice probe;
    // A doubled byte at offset 2 of "dev15" gives "devv15", which only the unchecked case takes.
    const std::size_t in15 = probe.ValuePosition(15, 2), in16 = probe.ValuePosition(16, 1);
    const struct {
        const char* what;
        std::vector<Fault> faults;
        bool verify;
        std::optional<std::string> taken;
        int reads;
    } cases[] = {
        {"a doubled byte in the first read: the next two agree", {{1, in15, true}}, true, "dev15", 3},
        {"no two agree: nothing taken", {{1, in15, true}, {2, in16, false}}, true, std::nullopt, 3},
        {"--no-verify: one read, taken as it came", {{1, in15, true}}, false, "devv15", 1},
    };
    for (const auto& r : readers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.what) + ": " + c.what);
            TempDir dir;
            TinyDevice dev;
            // Turning off write checks also reduces every read to a single one, taken as it came.
            dev.com.m_bVerifyWrites = c.verify;
            dev.dumpFaults = c.faults;
            ASSERT_TRUE(dev.Connect());
            // Each reader is checked against each case with a fresh device and folder, so no read
            // is carried over.
            EXPECT_EQ(r.read(dev, dir.File("ZelData.txt")), c.taken);
            EXPECT_EQ(dev.reads, c.reads);
            if (!c.taken) {
                // When no two reads agree, the last box must be the inconsistent-table message.
                EXPECT_EQ(dev.ui.Boxes().back(), settings::InconsistentTableText());
            }
        }
    }
}

} // namespace
