/*
 * Tests the settings store and the bulk table write. The store reads baselines for named items
 * from a Profile in DefineItems, takes the device's whole table in LoadDeviceSettings, and keeps
 * edits in m_strWorkValue, which IsChanged compares with the baseline; RevertWorkValues and
 * CommitWorkValues move values between the two. SendTableToDevice checks every value before any
 * traffic, reads the device's table so that unnamed slots go back as the device held them, and
 * then writes. The TinyDevice fake stands for the device throughout, and EveryKeyProfile records
 * which keys are read.
 */
#include <gtest/gtest.h>
#include <filesystem>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/apply.h"
#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/settings_store.h"
#include "core/settings/table_transfer.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/tiny_device.h"

using settings::SendResult;
using settings::SendTableToDevice;

namespace {

// Answers every read with "P:" + key and remembers what was asked.
class EveryKeyProfile : public Profile {
public:
    // The default is ignored, so each answer names its own key. The answers are never blank and
    // are easy to trace.
    std::string GetString(const std::string& section, const std::string& key, const std::string&) const override {
        asked.emplace_back(section, key);
        return "P:" + key;
    }
    // Mutable because GetString is const, yet each call must be recorded.
    mutable std::vector<std::pair<std::string, std::string>> asked;
};

TEST(ItemTable, NamesFortyFourSlotsWithTheirDefaults) {
    // There are 20 unnamed slots. The loop below checks all three sets slot by slot against the
    // table's own answers.
    const std::set<int> unnamed = {8, 17, 26, 35, 38, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    const std::set<int> zero = {6, 9, 11, 12, 14, 16, 21, 25, 27, 28, 39, 40, 41, 42, 43, 44, 45, 48};
    const std::set<int> passwords = {2, 23, 34}; // never shown
    SettingsStore store;
    store.DefineItems(EmptyProfile());
    for (int k = 0; k < kItemCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(settings::IsNamedItem(k), unnamed.count(k) == 0);
        EXPECT_EQ(settings::IsPasswordItem(k), passwords.count(k) == 1);
        // Default rule: "1" for slot 15, "0" for the zero set and empty for all the rest, held in
        // both the value and the default.
        const std::string expected = k == 15 ? "1" : zero.count(k) ? "0" : "";
        EXPECT_EQ(store.m_items[k].m_strValue, expected);
        EXPECT_EQ(store.m_items[k].m_strDefault, expected);
        EXPECT_TRUE(store.m_strWorkValue[k].empty()); // the start does not fill them
    }
    EXPECT_EQ(store.m_items[kItemSmtpAccount].m_strSection, J("接続設定"));
    EXPECT_EQ(store.m_items[kItemSmtpAccount].m_strKey, J("SMTP認証ID"));
    EXPECT_EQ(store.m_items[kItemForwardAddress2].m_strKey, J("送信先メールアドレス1サブ"));
}

TEST(SettingsStore, UnnamedItemsAreNeverReadFromTheProfile) {
    EveryKeyProfile profile;
    SettingsStore store;
    store.DefineItems(profile);
    // Only named items are read, 44 of them, each with a non-empty section and key.
    EXPECT_EQ(profile.asked.size(), 44u);
    for (const auto& a : profile.asked) EXPECT_FALSE(a.first.empty() || a.second.empty());
    EXPECT_EQ(store.m_items[kItemSmtpServer].m_strValue, "P:SMTP");
    // Calling Load on an unnamed item leaves it empty and asks the profile nothing, so the count
    // stays at 44.
    for (int k : {8, 38, 63}) {
        store.m_items[k].Load(profile);
        EXPECT_EQ(store.m_items[k].m_strValue, "") << k;
    }
    EXPECT_EQ(profile.asked.size(), 44u);
}

// The profile file (Linux: UserProfilePath()) is only ever read.
TEST(SettingsStore, UserProfileIsReadAndNeverWritten) {
    TempDir dir;
    const std::string path = dir.File("ZEL/OvraWin.ini");

    SettingsStore empty;
    // A missing file gives defaults, and the file must not be created.
    empty.DefineItems(IniFileProfile(path)); // no file yet: defaults, and no file made
    EXPECT_EQ(empty.m_items[kItemRingCount].m_strValue, "1");
    EXPECT_FALSE(std::filesystem::exists(path));

    dir.MakeSubdir(dir.Path(), "ZEL");
    const std::string bytes = J("[その他の設定]\r\n着信ベル回数=4\r\n");
    WriteFileBytes(path, bytes);
    SettingsStore store;
    store.DefineItems(IniFileProfile(path));
    EXPECT_EQ(store.m_items[kItemRingCount].m_strValue, "4");
    EXPECT_EQ(store.m_items[kItemSpeaker].m_strValue, "0");
    // After the load, the file's bytes are exactly as written.
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

TEST(SettingsStore, LoadDeviceSettingsTakesTheWholeTable) {
    for (bool show : {true, false}) {
        TinyDevice dev;
        SettingsStore store;
        store.DefineItems(EveryKeyProfile());
        // The progress window opens only when show is true, and it must be closed again afterwards
        // (openWindows back to 0).
        store.LoadDeviceSettings(dev.com, dev.ui, show);
        EXPECT_TRUE(store.m_bSettingsLoaded);
        for (int k = 0; k < kItemCount; ++k) {
            EXPECT_EQ(store.m_items[k].m_strValue, dev.table[k]) << k;
            EXPECT_EQ(store.m_strWorkValue[k], dev.table[k]) << k;
            EXPECT_FALSE(store.IsChanged(k)) << k;
        }
        int opened = 0;
        for (const auto& e : dev.ui.events)
            if (e.kind == RecordingUi::Event::WindowOpen) {
                ++opened;
                EXPECT_EQ(e.text, J("Ovraと通信中・・"));
            }
        EXPECT_EQ(opened, show ? 1 : 0);
        EXPECT_EQ(dev.ui.openWindows, 0);
        EXPECT_TRUE(dev.ui.Boxes().empty());
    }
}

TEST(SettingsStore, FailedLoadLeavesFlagFalseAndWorkingValuesEmpty) {
    struct Case {
        const char* name;
        bool devicePresent;
    } cases[] = {{"dump without OK", true}, {"no device", false}};
    for (const Case& c : cases) {
        TinyDevice dev;
        ScriptedPorts noPorts;
        dev.dumpOk = false;
        // With no ports to open, the device cannot be reached at all.
        if (!c.devicePresent) dev.com.SetPortOpener(noPorts);
        SettingsStore store;
        store.DefineItems(EveryKeyProfile());
        // The flag and working values are set first, so the test can see the failure clear them.
        store.m_bSettingsLoaded = true;
        for (auto& w : store.m_strWorkValue) w = "edited";

        store.LoadDeviceSettings(dev.com, dev.ui, true);
        EXPECT_FALSE(store.m_bSettingsLoaded) << c.name;
        for (int k = 0; k < kItemCount; ++k) EXPECT_EQ(store.m_strWorkValue[k], "") << c.name << k;
        // The baseline read from the profile survives a failed load.
        EXPECT_EQ(store.m_items[kItemSmtpServer].m_strValue, "P:SMTP") << c.name;
        EXPECT_EQ(dev.ui.openWindows, 0) << c.name;
        // A named item with a non-empty baseline now counts as changed.
        EXPECT_TRUE(store.IsChanged(20)) << c.name;
        // Slot 38 is unnamed, so its baseline was never filled. Empty equals empty and it is not
        // changed.
        EXPECT_FALSE(store.IsChanged(38)) << c.name;
    }
}

TEST(SettingsStore, RevertAndCommitWorkValues) {
    TinyDevice dev;
    SettingsStore store;
    store.DefineItems(EmptyProfile());
    store.LoadDeviceSettings(dev.com, dev.ui, false);

    store.m_strWorkValue[kItemSmtpServer] = "DEV20"; // letter case alone makes a change
    EXPECT_TRUE(store.IsChanged(20));
    // Revert copies each baseline back into its working value.
    store.RevertWorkValues();
    EXPECT_EQ(store.m_strWorkValue[kItemSmtpServer], "dev20");
    EXPECT_FALSE(store.IsChanged(20));

    store.m_strWorkValue[kItemSmtpServer] = "smtp.example.jp";
    store.m_strWorkValue[kItemSerialNumber] = "edited"; // no page does this; the store must not carry it
    // Commit copies working values to the baseline and to the connection's values for named items
    // only, so the serial number keeps the device's value in both.
    store.CommitWorkValues(dev.com);
    EXPECT_EQ(store.m_items[kItemSmtpServer].m_strValue, "smtp.example.jp");
    EXPECT_EQ(dev.com.m_values[kItemSmtpServer], "smtp.example.jp");
    EXPECT_EQ(store.m_items[kItemSerialNumber].m_strValue, "SN-2026-000123");
    EXPECT_EQ(dev.com.m_values[kItemSerialNumber], "SN-2026-000123");
}

// The table an unread store holds: named slots edited, unnamed ones empty.
void FillNamed(Table& values) {
    // "pc" plus k differs from the fake's "dev" plus k, so each slot shows whether it was sent
    // from this table or kept from the device.
    for (int k = 0; k < kItemCount; ++k) values[k] = settings::IsNamedItem(k) ? "pc" + std::to_string(k) : "";
}

TEST(SendTableToDevice, UncheckedReadsTheTableOnceSoUnnamedSlotsSurvive) {
    TinyDevice dev;
    dev.com.m_bVerifyWrites = false; // ovractl --no-verify
    ASSERT_TRUE(dev.Connect());
    Table deviceBefore;
    for (int k = 0; k < kItemCount; ++k) deviceBefore[k] = dev.table[k];

    Table values;
    FillNamed(values);
    EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values), SendResult::Sent);

    Table expected;
    for (int k = 0; k < kItemCount; ++k) expected[k] = settings::IsNamedItem(k) ? values[k] : deviceBefore[k];
    EXPECT_EQ(dev.reads, 1);
    // The read comes before the write, because it supplies the unnamed slots.
    EXPECT_LT(dev.line.Written().find("rdsetup\r"), dev.line.Written().find("wrsetup\r"));
    EXPECT_EQ(dev.SentAfterWrsetup(), TinyDevice::ItemLines(expected));
    EXPECT_EQ(dev.table[kItemSerialNumber], "SN-2026-000123");
    // Slot 55 is unnamed and holds a value of the device's own, which must come back unchanged.
    EXPECT_EQ(dev.table[55], J("装置専用"));
    EXPECT_TRUE(dev.ui.Boxes().empty());

    // Read once in this run: the next write sends without reading again.
    values[kItemSmtpServer] = "again";
    EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values), SendResult::Sent);
    // Still 1: with checks turned off, the first read is reused.
    EXPECT_EQ(dev.reads, 1);
    EXPECT_EQ(dev.table[kItemSmtpServer], "again");
    EXPECT_EQ(dev.table[kItemSerialNumber], "SN-2026-000123");
}

TEST(SendTableToDevice, WritesNothingWhenTheTableCannotBeRead) {
    TinyDevice dev;
    dev.dumpOk = false;
    ASSERT_TRUE(dev.Connect());
    Table values;
    FillNamed(values);
    // With no good read the unnamed slots are unknown, so nothing is written and one box explains
    // why.
    EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values), SendResult::ReadFailed);
    EXPECT_FALSE(dev.Sent("wrsetup"));
    EXPECT_EQ(dev.ui.Boxes(),
              std::vector<std::string>{J("Ovraから現在の設定を読み出せなかったため、設定を書き込みませんでした。")});
    EXPECT_EQ(dev.table[kItemSerialNumber], "SN-2026-000123");
}

TEST(SendTableToDevice, RefusesUnsendableValuesNamingTheItem) {
    struct Case {
        const char* name;
        int index;
        std::string value;
        std::string reason;
    } cases[] = {
        {"295 bytes", 23, std::string(295, 'p'), J("の値が長すぎます（295バイト）。\r\n294バイト以内にしてください。")},
        {"file-sized", 4, std::string(4095, 'a'), J("の値が長すぎます（4095バイト）。")},
        {"CR", 20, "smtp\rwrsetup", J("の値に改行などの使用できない文字が含まれています。")},
        {"LF", 36, "a\nb", J("の値に改行などの使用できない文字が含まれています。")},
        {"zero byte", 24, std::string("a\0b", 3), J("の値に改行などの使用できない文字が含まれています。")},
    };
    for (const Case& c : cases) {
        TinyDevice dev;
        ASSERT_TRUE(dev.Connect());
        Table values;
        FillNamed(values);
        values[c.index] = c.value;
        EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values), SendResult::Unsendable) << c.name;
        // Nothing at all went to the device, not even the read.
        EXPECT_FALSE(dev.Sent("rdsetup")) << c.name;
        EXPECT_FALSE(dev.Sent("wrsetup")) << c.name;
        const auto& n = settings::ItemNameOf(c.index);
        ASSERT_EQ(dev.ui.Boxes().size(), 1u) << c.name;
        const std::string box = dev.ui.Boxes()[0];
        EXPECT_NE(box.find("[" + n.section + "] " + n.key + c.reason), std::string::npos) << c.name;
        // A refused table never reaches the connection's values.
        EXPECT_EQ(dev.com.m_values[c.index], "") << c.name;
    }

    // 294 bytes is the most that fits, and goes.
    TinyDevice dev;
    ASSERT_TRUE(dev.Connect());
    Table values;
    FillNamed(values);
    values[kItemSmtpPassword] = std::string(294, 'p');
    EXPECT_EQ(SendTableToDevice(dev.com, dev.ui, values), SendResult::Sent);
    EXPECT_EQ(dev.table[kItemSmtpPassword], values[kItemSmtpPassword]);
}

// Changing slot 15 while the fake refuses slot 10 shows that one refused slot fails the whole
// apply. Nothing is committed, and slot 15 stays changed.
TEST(SettingsStore, ApplyCommitsOnlyWhatTheDeviceTook) {
    TinyDevice dev;
    SettingsStore store;
    store.DefineItems(EmptyProfile());
    store.LoadDeviceSettings(dev.com, dev.ui, false);
    store.m_strWorkValue[kItemRingCount] = "3";

    dev.refuseItem = 10;
    EXPECT_FALSE(settings::ApplySettings(store, dev.com, dev.ui, settings::kTerminalWriteWords));
    EXPECT_TRUE(store.IsChanged(15)); // still to be applied
    EXPECT_EQ(store.m_items[kItemRingCount].m_strValue, "dev15");

    dev.refuseItem = -1;
    // Once the refusal is lifted, the same pending change applies. The baseline and the device
    // both hold "3" and the serial number is untouched.
    EXPECT_TRUE(settings::ApplySettings(store, dev.com, dev.ui, settings::kTerminalWriteWords));
    EXPECT_FALSE(store.IsChanged(15));
    EXPECT_EQ(store.m_items[kItemRingCount].m_strValue, "3");
    EXPECT_EQ(dev.table[kItemRingCount], "3");
    EXPECT_EQ(dev.table[kItemSerialNumber], "SN-2026-000123");
}

} // namespace
