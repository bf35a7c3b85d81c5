// The folders the programs keep private data in: made closed to others
// whatever the umask, and a link, a file or another user's folder in the
// place of one of ours refused without being changed; files of our own.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/safe_file.h"
#include "safe_file_fixture.h"
#include "tests/support/helpers/files.h"
#include "tests/support/helpers/unprivileged.h"

namespace fs = std::filesystem;

namespace {

using Refusal = platform::FolderCheck::Refusal;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Each umask is tried in turn: with 000 or 022 a plain mkdir would leave group or world bits open,
// so the 0700 checks below show that MakePrivateFolder sets the modes itself instead of relying on
// the mask.
TEST(PrivateFolder, EveryFolderMadeIsClosedToOthersWhateverTheUmask) {
    for (const mode_t mask : {000, 022, 077}) {
        SCOPED_TRACE(mask);
        // The old mask is put back right after MakePrivateFolder and before any ASSERT, so a
        // failed assertion cannot leave a changed umask for later tests.
        const mode_t old = ::umask(mask);
        TempDir dir;
        const std::string folder = dir / ".local/state/ZEL/backups/";
        const platform::FolderCheck check = platform::MakePrivateFolder(folder, 2);
        ::umask(old);
        ASSERT_TRUE(check.Ok()) << platform::EnglishReason(check.reason);
        // Every level the call created is expected at 0700, down to .local itself. The next test
        // shows the other side: an existing folder above the last two is left as it was.
        for (const char* made : {".local", ".local/state", ".local/state/ZEL", ".local/state/ZEL/backups"})
            EXPECT_EQ(ModeOf(dir / made), 0700u) << made;
        // CheckPrivateFolder must accept what MakePrivateFolder has just made, with the same path
        // and the same second argument.
        EXPECT_TRUE(platform::CheckPrivateFolder(folder, 2).Ok());
    }
}

TEST(PrivateFolder, OursOpenToOthersIsClosedAndTheFoldersAboveAreLeftAlone) {
    TempDir dir;
    // create_directories goes through the umask, so explicit chmods follow to give known modes,
    // with ZEL left open to all.
    fs::create_directories(dir / "state/ZEL/backups");
    ::chmod((dir / "state").c_str(), 0755);
    ::chmod((dir / "state/ZEL").c_str(), 0777);
    ::chmod((dir / "state/ZEL/backups").c_str(), 0755);
    ASSERT_TRUE(platform::MakePrivateFolder(dir / "state/ZEL/backups/", 2).Ok());
    EXPECT_EQ(ModeOf(dir / "state"), 0755u); // the user's own affair
    EXPECT_EQ(ModeOf(dir / "state/ZEL"), 0700u);
    EXPECT_EQ(ModeOf(dir / "state/ZEL/backups"), 0700u);
}

// A link, a file or another user's folder where ours should be: refused,
// named, and nothing changed, least of all through the link.
TEST(PrivateFolder, ALinkAFileOrAnotherUsersFolderInOurPlaceIsRefused) {
    // Each case builds a wrong thing in the place of one of our folders and names which folder
    // must be reported and with which refusal.
    struct Case {
        const char* label;
        std::function<void(const TempDir&)> setUp; // elsewhere/ is a folder open to all
        std::string refused;                       // below the temporary folder
        Refusal refusal;
        bool needsRoot;
    };
    // The throw-away id is only the owner given by chown in the two root-only cases; it is fetched
    // once and captured by value.
    const uid_t other = unprivileged::ThrowAwayId();
    const Case cases[] = {
        {"backups is a link",
         [](const TempDir& d) {
             fs::create_directories(d / "state/ZEL");
             fs::create_symlink(d / "elsewhere", d / "state/ZEL/backups");
         },
         "state/ZEL/backups", Refusal::Link, false},
        {"ZEL is a link",
         [](const TempDir& d) {
             fs::create_directories(d / "state");
             fs::create_symlink(d / "elsewhere", d / "state/ZEL");
         },
         "state/ZEL", Refusal::Link, false},
        {"backups is a file",
         [](const TempDir& d) {
             fs::create_directories(d / "state/ZEL");
             Put(d / "state/ZEL/backups", "");
         },
         "state/ZEL/backups", Refusal::NotFolder, false},
        {"backups is another user's",
         [other](const TempDir& d) {
             fs::create_directories(d / "state/ZEL/backups");
             ::chown((d / "state/ZEL/backups").c_str(), other, other);
         },
         "state/ZEL/backups", Refusal::OtherOwner, true},
        {"ZEL is another user's",
         [other](const TempDir& d) {
             fs::create_directories(d / "state/ZEL/backups");
             ::chown((d / "state/ZEL").c_str(), other, other);
         },
         "state/ZEL", Refusal::OtherOwner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needsRoot && !unprivileged::MustSwitch()) continue; // only root gives folders away
        TempDir dir;
        // elsewhere is made empty and 0777, so a chmod or a folder created through a link would
        // show in the two checks after the inner loop.
        fs::create_directory(dir / "elsewhere");
        ::chmod((dir / "elsewhere").c_str(), 0777);
        c.setUp(dir);
        // Check and Make run on the same setup and must give the same answer. The reported folder
        // is the first wrong one on the path, so in "ZEL is a link" it is state/ZEL, not backups.
        for (const bool make : {false, true}) {
            const platform::FolderCheck check = make ? platform::MakePrivateFolder(dir / "state/ZEL/backups/", 2)
                                                     : platform::CheckPrivateFolder(dir / "state/ZEL/backups/", 2);
            EXPECT_EQ(check.refusal, c.refusal) << make;
            EXPECT_EQ(check.folder, dir / c.refused) << make;
        }
        EXPECT_EQ(ModeOf(dir / "elsewhere"), 0777u); // never changed through the link
        EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    }
}

// As a user who is not root: a backups folder that leads to root's folder
// is refused as well.
TEST(PrivateFolder, AUsersLinkToRootsFolderIsRefused) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make folders of two owners";
    TempDir dir;
    fs::create_directories(dir / "home/state/ZEL");
    fs::create_directory(dir / "roots");
    ::chmod((dir / "roots").c_str(), 0777);
    fs::create_symlink(dir / "roots", dir / "home/state/ZEL/backups");
    // lchown gives the links themselves, not their targets, to the other user, so roots stays
    // root's. The temporary folder is then opened to 0755 so that user can walk down to them.
    for (const char* mine : {"home", "home/state", "home/state/ZEL", "home/state/ZEL/backups"})
        ::lchown((dir / mine).c_str(), unprivileged::ThrowAwayId(), unprivileged::ThrowAwayId());
    ::chmod(dir.Path().c_str(), 0755);
    // Run reports a negative value when it cannot switch users, and 1 when the lambda returns true
    // as the other user.
    const int held = unprivileged::Run([&] {
        const platform::FolderCheck check = platform::MakePrivateFolder(dir / "home/state/ZEL/backups/", 2);
        return check.refusal == Refusal::Link && ModeOf(dir / "roots") == 0777;
    });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
}

// A file counts as one's own only if it is a regular file reached without a link and no one else
// may write it. Others being able to read it, as with 0644, does not matter.
TEST(PrivateFolder, OwnFilesAreRegularFilesOfTheUserNoOneElseMayWrite) {
    TempDir dir;
    Put(dir / "mine.txt", "", 0600);
    Put(dir / "readable.txt", "", 0644);
    Put(dir / "group-writable.txt", "", 0620);
    Put(dir / "world-writable.txt", "", 0606);
    fs::create_symlink(dir / "mine.txt", dir / "link.txt");
    fs::create_directory(dir / "folder");
    EXPECT_TRUE(platform::IsOwnFile(dir / "mine.txt"));
    EXPECT_TRUE(platform::IsOwnFile(dir / "readable.txt"));
    EXPECT_FALSE(platform::IsOwnFile(dir / "group-writable.txt"));
    EXPECT_FALSE(platform::IsOwnFile(dir / "world-writable.txt"));
    EXPECT_FALSE(platform::IsOwnFile(dir / "link.txt"));
    EXPECT_FALSE(platform::IsOwnFile(dir / "folder"));
    EXPECT_FALSE(platform::IsOwnFile(dir / "missing.txt"));
    if (unprivileged::MustSwitch()) {
        Put(dir / "theirs.txt", "", 0600);
        ::chown((dir / "theirs.txt").c_str(), unprivileged::ThrowAwayId(), unprivileged::ThrowAwayId());
        EXPECT_FALSE(platform::IsOwnFile(dir / "theirs.txt"));
    }
}

// Only read bits for group or others count, so 0200 and 0600 are false. A missing file gives
// false, and a 0600 file of another owner gives true, since its owner is someone else.
TEST(PrivateFolder, ReadableByOthersMeansAnotherOwnerOrGroupOrEveryoneMayRead) {
    TempDir dir;
    const struct {
        const char* name;
        mode_t mode;
        bool readable;
    } cases[] = {{"0600", 0600, false}, {"0640", 0640, true}, {"0604", 0604, true}, {"0200", 0200, false}};
    for (const auto& c : cases) {
        Put(dir / c.name, "", c.mode);
        EXPECT_EQ(platform::ReadableByOthers(dir / c.name), c.readable) << c.name;
    }
    EXPECT_FALSE(platform::ReadableByOthers(dir / "missing"));
    if (unprivileged::MustSwitch()) {
        Put(dir / "theirs", "", 0600);
        ::chown((dir / "theirs").c_str(), unprivileged::ThrowAwayId(), unprivileged::ThrowAwayId());
        EXPECT_TRUE(platform::ReadableByOthers(dir / "theirs"));
    }
}

} // namespace
