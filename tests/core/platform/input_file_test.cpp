// Input files: lines end at LF without their CR and stop at their limit.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/input_file.h"
#include "tests/support/helpers/files.h"

using platform::InputFile;

namespace {

// The 1 MiB file limit is far above the test file's size, so only the per-line limit passed to
// ReadLine decides the results.
constexpr std::uint64_t kLimit = 1024 * 1024;

TEST(InputFile, LinesEndAtLfWithoutTheirCrAndStopAtTheLimit) {
    TempDir dir;
    // The file mixes CRLF and bare LF endings, has a third line of exactly 23 bytes before its CR,
    // and ends with a line that has no line end.
    std::ofstream(dir / "lines.txt", std::ios::binary) << "S0 one\r\nS1 two\nS9 " + std::string(20, 'x') + "\r\nlast";
    InputFile file;
    ASSERT_TRUE(file.Open(dir / "lines.txt", kLimit));
    std::string line;
    EXPECT_EQ(file.ReadLine(line, 23), InputFile::LineResult::Line);
    EXPECT_EQ(line, "S0 one");
    EXPECT_EQ(file.ReadLine(line, 23), InputFile::LineResult::Line);
    EXPECT_EQ(line, "S1 two");
    EXPECT_EQ(file.ReadLine(line, 23), InputFile::LineResult::Line); // 23 bytes and its CR
    EXPECT_EQ(line, "S9 " + std::string(20, 'x'));
    EXPECT_EQ(file.ReadLine(line, 23), InputFile::LineResult::Line); // the last line needs no LF
    EXPECT_EQ(line, "last");
    EXPECT_EQ(file.ReadLine(line, 23), InputFile::LineResult::End);

    InputFile again;
    ASSERT_TRUE(again.Open(dir / "lines.txt", kLimit));
    EXPECT_EQ(again.ReadLine(line, 23), InputFile::LineResult::Line);
    EXPECT_EQ(again.ReadLine(line, 23), InputFile::LineResult::Line);
    // A limit of 22 is one byte under the third line's 23 bytes, so the line the first reader took
    // whole is now TooLong; the CR is not counted.
    EXPECT_EQ(again.ReadLine(line, 22), InputFile::LineResult::TooLong);
}

} // namespace
