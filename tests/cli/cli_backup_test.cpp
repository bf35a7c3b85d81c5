// ovractl's backups before a write, settings diff, backups and restore, and
// find --all, against simulated devices.
#include <regex>

#include "core/settings/item_table.h"
#include "core/settings/settings_backup.h"
#include "tests/support/fixtures/cli_fixture.h"

namespace {

// A device whose unnamed slots hold values of its own, and a settings file
// that changes some of its named items.
class CliBackupTest : public CliTest {
protected:
    void SetUp() override {
        StartDevice();
        std::vector<std::string> table = Device().Table();
        table[38] = "SN-0042";
        table[55] = "device-own";
        table[36] = "03-1111-2222";
        Device().SetTable(table);
        m_before = table;
    }

    // The device's settings file as `settings read` writes it (UTF-8 text).
    std::string DeviceFile() {
        const std::string path = m_work.File("device.txt");
        const CliResult r = Run({"settings", "read", path});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return U(ReadFileBytes(path));
    }
    // `utf8` as a CP932 settings file in the work folder.
    std::string File(const std::string& name, const std::string& utf8) {
        const std::string path = m_work.File(name);
        WriteFileBytes(path, platform::Utf8ToCp932(utf8));
        return path;
    }
    std::string ChangedFile() { return File("new.txt", "[その他の設定]\r\n着信ベル回数=5\r\nFAX-ID=09-8765-4321\r\n"); }
    std::vector<std::string> BackupNames() {
        std::vector<std::string> names;
        for (const auto& b : settings::ListBackups("SN-0042")) names.push_back(b.name);
        return names;
    }

    std::vector<std::string> m_before;
};

TEST_F(CliBackupTest, WriteLeavesABackupAndRestorePutsBackTheWholeTable) {
    const CliResult write = Run({"settings", "write", ChangedFile()});
    ASSERT_EQ(write.exitCode, 0) << write.err;
    ASSERT_EQ(Device().Table()[15], "5");

    const std::vector<std::string> names = BackupNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(SN-0042_\d{8}-\d{6}\.txt)"))) << names[0];
    EXPECT_EQ(settings::BackupFolder(), m_sim->StateHome() + "/ZEL/backups/");

    // The device's own slots change too before the restore (a service
    // engineer's single-item write, say): the restore takes all 64 back.
    std::vector<std::string> changed = Device().Table();
    changed[55] = "changed since";
    Device().SetTable(changed);
    m_sim->Device().ClearReceived();

    const CliResult restore = Run({"--yes", "settings", "restore"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(restore.out, "");
    EXPECT_NE(restore.err.find("Ovraの設定を " + names[0] + " の内容に戻しました。"), std::string::npos) << restore.err;
    const std::vector<std::string> after = Device().Table();
    for (int k = 0; k < 64; ++k) EXPECT_EQ(after[k], m_before[k]) << k;
    EXPECT_TRUE(DeviceReceived("wrsetup"));

    // The restore backed up the table it replaced, so it can be undone too.
    EXPECT_EQ(BackupNames().size(), 2u);
}

TEST_F(CliBackupTest, RestoreAsksFirstAndWithoutAnAnswerChangesNothing) {
    ASSERT_EQ(Run({"settings", "write", ChangedFile()}).exitCode, 0);
    const std::vector<std::string> written = Device().Table();
    m_sim->Device().ClearReceived();

    const CliResult r = Run({"settings", "restore"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("の内容に戻します。\nよろしいですか？"), std::string::npos) << r.err;
    EXPECT_FALSE(DeviceReceived("wrsetup"));
    EXPECT_EQ(Device().Table(), written);
    EXPECT_EQ(BackupNames().size(), 1u);
}

TEST_F(CliBackupTest, AnotherDevicesBackupRestoresTheNamedItemsOnly) {
    ASSERT_EQ(Run({"settings", "write", ChangedFile()}).exitCode, 0);
    const std::string backup = BackupNames().at(0);

    // Now another device is on the line: its serial number and own slots stay.
    std::vector<std::string> other = Device().Table();
    other[38] = "SN-0077";
    other[55] = "other-own";
    Device().SetTable(other);

    // It has no backup of its own yet: the newest of another device is not taken.
    const CliResult none = Run({"--yes", "settings", "restore"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("このOvra（製品連番 SN-0077）のバックアップがありません。"), std::string::npos) << none.err;
    EXPECT_EQ(Device().Table(), other);

    const CliResult r = Run({"--yes", "settings", "restore", backup});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("このバックアップは別のOvra（製品連番 SN-0042）のものです。\n"
                         "名前のある設定項目だけを戻し、このOvraの製品連番と名前のない項目はそのままにします。"),
              std::string::npos)
        << r.err;
    const std::vector<std::string> after = Device().Table();
    for (int k = 0; k < 64; ++k) EXPECT_EQ(after[k], settings::IsNamedItem(k) ? m_before[k] : other[k]) << k;
}

// A restore takes backups only: a bare name is a file of the backup folder,
// never one of the current folder, and a file holding no setting is refused.
// A UTF-8 settings file whose text the device cannot store is refused too.
TEST_F(CliBackupTest, ARestoreTakesOnlyBackupsAndAWriteOnlyStorableText) {
    File("notes.txt", "[その他の設定]\r\n着信ベル回数=9\r\n");
    const CliResult bare = Run({"--yes", "settings", "restore", "notes.txt"});
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_NE(bare.err.find(settings::BackupFolder() + "notes.txt"), std::string::npos) << bare.err;

    WriteFileBytes(m_work.File("shopping.txt"), "milk\nbread\n");
    const CliResult none = Run({"--yes", "settings", "restore", "./shopping.txt"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "このファイルにはOvraの設定がひとつもないため、戻しません。\n./shopping.txt\n");

    WriteFileBytes(m_work.File("utf8.txt"), "[メール設定]\n送信元名前=Café\n");
    const CliResult utf8 = Run({"settings", "write", "utf8.txt"});
    EXPECT_EQ(utf8.exitCode, 1);
    EXPECT_EQ(utf8.err, "設定ファイルにOvraが保存できない文字があるため、使えません。\nutf8.txt\n"
                        "[メール設定] 送信元名前 の値の文字 U+00E9\n");
    EXPECT_EQ(Device().Table(), m_before);
    EXPECT_FALSE(DeviceReceived("wrsetup"));
}

TEST_F(CliBackupTest, BackupsAreListedNewestFirst) {
    const CliResult empty = Run({"settings", "backups"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.out, "");

    const std::string file = ChangedFile();
    ASSERT_EQ(Run({"settings", "write", file}).exitCode, 0);
    ASSERT_EQ(Run({"settings", "write", file}).exitCode, 0);
    const CliResult r = Run({"settings", "backups"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    const std::vector<std::string> names = BackupNames();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(names.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, std::regex(R"((\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\t(.*))")))
            << lines[i];
        EXPECT_EQ(m[7].str(), names[i]);
        // The time shown is the one in the name.
        EXPECT_EQ(names[i].substr(8, 15),
                  m[1].str() + m[2].str() + m[3].str() + "-" + m[4].str() + m[5].str() + m[6].str());
    }
}

TEST_F(CliBackupTest, NoBackupNoWrite) {
    // The state folder is a plain file: no backup folder can be made there.
    const std::string blocked = m_work.File("blocked");
    WriteFileBytes(blocked, "");
    CliRun run;
    run.args = {"settings", "write", ChangedFile()};
    run.env = {{"XDG_STATE_HOME", blocked}};
    run.workDir = m_work.Path();
    const CliResult r = RunOvractl(run);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(
        r.err.rfind(
            "設定のバックアップを保存できないため、設定を書き込みませんでした。\n" + blocked + "/ZEL/backups/\n", 0),
        0u)
        << r.err;
    EXPECT_FALSE(DeviceReceived("wrsetup"));
    EXPECT_EQ(Device().Table(), m_before);
}

TEST_F(CliBackupTest, DiffListsWhatAWriteWouldChange) {
    const std::string device = DeviceFile();
    // `text` with the line that starts with `from` replaced by `to` ("" drops it).
    const auto edit = [](const std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find("\r\n" + from) + 2;
        const std::size_t end = text.find("\r\n", at);
        return text.substr(0, at) + to + (to.empty() ? "" : "\r\n") + text.substr(end + 2);
    };
    // "[NN] section/key: old → new" as the terminal shows it.
    const auto line = [](int k, const std::string& before, const std::string& after) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "[%02d] ", k);
        const auto& n = settings::ItemNameOf(k);
        const bool hide = settings::IsPasswordItem(k);
        return tag + U(n.section) + "/" + U(n.key) + ": " + (hide ? "*" : U(before)) + " → " + (hide ? "*" : after);
    };
    // An empty file: every named item not at its default changes to it.
    std::vector<std::string> toDefaults;
    for (int k = 0; k < 64; ++k) {
        const std::string def = settings::IsNamedItem(k) ? settings::ItemNameOf(k).defaultValue : m_before[k];
        if (m_before[k] != def) toDefaults.push_back(line(k, m_before[k], U(def)));
    }
    ASSERT_GT(toDefaults.size(), 10u);

    const std::string ring = edit(device, "着信ベル回数=", "着信ベル回数=5");
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"the device's own file", device, {}},
        {"one value", ring, {line(15, m_before[15], "5")}},
        {"a password, masked",
         edit(device, "SMTP認証Pass=", "SMTP認証Pass=geheim"),
         {"[23] 接続設定/SMTP認証Pass: * → *"}},
        {"a missing key takes its default", edit(device, "FAX-ID=", ""), {"[36] その他の設定/FAX-ID: 03-1111-2222 → "}},
        {"double-byte text",
         edit(device, "送信元名前=", "送信元名前=山田 太郎"),
         {line(24, m_before[24], "山田 太郎")}},
        {"two values, in slot order",
         edit(ring, "DNS1=", "DNS1=192.0.2.1"),
         {line(15, m_before[15], "5"), line(18, m_before[18], "192.0.2.1")}},
        {"quotes and the letter case of a name change nothing",
         edit(edit(device, "着信ベル回数=", "着信ベル回数=\"" + U(m_before[15]) + "\""),
              "SMTP認証ID=", "smtp認証id=" + U(m_before[22])),
         {}},
        {"letter case of a value does change",
         edit(device, "SMTP認証ID=", "SMTP認証ID=X" + U(m_before[22])),
         {line(22, m_before[22], "X" + U(m_before[22]))}},
        {"an empty file", "", toDefaults},
    };
    for (const auto& c : cases) {
        const CliResult r = Run({"settings", "diff", File("case.txt", c.file)});
        EXPECT_EQ(r.exitCode, c.lines.empty() ? 0 : 1) << c.what << "\n" << r.err;
        EXPECT_EQ(Lines(r.out), c.lines) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
    }
    EXPECT_FALSE(DeviceReceived("wrsetup"));
    EXPECT_TRUE(BackupNames().empty());

    // Trouble is 2, as with diff: a missing file, no device.
    const CliResult missing = Run({"settings", "diff", m_work.File("no-such.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    const CliResult noDevice = Run({"--port", "COM9", "settings", "diff", File("case.txt", device)});
    EXPECT_EQ(noDevice.exitCode, 2);
    EXPECT_EQ(noDevice.err, "Ovraに接続できません。\nCOM9 が見つかりません。\n");
}

TEST_F(CliTest, FindAllPrintsEveryDeviceOnTheBenchInPortOrder) {
    // Three simulated devices, linked afterwards into one port folder: two
    // Ovras on COM3 and COM5, and on COM4 something else that answers "?".
    SimConfig other = FastDevice();
    other.identity = "MODEM OK";
    SimInProcess five(FastDevice(), 0), four(other, 0), three(FastDevice(), 0);
    ASSERT_TRUE(five.Ready() && four.Ready() && three.Ready());
    SimConfigHome bench;
    SimPortLink link3, link4, link5;
    std::string error;
    ASSERT_TRUE(link5.Create(SimComLinkPath(5), five.SlavePath(), &error)) << error;
    ASSERT_TRUE(link4.Create(SimComLinkPath(4), four.SlavePath(), &error)) << error;
    ASSERT_TRUE(link3.Create(SimComLinkPath(3), three.SlavePath(), &error)) << error;

    const CliResult all = Run({"find", "--all"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out, "COM3\nCOM5\n");
    EXPECT_EQ(all.err, "");

    // --port addresses one of them; plain find keeps naming the first.
    EXPECT_EQ(Run({"--port", "COM5", "find", "--all"}).out, "COM5\n");
    EXPECT_EQ(Run({"find"}).out, "COM3\n");
}

} // namespace
