#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/single_instance.h"
#include "core/platform/user_paths.h"
#include "temp_env.h"
#include "tests/support/helpers/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// The child's view of the locks, one bit per name: 1 = acquired.
int ChildAcquires(const std::vector<std::string>& names) {
    pid_t pid = fork();
    if (pid == 0) {
        int bits = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (platform::AcquireSingleInstance(names[i])) bits |= 1 << i;
        }
        _exit(bits);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ASecondCopyOfTheSameNameIsRefused) {
    TempDir runtime;
    const std::string tag = std::to_string(getpid());
    struct Env {
        const char* label;
        std::optional<std::string> runtimeDir;
    };
    const Env envs[] = {{"runtime dir", runtime.Path()}, {"no runtime dir", std::nullopt}};
    for (const Env& env : envs) {
        ScopedEnv scoped("XDG_RUNTIME_DIR", env.runtimeDir);
        const std::string a = "ovra-test-a-" + tag + env.label[0];
        const std::string b = "ovra-test-b-" + tag + env.label[0];
        EXPECT_TRUE(platform::AcquireSingleInstance(a)) << env.label;
        EXPECT_TRUE(platform::AcquireSingleInstance(b)) << env.label;
        // Held by this process: a, b. Free: c.
        EXPECT_EQ(ChildAcquires({a, b, a + "c"}), 0b100) << env.label;
        if (!env.runtimeDir) {
            // A folder of our own, closed to everybody else.
            const std::string own = "/tmp/ovra-" + std::to_string(geteuid());
            EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
            for (const std::string& name : {a, b}) EXPECT_EQ(fs::remove(own + "/" + name + ".lock"), true);
            fs::remove(own + "/" + a + "c.lock");
        }
    }
}

// The lock lies only where no other user can reach: a runtime folder open to
// others is passed over, and a folder another user made in /tmp in our name
// cannot lock us out.
TEST(SingleInstance, AFolderOthersCanReachIsNotUsed) {
    TempDir runtime;
    fs::permissions(runtime.Path(), fs::perms(0755));
    ScopedEnv scoped("XDG_RUNTIME_DIR", runtime.Path());
    const std::string name = "ovra-test-open-" + std::to_string(getpid());
    EXPECT_TRUE(platform::AcquireSingleInstance(name));
    EXPECT_FALSE(fs::exists(runtime / (name + ".lock")));
    fs::remove("/tmp/ovra-" + std::to_string(geteuid()) + "/" + name + ".lock");

    if (!unprivileged::MustSwitch()) return;
    // Root plays the other user: it made the victim's folder and holds the lock in it.
    const std::string planted = "/tmp/ovra-" + std::to_string(unprivileged::ThrowAwayId());
    fs::create_directory(planted);
    fs::permissions(planted, fs::perms(0777));
    const int fd = ::open((planted + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    const int held = unprivileged::Run([&] { return platform::AcquireSingleInstance(name); });
    ::close(fd);
    fs::remove_all(planted);
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
}

TEST(UserPaths, FoldersFollowTheXdgSettings) {
    TempDir home;
    ScopedEnv homeEnv("HOME", home.Path());
    ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(platform::ZelConfigDir(), home / ".config/ZEL/");
    EXPECT_EQ(platform::PortFolder(), home / ".config/ZEL/ports/");
    {
        ScopedEnv stateEnv("XDG_STATE_HOME", std::nullopt);
        EXPECT_EQ(platform::ZelStateDir(), home / ".local/state/ZEL/");
        ScopedEnv relative("XDG_STATE_HOME", std::string("state")); // relative: ignored
        EXPECT_EQ(platform::ZelStateDir(), home / ".local/state/ZEL/");
        ScopedEnv absolute("XDG_STATE_HOME", home / "st");
        EXPECT_EQ(platform::ZelStateDir(), home / "st/ZEL/");
    }

    // Desktop: the user-dirs entry, else ~/Desktop, else home; a folder named
    // there that does not exist is passed over.
    EXPECT_EQ(platform::DesktopFolder(), home.Path() + "/");
    fs::create_directories(home / "Desktop");
    EXPECT_EQ(platform::DesktopFolder(), home / "Desktop/");
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n"
           "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n";
    EXPECT_EQ(platform::DesktopFolder(), home / "Desktop/");
    fs::create_directories(home / "デスクトップ");
    EXPECT_EQ(platform::DesktopFolder(), home / "デスクトップ/");

    TempDir config;
    ScopedEnv configSet("XDG_CONFIG_HOME", config.Path());
    EXPECT_EQ(platform::PortFolder(), config / "ZEL/ports/");
    std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << config.Path() << "\"\n";
    EXPECT_EQ(platform::DesktopFolder(), config.Path() + "/");
}

TEST(UserPaths, ExecutablePathIsThisProgram) {
    EXPECT_EQ(fs::path(platform::ExecutablePath()).filename(), "test_platform");
    EXPECT_EQ(platform::ProgramFolder(), fs::path(platform::ExecutablePath()).parent_path().string() + "/");
}

} // namespace
