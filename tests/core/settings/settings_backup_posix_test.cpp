// Backups in the XDG state folder, their file modes, and a folder or file in
// it that is not the user's own (Linux).
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <string>

#include "core/settings/settings_file_ops.h"
#include "tests/core/platform/temp_env.h"
#include "tests/core/settings/settings_backup_fixture.h"
#include "tests/support/helpers/unprivileged.h"

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(Backups, FileLiesInTheXdgStateFolderAndOnlyItsOwnerReadsIt) {
    Table table;
    TrickyTable(table);
    const std::string path = Write(table, Time(2026, 12, 12, 21, 45, 2));
    EXPECT_EQ(path, m_state.Path() + "/ZEL/backups/SN-0042_20261212-214502.txt");
    EXPECT_EQ(settings::BackupFolder(), m_state.Path() + "/ZEL/backups/");

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(settings::BackupFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Every folder on the way that the backup makes is closed to others,
// whatever the umask: ~/.local, ~/.local/state, ZEL and backups.
TEST_F(Backups, EveryFolderMadeForThemIsClosedToOthers) {
    for (const mode_t mask : {000, 022}) {
        SCOPED_TRACE(mask);
        TempDir home;
        ScopedStateHome state(home / ".local/state");
        const mode_t old = ::umask(mask);
        Table table;
        TrickyTable(table);
        const bool written = settings::WriteBackup(table, Time(2026, 12, 12, 21, 45, 2), m_ui);
        ::umask(old);
        ASSERT_TRUE(written);
        for (const char* made : {".local", ".local/state", ".local/state/ZEL", ".local/state/ZEL/backups"})
            EXPECT_EQ(ModeOf(home / made), 0700u) << made;
    }
}

// A backups folder (or ZEL above it) that is a link, a file or another
// user's: no backup goes there, the write does not start, the user hears
// why, and the place the link leads to is left as it was.
TEST_F(Backups, AFolderNotTheUsersOwnIsRefusedWithAMessage) {
    const uid_t other = unprivileged::ThrowAwayId();
    const struct {
        const char* what;
        std::function<void(const std::string& state, const std::string& elsewhere)> setUp;
        const char* refused; // below the state folder
        std::string why;
        bool needsRoot;
    } cases[] = {
        {"backups is a link",
         [](const std::string& state, const std::string& elsewhere) {
             fs::create_directories(state + "/ZEL");
             fs::create_symlink(elsewhere, state + "/ZEL/backups");
         },
         "/ZEL/backups", J(" はシンボリックリンクです。"), false},
        {"ZEL is a link",
         [](const std::string& state, const std::string& elsewhere) {
             fs::create_directories(state);
             fs::create_symlink(elsewhere, state + "/ZEL");
         },
         "/ZEL", J(" はシンボリックリンクです。"), false},
        {"backups is a file",
         [](const std::string& state, const std::string&) {
             fs::create_directories(state + "/ZEL");
             WriteFileBytes(state + "/ZEL/backups", "");
         },
         "/ZEL/backups", J(" はフォルダーではありません。"), false},
        {"backups is another user's",
         [other](const std::string& state, const std::string&) {
             fs::create_directories(state + "/ZEL/backups");
             ::chown((state + "/ZEL/backups").c_str(), other, other);
         },
         "/ZEL/backups", J(" は他のユーザーのフォルダーです。"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !unprivileged::MustSwitch()) continue; // only root gives folders away
        TempDir home;
        const std::string state = home / "state";
        const std::string elsewhere = home.MakeSubdir(home.Path(), "elsewhere");
        ::chmod(elsewhere.c_str(), 0755);
        c.setUp(state, elsewhere);
        ScopedStateHome scoped(state);
        TinyDevice dev;
        ASSERT_TRUE(dev.Connect());
        ASSERT_TRUE(dev.com.ReadAllSettings());
        const std::string file = home / "new.txt";
        WriteFileBytes(file, J("[その他の設定]\r\n着信ベル回数=7\r\n"));
        EXPECT_FALSE(settings::WriteFileSettingsToDevice(dev.com, dev.ui, file));
        EXPECT_FALSE(dev.Sent("wrsetup"));
        ASSERT_EQ(dev.ui.Boxes().size(), 1u);
        EXPECT_EQ(dev.ui.Boxes()[0], J("設定のバックアップを保存できないため、設定を書き込みませんでした。\r\n") +
                                         settings::BackupFolder() + "\r\n" + state + c.refused + c.why +
                                         (std::string(c.why) == J(" はシンボリックリンクです。")
                                              ? J("フォルダーを自分で作り直してください。")
                                              : std::string()));
        EXPECT_EQ(ModeOf(elsewhere), 0755u); // never changed through the link
        EXPECT_TRUE(fs::is_empty(elsewhere));
        EXPECT_TRUE(settings::ListBackups("SN-2026-000123").empty());
        // A restore of "the newest backup" says the same instead of "none".
        TinyDevice again;
        ASSERT_TRUE(again.Connect());
        EXPECT_FALSE(settings::RestoreBackup(again.com, again.ui, ""));
        EXPECT_EQ(again.ui.Boxes(), std::vector<std::string>{J("設定のバックアップのフォルダーを使えません。\r\n") +
                                                             state + c.refused + c.why +
                                                             (std::string(c.why) == J(" はシンボリックリンクです。")
                                                                  ? J("フォルダーを自分で作り直してください。")
                                                                  : std::string())});
    }
}

// A backup file someone else put in the folder, or could have changed, is
// neither listed nor restored: it might carry any table.
TEST_F(Backups, AFileNotTheUsersOwnIsNeitherListedNorRestored) {
    Table table;
    TrickyTable(table);
    table[38] = "SN-2026-000123";
    const std::string good = Write(table, Time(2026, 12, 1, 0, 0, 0));
    table[0] = "planted";
    const std::string writable = Write(table, Time(2026, 12, 2, 0, 0, 0));
    ::chmod(writable.c_str(), 0622);
    std::string planted;
    if (unprivileged::MustSwitch()) {
        planted = Write(table, Time(2026, 12, 3, 0, 0, 0));
        ASSERT_EQ(::chown(planted.c_str(), unprivileged::ThrowAwayId(), unprivileged::ThrowAwayId()), 0);
    }
    const auto backups = settings::ListBackups("SN-2026-000123");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].path, good);

    // The same for such a file anywhere else, and for a link to a good one.
    TempDir elsewhere;
    const std::string copied = elsewhere / "copy.txt";
    fs::copy_file(writable, copied);
    ::chmod(copied.c_str(), 0602);
    const std::string link = elsewhere / "link.txt";
    fs::create_symlink(good, link);
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {writable, "このファイルは他のユーザーも書き換えられるため、戻しません。"},
        {copied, "このファイルは他のユーザーも書き換えられるため、戻しません。"},
        {link, "このファイルはシンボリックリンクか、普通のファイルではないため、戻しません。"},
        {planted, "このファイルは他のユーザーのものなので、戻しません。"},
    };
    for (const auto& r : refused) {
        if (r.path.empty()) continue;
        TinyDevice dev;
        ASSERT_TRUE(dev.Connect());
        EXPECT_FALSE(settings::RestoreBackup(dev.com, dev.ui, r.path)) << r.path;
        EXPECT_FALSE(dev.Sent("wrsetup")) << r.path;
        EXPECT_EQ(dev.ui.Boxes(), std::vector<std::string>{J(r.why) + "\r\n" + r.path});
    }
    // The newest of its own is what a restore without a name takes.
    TinyDevice dev;
    ASSERT_TRUE(dev.Connect());
    dev.ui.answers = {true}; // OK to the restore
    ASSERT_TRUE(settings::RestoreBackup(dev.com, dev.ui, ""));
    EXPECT_EQ(dev.table[0], " lead");
}

// As a user who is not root: a backups folder that is a link to a folder of
// root's (where root's backups lie) is refused, nothing of root's is listed
// and the user's backup goes nowhere.
TEST_F(Backups, AsAnotherUserALinkToRootsBackupsIsRefused) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make folders of two owners";
    Table table;
    TrickyTable(table);
    Write(table, Time(2026, 12, 1, 0, 0, 0)); // root's backup in root's folder
    TempDir home;
    const std::string state = home / "state";
    fs::create_directories(state + "/ZEL");
    fs::create_symlink(settings::BackupFolder(), state + "/ZEL/backups");
    for (const std::string& mine : {home.Path(), state, state + "/ZEL", state + "/ZEL/backups"})
        ::lchown(mine.c_str(), unprivileged::ThrowAwayId(), unprivileged::ThrowAwayId());
    const std::string rootsFolder = settings::BackupFolder();
    const int held = unprivileged::Run([&] {
        ScopedStateHome scoped(state);
        RecordingUi ui;
        return settings::ListBackups("SN-0042").empty() &&
               !settings::WriteBackup(table, Time(2026, 12, 2, 0, 0, 0), ui) && ui.Boxes().size() == 1 &&
               ui.Boxes()[0].find(J(" はシンボリックリンクです。")) != std::string::npos;
    });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
    EXPECT_EQ(ModeOf(rootsFolder.substr(0, rootsFolder.size() - 1)), 0700u);
    EXPECT_EQ(Names("SN-0042").size(), 1u);
}

} // namespace

namespace {

// Whether `path` exists, as the test's user sees it.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Another user's folders, open to everyone (a shared folder): a home
// without .local, and a state folder.
struct OthersTree {
    TempDir home, top;
    std::string state = top / "state";
    explicit OthersTree(uid_t owner) {
        ::chmod(top.Path().c_str(), 0755);
        ::mkdir(state.c_str(), 0777);
        for (const std::string& folder : {home.Path(), state}) {
            ::chmod(folder.c_str(), 0777);
            ::chown(folder.c_str(), owner, owner);
        }
    }
};

// No backup folder is made inside another user's folder, and a state folder
// of another user above ZEL is refused: nothing written, nothing made, the
// folder named in the message.
bool OthersFoldersAreRefused(const OthersTree& tree) {
    Table table;
    TrickyTable(table);
    bool held = true;
    {
        // As root started with another user's HOME.
        ScopedEnv home("HOME", tree.home.Path());
        ScopedEnv state("XDG_STATE_HOME", std::nullopt);
        RecordingUi ui;
        held = held && !settings::WriteBackup(table, Time(2026, 12, 1, 0, 0, 0), ui) &&
               !Exists(tree.home / ".local") && ui.Boxes().size() == 1 &&
               ui.Boxes()[0].find(tree.home.Path() + J(" は他のユーザーのフォルダーです。")) != std::string::npos;
    }
    {
        ScopedStateHome scoped(tree.state);
        RecordingUi ui;
        held = held && !settings::WriteBackup(table, Time(2026, 12, 1, 0, 0, 0), ui) &&
               !Exists(tree.state + "/ZEL") && settings::ListBackups("SN-0042").empty() &&
               settings::BackupFolderRefusal().find(tree.state + J(" は他のユーザーのフォルダーです。")) !=
                   std::string::npos;
    }
    return held;
}

TEST(BackupFolders, NoFolderIsMadeOrUsedInAnotherUsersTree) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make folders of another owner";
    const uid_t second = unprivileged::ThrowAwayId();
    // As root, run with the second user's folders.
    EXPECT_TRUE(OthersFoldersAreRefused(OthersTree(second))) << "as root";
    // As the second user, with a third user's folders.
    const uid_t third = second + 1;
    ASSERT_EQ(getpwuid(third), nullptr);
    const OthersTree thirds(third);
    const int held = unprivileged::Run([&] { return OthersFoldersAreRefused(thirds); });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1) << "as a second user";
}

} // namespace
