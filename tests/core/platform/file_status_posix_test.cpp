// Looking at what is neither a file nor a folder: device nodes and pipes,
// which a read would never finish (or never begin).
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "core/platform/file_status.h"
#include "tests/support/helpers/files.h"

using platform::FileStatus;

namespace {

TEST(FileStatusPosix, DevicesAndPipesAreNeitherFilesNorFolders) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/null"), std::string("/dev/zero"), dir / "pipe"}) {
        const FileStatus status = platform::LookAtFile(path);
        EXPECT_EQ(status.kind, FileStatus::Kind::Other) << path;
        EXPECT_TRUE(status.Exists()) << path;
        EXPECT_FALSE(status.IsRegular()) << path;
    }
}

} // namespace
