// The safe writer: nothing reaches the target before the end, and an
// unfinished file leaves it as it was.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/safe_file.h"
#include "safe_file_fixture.h"
#include "tests/support/files.h"

namespace {

TEST(SafeFile, AnUnfinishedFileLeavesTheTargetAsItWas) {
    TempDir dir;
    Put(dir / "log.bin", "old");
    {
        platform::SafeFileWriter writer;
        ASSERT_TRUE(writer.Begin(dir / "log.bin"));
        ASSERT_TRUE(writer.Write("half of the new"));
        EXPECT_EQ(Read(dir / "log.bin"), "old"); // nothing reaches the target before the end
    }                                            // dropped without Commit
    EXPECT_EQ(Read(dir / "log.bin"), "old");
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"log.bin"});
}

} // namespace
