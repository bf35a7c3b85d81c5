// Looking at a path: what it names, a regular file's size, and why a path
// that names nothing cannot be looked at.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/file_status.h"
#include "tests/support/helpers/files.h"

using platform::FileStatus;

namespace {

TEST(FileStatus, TellsWhatAPathNamesAndARegularFilesSize) {
    TempDir dir;
    std::ofstream(dir / "firm.mot", std::ios::binary) << "S0\r\nS9\r\n";
    std::ofstream(dir / "empty.txt", std::ios::binary);
    struct Case {
        std::string path;
        FileStatus::Kind kind;
        std::uint64_t size;
        bool readable;
    };
    const Case cases[] = {
        {dir / "firm.mot", FileStatus::Kind::Regular, 8, true},
        {dir / "empty.txt", FileStatus::Kind::Regular, 0, true},
        {dir.Path(), FileStatus::Kind::Folder, 0, true},
        {dir / "missing.mot", FileStatus::Kind::Missing, 0, false},
        {dir / "missing/firm.mot", FileStatus::Kind::Missing, 0, false},
        {"", FileStatus::Kind::Missing, 0, false},
    };
    for (const Case& c : cases) {
        const FileStatus status = platform::LookAtFile(c.path);
        EXPECT_EQ(status.kind, c.kind) << c.path;
        EXPECT_EQ(status.size, c.size) << c.path;
        EXPECT_EQ(status.readable, c.readable) << c.path;
        EXPECT_EQ(status.Exists(), c.kind != FileStatus::Kind::Missing) << c.path;
        EXPECT_EQ(status.IsRegular(), c.kind == FileStatus::Kind::Regular) << c.path;
        // What names nothing says why.
        EXPECT_EQ(status.reason.Empty(), c.readable) << c.path;
    }
}

// Where the console's log may start: a folder named in another spelling is
// the same place; a folder that is not there takes no file, and the look
// leaves nothing behind.
TEST(FileStatus, TellsTheSamePlaceAndAFolderThatTakesNewFiles) {
    TempDir dir;
    const std::string folder = dir.MakeSubdir(dir.Path(), "Ovra");
    const std::string other = dir.MakeSubdir(dir.Path(), "work");
    EXPECT_TRUE(platform::SamePlace(folder, folder + "/"));
    EXPECT_TRUE(platform::SamePlace(folder, other + "/../Ovra"));
    EXPECT_FALSE(platform::SamePlace(folder, other));
    EXPECT_FALSE(platform::SamePlace(folder, dir.Path() + "/gone"));
    EXPECT_FALSE(platform::SamePlace("", ""));

    EXPECT_TRUE(platform::CanMakeFilesIn(folder));
    EXPECT_FALSE(platform::CanMakeFilesIn(dir.Path() + "/gone"));
    EXPECT_FALSE(platform::CanMakeFilesIn(""));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace
