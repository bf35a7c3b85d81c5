// The safe writer: nothing reaches the target before the end, an unfinished
// file leaves it as it was, and a name claimed without replacing stays with
// whoever claimed it first.
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/safe_file.h"
#include "safe_file_fixture.h"
#include "tests/support/helpers/files.h"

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

// Keep: a file that is there, or that turns up while the new one is
// written (a second run in the same second), stays; Replace replaces it.
TEST(SafeFile, KeepNeverReplacesAFileThatAppearedMeanwhile) {
    using platform::ExistingFile;
    const struct {
        const char* label;
        ExistingFile existing;
        bool before;  // the other file is there before Begin
        bool written; // the new contents take the name
    } cases[] = {
        {"keep, appears while writing", ExistingFile::Keep, false, false},
        {"keep, there already", ExistingFile::Keep, true, false},
        {"replace, appears while writing", ExistingFile::Replace, false, true},
        {"replace, there already", ExistingFile::Replace, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string target = dir / "Ovra_syslog.bin";
        if (c.before) Put(target, "the other run's");
        platform::SafeFileWriter writer;
        const bool begun = writer.Begin(target, c.existing);
        if (!c.before) Put(target, "the other run's");
        const bool ok = begun && writer.Write("ours") && writer.Commit();
        EXPECT_EQ(ok, c.written);
        EXPECT_EQ(writer.TargetExists(), !c.written);
        if (!c.written) {
            EXPECT_EQ(writer.Reason().kind, platform::FileReason::Kind::Exists);
        }
        EXPECT_EQ(Read(target), c.written ? "ours" : "the other run's");
        EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"Ovra_syslog.bin"}); // no temporary file left
    }
}

TEST(SafeFile, OfManyWritersClaimingOneNameExactlyOneGetsIt) {
    TempDir dir;
    const std::string target = dir / "claimed.txt";
    constexpr int kWriters = 16;
    std::atomic<int> ready{0};
    std::atomic<int> won{0};
    std::atomic<int> toldExists{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            platform::SafeFileWriter writer;
            if (!writer.Begin(target, platform::ExistingFile::Keep)) {
                if (writer.TargetExists()) ++toldExists;
                return;
            }
            writer.Write("writer " + std::to_string(i));
            ++ready;
            while (ready.load() < kWriters && !platform::PathExists(target)) std::this_thread::yield();
            if (writer.Commit())
                ++won;
            else if (writer.TargetExists())
                ++toldExists;
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(won.load(), 1);
    EXPECT_EQ(toldExists.load(), kWriters - 1);
    EXPECT_EQ(Read(target).rfind("writer ", 0), 0u);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"claimed.txt"});
}

} // namespace
