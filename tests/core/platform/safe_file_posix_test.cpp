// The safe writer on Linux: new files private whatever the umask, existing
// ones keep their mode and owner, links and odd targets, and nothing cut or
// left behind when the disk is full.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/safe_file.h"
#include "core/platform/terminal.h"
#include "safe_file_fixture.h"
#include "temp_env.h"
#include "tests/support/helpers/unprivileged.h"

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// The targets a user may name, and what becomes of each.
TEST(SafeFile, TargetsTable) {
    ScopedUmask umask(022);
    struct Case {
        const char* label;
        std::function<std::string(const TempDir&)> setUp; // gives the path to write
        bool written;
        mode_t mode; // of the file written (through a link: of its target)
        bool readableByOthers;
    };
    const Case cases[] = {
        {"new file: private whatever the umask", [](const TempDir& d) { return d / "new.txt"; }, true, 0600, false},
        {"existing 0644: its mode stays, and is told",
         [](const TempDir& d) {
             Put(d / "old.txt", "old", 0644);
             return d / "old.txt";
         },
         true, 0644, true},
        {"existing 0640: kept, and told: its group reads it",
         [](const TempDir& d) {
             Put(d / "old.txt", "old", 0640);
             return d / "old.txt";
         },
         true, 0640, true},
        {"existing 0600: kept, no other user reads it",
         [](const TempDir& d) {
             Put(d / "old.txt", "old", 0600);
             return d / "old.txt";
         },
         true, 0600, false},
        {"own link to own link to own file: written through both",
         [](const TempDir& d) {
             Put(d / "real.txt", "old", 0600);
             fs::create_symlink(d / "real.txt", d / "inner.txt");
             fs::create_symlink("inner.txt", d / "link.txt"); // relative, as ln -s makes them
             return d / "link.txt";
         },
         true, 0600, false},
        {"own link to own file: written through, the link stays",
         [](const TempDir& d) {
             Put(d / "real.txt", "old", 0600);
             fs::create_symlink(d / "real.txt", d / "link.txt");
             return d / "link.txt";
         },
         true, 0600, false},
        {"dangling link: refused",
         [](const TempDir& d) {
             fs::create_symlink(d / "nowhere.txt", d / "link.txt");
             return d / "link.txt";
         },
         false, 0, false},
        {"a folder: refused", [](const TempDir& d) { return d.Path(); }, false, 0, false},
        {"a pipe: refused",
         [](const TempDir& d) {
             ::mkfifo((d / "fifo").c_str(), 0600);
             return d / "fifo";
         },
         false, 0, false},
        {"a device: refused, never replaced",
         [](const TempDir& d) {
             // A node of our own as root (a regression must not hit the
             // real /dev/null); the real one otherwise, where /dev is closed to us.
             if (::mknod((d / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return d / "null";
             return std::string("/dev/null");
         },
         false, 0, false},
        {"missing folder: refused", [](const TempDir& d) { return d / "no/such/file.txt"; }, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = c.setUp(dir);
        const std::set<std::string> before = Names(dir.Path());
        const fs::file_type typeBefore = fs::symlink_status(path).type();
        platform::FileReason error;
        bool readableByOthers = false;
        const bool ok = platform::WriteFileSafely(path, "new contents", &error, &readableByOthers);
        EXPECT_EQ(ok, c.written) << platform::EnglishReason(error);
        std::set<std::string> after = before; // nothing left behind, nothing lost
        if (c.written) after.insert(fs::path(path).filename().string());
        EXPECT_EQ(Names(dir.Path()), after);
        if (c.written) {
            EXPECT_EQ(Read(path), "new contents");
            EXPECT_EQ(ModeOf(path), c.mode);
            EXPECT_EQ(readableByOthers, c.readableByOthers);
        } else {
            EXPECT_FALSE(error.Empty());
            EXPECT_EQ(fs::symlink_status(path).type(), typeBefore); // a link stays a link, a device a device
        }
    }
}

TEST(SafeFile, LinksStayLinksAndHardLinksKeepTheOldContents) {
    TempDir dir;
    Put(dir / "real.txt", "old");
    fs::create_symlink(dir / "real.txt", dir / "link.txt");
    ASSERT_TRUE(platform::WriteFileSafely(dir / "link.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Read(dir / "real.txt"), "new");

    // A hard link is another name for the same file: the name written gets
    // the new file, the other keeps what it had, and neither is ever cut.
    Put(dir / "a.txt", "old");
    fs::create_hard_link(dir / "a.txt", dir / "b.txt");
    ASSERT_TRUE(platform::WriteFileSafely(dir / "a.txt", "new"));
    EXPECT_EQ(Read(dir / "a.txt"), "new");
    EXPECT_EQ(Read(dir / "b.txt"), "old");
}

// A folder the user cannot write to: the old platform's habit of
// rewriting the file in place would cut it on a full disk; it is refused.
TEST(SafeFile, AFolderTheUserCannotWriteToIsRefused) {
    TempDir dir;
    const std::string folder = dir / "ro";
    fs::create_directory(folder);
    Put(folder + "/settings.txt", "old", 0666);
    ::chmod(folder.c_str(), 0555);
    unprivileged::GiveTo(dir.Path());
    const int held = unprivileged::Run([&] {
        platform::FileReason error;
        return !platform::WriteFileSafely(folder + "/settings.txt", "new", &error) && !error.Empty() &&
               Read(folder + "/settings.txt") == "old" && Names(folder) == std::set<std::string>{"settings.txt"};
    });
    ::chmod(folder.c_str(), 0755);
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
}

// A link planted by one user must not lead another user's (or root's) data
// anywhere; only links and files of the writer's own are followed.
TEST(SafeFile, SomeoneElsesLinkIsRefused) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make files of two owners";
    const uid_t other = unprivileged::ThrowAwayId();
    TempDir dir;
    Put(dir / "precious.txt", "old");
    fs::create_symlink(dir / "precious.txt", dir / "planted.txt");
    ASSERT_EQ(::lchown((dir / "planted.txt").c_str(), other, other), 0);
    platform::FileReason error;
    EXPECT_FALSE(platform::WriteFileSafely(dir / "planted.txt", "new", &error));
    EXPECT_EQ(error.kind, platform::FileReason::Kind::OthersLink) << platform::EnglishReason(error);
    EXPECT_EQ(Read(dir / "precious.txt"), "old");

    // The other way round: root's link, as seen by the user.
    fs::create_symlink(dir / "mine.txt", dir / "roots-link.txt");
    Put(dir / "mine.txt", "old");
    ::chown((dir / "mine.txt").c_str(), other, other);
    unprivileged::GiveTo(dir.Path());
    const int held = unprivileged::Run(
        [&] { return !platform::WriteFileSafely(dir / "roots-link.txt", "new") && Read(dir / "mine.txt") == "old"; });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
}

// Every link of a chain counts, not only the first: root's own link that
// leads on through another user's link must not rewrite root's file, nor
// may a folder on the way be another user's link. The system's (root's)
// links among the folders are fine.
TEST(SafeFile, EveryLinkOnTheWayMustBeTheWritersOwn) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make links of two owners";
    const uid_t other = unprivileged::ThrowAwayId();
    struct Case {
        const char* label;
        std::function<std::string(const TempDir&)> setUp; // gives the path to write; precious.txt is root's
        bool written;
    };
    const auto theirs = [other](const std::string& path) { ASSERT_EQ(::lchown(path.c_str(), other, other), 0); };
    const Case cases[] = {
        {"mine.txt -> another user's link -> root's file",
         [&](const TempDir& d) {
             fs::create_symlink(d / "precious.txt", d / "theirs.txt");
             theirs(d / "theirs.txt");
             fs::create_symlink(d / "theirs.txt", d / "mine.txt");
             return d / "mine.txt";
         },
         false},
        {"mine.txt -> own link -> another user's link -> root's file",
         [&](const TempDir& d) {
             fs::create_symlink(d / "precious.txt", d / "theirs.txt");
             theirs(d / "theirs.txt");
             fs::create_symlink(d / "theirs.txt", d / "middle.txt");
             fs::create_symlink(d / "middle.txt", d / "mine.txt");
             return d / "mine.txt";
         },
         false},
        {"a link of mine into a folder that is another user's link",
         [&](const TempDir& d) {
             fs::create_directory(d / "real");
             fs::create_symlink(d / "real", d / "their-folder");
             theirs(d / "their-folder");
             Put(d / "real/precious.txt", "old", 0600);
             fs::create_symlink(d / "their-folder/precious.txt", d / "mine.txt");
             return d / "mine.txt";
         },
         false},
        {"a path through a folder that is another user's link",
         [&](const TempDir& d) {
             fs::create_directory(d / "real");
             fs::create_symlink(d / "real", d / "their-folder");
             theirs(d / "their-folder");
             Put(d / "real/precious.txt", "old", 0600);
             return d / "their-folder/precious.txt";
         },
         false},
        {"a path through root's folder link: the system's own",
         [&](const TempDir& d) {
             fs::create_directory(d / "real");
             fs::create_symlink(d / "real", d / "roots-folder");
             Put(d / "real/precious.txt", "old", 0600);
             return d / "roots-folder/precious.txt";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        Put(dir / "precious.txt", "old", 0600);
        const std::string path = c.setUp(dir);
        const std::string precious = fs::exists(dir / "real") ? dir / "real/precious.txt" : dir / "precious.txt";
        const std::set<std::string> before = Names(fs::path(precious).parent_path().string());
        platform::FileReason error;
        EXPECT_EQ(platform::WriteFileSafely(path, "new", &error), c.written) << platform::EnglishReason(error);
        EXPECT_EQ(Read(precious), c.written ? "new" : "old");
        EXPECT_EQ(Names(fs::path(precious).parent_path().string()), before); // no temporary file left
        if (!c.written) {
            EXPECT_TRUE(error.kind == platform::FileReason::Kind::OthersLink ||
                        error.kind == platform::FileReason::Kind::OthersFile)
                << platform::EnglishReason(error);
        }
    }

    // The same chain as seen by the other user: their link -> root's link ->
    // their file is refused too.
    TempDir dir;
    Put(dir / "theirs.txt", "old", 0600);
    ::chown((dir / "theirs.txt").c_str(), other, other);
    fs::create_symlink(dir / "theirs.txt", dir / "roots-link.txt");
    fs::create_symlink(dir / "roots-link.txt", dir / "their-link.txt");
    theirs(dir / "their-link.txt");
    unprivileged::GiveTo(dir.Path());
    const int held = unprivileged::Run(
        [&] { return !platform::WriteFileSafely(dir / "their-link.txt", "new") && Read(dir / "theirs.txt") == "old"; });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
}

TEST(SafeFile, OwnerAndGroupOfAnExistingFileAreKept) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "only root can give a file to another owner";
    const uid_t other = unprivileged::ThrowAwayId();
    TempDir dir;
    Put(dir / "theirs.txt", "old", 0640);
    ASSERT_EQ(::chown((dir / "theirs.txt").c_str(), other, other), 0);
    ASSERT_TRUE(platform::WriteFileSafely(dir / "theirs.txt", "new"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "theirs.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, other);
    EXPECT_EQ(st.st_gid, other);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A full disk: a small tmpfs of our own (mounting needs root).
TEST(SafeFile, AFullDiskLeavesTheOldFileIntact) {
    TempDir dir;
    if (::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{dir.Path()};

    Put(dir / "settings.txt", "old contents");
    platform::FileReason error;
    EXPECT_FALSE(platform::WriteFileSafely(dir / "settings.txt", std::string(256 * 1024, 'x'), &error));
    EXPECT_EQ(error.kind, platform::FileReason::Kind::DiskFull);
    EXPECT_EQ(Read(dir / "settings.txt"), "old contents");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"settings.txt"});

    // Streamed the same way (a system log, a fax image).
    platform::SafeFileWriter writer;
    ASSERT_TRUE(writer.Begin(dir / "settings.txt"));
    const std::string block(1024, 'y');
    for (int i = 0; i < 256 && writer.Write(block); ++i) {}
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(Read(dir / "settings.txt"), "old contents");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"settings.txt"});
}

} // namespace

namespace {

char WaitForByte(int fd) {
    char c = 0;
    while (::read(fd, &c, 1) < 0 && errno == EINTR) {}
    return c;
}

// A dot file is the writer's temporary one.
bool HasTemporaryFile(const std::string& folder) {
    for (const std::string& name : Names(folder))
        if (name[0] == '.') return true;
    return false;
}

} // namespace

// SIGTERM, SIGHUP or Ctrl-C in the middle of a save: the process ends, the
// hidden temporary file goes with it, also when the program catches the
// signal itself and the second one ends it.
TEST(SafeFile, AnEndingSignalLeavesNoTemporaryFileBehind) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        for (const bool caught : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (caught ? ", caught by the program" : ""));
            TempDir dir;
            Put(dir / "out.bin", "old");
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                // ovractl's way: the first signal only asks the procedure
                // to stop, the second ends the process.
                if (caught) platform::CatchInterrupt();
                platform::SafeFileWriter writer;
                if (!writer.Begin(dir / "out.bin") || !writer.Write("half of it")) _exit(3);
                (void)!::write(ready[1], "r", 1);
                bool told = false;
                for (int i = 0; i < 1000; ++i) { // a long transfer that does not look at the request
                    ::usleep(10 * 1000);
                    if (!told && platform::InterruptRequested()) told = ::write(ready[1], "f", 1) == 1;
                }
                _exit(4);
            }
            ::close(ready[1]);
            ASSERT_EQ(WaitForByte(ready[0]), 'r');
            EXPECT_TRUE(HasTemporaryFile(dir.Path()));
            ::kill(child, sig);
            if (caught) {
                ASSERT_EQ(WaitForByte(ready[0]), 'f');
                // Asked to stop only: the procedure may still finish its file.
                EXPECT_TRUE(HasTemporaryFile(dir.Path()));
                ::kill(child, sig);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ::close(ready[0]);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"out.bin"});
            EXPECT_EQ(Read(dir / "out.bin"), "old");
        }
    }
}
