// COM names on Linux: the port folder and the USB serial devices.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/com_names.h"
#include "temp_env.h"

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

} // namespace
