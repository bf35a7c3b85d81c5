// Firmware files the Linux build alone can make: device nodes, pipes, and a
// reader held to a small address space.
#include <sys/stat.h>

#include <filesystem>

#include "core/maintenance/firmware.h"
#include "tests/core/maintenance/firmware_fixture.h"
#include "tests/support/helpers/small_memory.h"

namespace {

using FirmwareFileTest = MaintenanceTest;

// What is not a firmware file at all is refused at once, whatever its size,
// without reading it into memory.
TEST_F(FirmwareFileTest, DevicesPipesAndHugeFilesAreRefusedQuicklyWithSmallMemory) {
    ASSERT_EQ(::mkfifo(Path("fifo.mot").c_str(), 0600), 0);
    WriteFileBytes(Path("huge.mot"), "S0");
    std::filesystem::resize_file(Path("huge.mot"), 100LL * 1000 * 1000); // sparse: no disk used
    // Within the size limit, but all of it one line: never read whole.
    WriteFileBytes(Path("oneline.mot"), "S0");
    std::filesystem::resize_file(Path("oneline.mot"), 60LL * 1000 * 1000);
    const std::string open = J("更新ファイルが開けませんでした。(1)\r\n");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/zero", open + J("通常のファイルではありません。") + kFileTail},
        {Path("fifo.mot"), open + J("通常のファイルではありません。") + kFileTail},
        {Path("huge.mot"), open + J("ファイルが大きすぎます（67108864バイトまで）。") + kFileTail},
        {Path("oneline.mot"), J("更新ファイルの1行目が長すぎます。(299文字まで)") + kFileTail},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(HoldsWithSmallMemory([&] {
            const FirmwareFileCheck check = CheckFirmwareFile(c.path);
            return !check.ok && check.message == c.message;
        })) << c.path;
    }
}

} // namespace
