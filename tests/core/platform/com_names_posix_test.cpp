// COM names on Linux: the port folder and the USB serial devices.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/com_names.h"
#include "core/platform/serial_line.h"
#include "temp_env.h"
#include "tests/support/helpers/unprivileged.h"

namespace fs = std::filesystem;
using platform::ListComPorts;
using platform::ResolveComName;

namespace {

// One folder, one device list, every rule: entries keep their numbers (even
// dangling ones and ones that are no device), devices fill the gaps in
// ACM-then-USB natural order, and a device the folder names is not numbered
// twice.
TEST(ComNames, FolderEntriesFirstThenDevicesInTheGaps) {
    TempDir dir;
    const std::string folder = dir / "ports";
    fs::create_directories(folder);
    fs::create_directories(dir / "dev");
    fs::create_symlink(dir / "unplugged", folder + "/COM1");
    fs::create_symlink("/dev/zero", folder + "/COM2");
    std::ofstream(folder + "/COM4") << "not a device";
    fs::create_symlink("/dev/null", folder + "/com6");    // not a COM entry: names are upper case
    fs::create_symlink("/dev/zero", dir / "dev/ttyUSB0"); // the device COM2 already names

    const std::vector<std::string> devices = {
        "/dev/ttyUSB1",
        dir / "dev/ttyUSB0",
        "/dev/ttyACM10",
        "/dev/ttyACM2",
    };
    struct Case {
        int number;
        std::string path;
    };
    const Case cases[] = {
        {0, ""},
        {1, ""}, // dangling link: nothing, and no fallback
        {2, "/dev/zero"},
        {3, "/dev/ttyACM2"},
        {4, ""}, // an entry that is no device still holds its number
        {5, "/dev/ttyACM10"},
        {6, "/dev/ttyUSB1"},
        {7, ""},
        {100, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveComName(c.number, folder, devices), c.path) << "COM" << c.number;

    auto ports = ListComPorts(folder, devices);
    ASSERT_EQ(ports.size(), 4u);
    const int numbers[] = {2, 3, 5, 6};
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].number, numbers[i]);
        EXPECT_EQ(ports[i].path, ResolveComName(numbers[i], folder, devices));
    }
}

TEST(ComNames, DevicesBeyondCom99GetNoNumber) {
    std::vector<std::string> devices;
    for (int i = 0; i < 120; ++i) devices.push_back("/dev/ttyUSB" + std::to_string(i));
    auto ports = ListComPorts("/nonexistent/ports/", devices);
    ASSERT_EQ(ports.size(), 99u);
    EXPECT_EQ(ports.back().number, 99);
    EXPECT_EQ(ports.back().path, "/dev/ttyUSB98");
}

// Root run with another user's XDG_CONFIG_HOME must not send its settings
// to whatever that user's port folder leads to: an entry of another user,
// or every entry of a folder of another user,
// keeps its number but is not followed, and opening it says which entry.
bool OthersEntriesAreNotFollowed(const std::string& folder, uid_t other) {
    const std::vector<std::string> none;
    bool held = ResolveComName(2, folder, none).empty() && platform::OthersPortEntry(2, folder) == folder + "/COM2" &&
                ResolveComName(3, folder, none) == "/dev/null" && platform::OthersPortEntry(3, folder).empty() &&
                ResolveComName(1, folder, {"/dev/zero"}) == "/dev/zero"; // COM2 keeps its number
    ScopedEnv config("XDG_CONFIG_HOME", fs::path(folder).parent_path().parent_path().string());
    const platform::OpenResult opened = platform::SystemPorts().Open("COM2");
    held = held && !opened.line && opened.error == platform::OpenError::OthersEntry && opened.path == folder + "/COM2";

    ::lchown(folder.c_str(), other, other);
    held = held && ResolveComName(3, folder, none).empty() && platform::OthersPortEntry(3, folder) == folder;
    return held;
}

TEST(ComNames, AnotherUsersPortEntriesAreNotFollowed) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make entries of another owner";
    const uid_t second = unprivileged::ThrowAwayId();
    const auto makeFolder = [](const TempDir& dir, uid_t owner, uid_t other) {
        const std::string folder = dir / "ZEL/ports";
        fs::create_directories(folder);
        fs::create_symlink("/dev/zero", folder + "/COM2");
        fs::create_symlink("/dev/null", folder + "/COM3");
        ::chmod(dir.Path().c_str(), 0755);
        for (const std::string& mine : {dir.Path(), dir / "ZEL", folder, folder + "/COM3"})
            ::lchown(mine.c_str(), owner, owner);
        ::lchown((folder + "/COM2").c_str(), other, other);
        return folder;
    };
    TempDir asRoot;
    EXPECT_TRUE(OthersEntriesAreNotFollowed(makeFolder(asRoot, 0, second), second)) << "as root";

    // As a second user, with a third user's entry; the folder is handed to
    // the third user by root's part of the test.
    const uid_t third = second + 1;
    TempDir asSecond;
    const std::string folder = makeFolder(asSecond, second, third);
    const int held = unprivileged::Run([&] {
        const std::vector<std::string> none;
        return ResolveComName(2, folder, none).empty() && platform::OthersPortEntry(2, folder) == folder + "/COM2" &&
               ResolveComName(3, folder, none) == "/dev/null";
    });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1) << "as a second user";
    ::lchown(folder.c_str(), third, third);
    EXPECT_EQ(unprivileged::Run([&] { return ResolveComName(3, folder, {}).empty(); }), 1);
}

} // namespace
