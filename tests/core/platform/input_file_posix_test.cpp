// Input files on Linux: device nodes and pipes are refused at once, and a
// line never grows past its limit in memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/input_file.h"
#include "temp_env.h"
#include "tests/support/helpers/small_memory.h"

using platform::InputFile;

namespace {

constexpr std::uint64_t kLimit = 1024 * 1024;

// A file of `size` bytes that takes no disk space.
void MakeSparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

TEST(InputFile, OnlyRegularFilesWithinTheLimitOpenAndNothingWaits) {
    TempDir dir;
    std::ofstream(dir / "small.txt") << "[a]\r\nb=c\r\n";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0); // no writer: a plain open would wait for ever
    MakeSparse(dir / "huge.txt", 100LL * 1000 * 1000);
    struct Case {
        std::string path;
        InputFile::Refusal refusal;
    } cases[] = {
        {dir / "small.txt", InputFile::Refusal::None}, {dir / "missing.txt", InputFile::Refusal::Missing},
        {"/dev/zero", InputFile::Refusal::NotRegular}, {dir / "fifo", InputFile::Refusal::NotRegular},
        {dir.Path(), InputFile::Refusal::NotRegular},  {dir / "huge.txt", InputFile::Refusal::TooLarge},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(HoldsWithSmallMemory([&] {
            InputFile file;
            const bool opened = file.Open(c.path, kLimit);
            return opened == (c.refusal == InputFile::Refusal::None) && file.GetRefusal() == c.refusal &&
                   (opened || !file.Reason().Empty());
        })) << c.path;
    }
}

// 100 MB without a line end, allowed as a file but not as a line: refused
// after the first few kilobytes.
TEST(InputFile, AHugeLineIsNeverReadWhole) {
    TempDir dir;
    MakeSparse(dir / "zeros.mot", 100LL * 1000 * 1000);
    EXPECT_TRUE(HoldsWithSmallMemory([&] {
        InputFile file;
        std::string line;
        return file.Open(dir / "zeros.mot", 64ull * 1024 * 1024 * 1024) &&
               file.ReadLine(line, 299) == InputFile::LineResult::TooLong && !file.Reason().Empty();
    }));
}

} // namespace
