// Settings files and what the Linux build alone has: file modes under a
// umask, device nodes, pipes, and a reader held to a small address space.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/settings/settings_file_ops.h"
#include "tests/core/settings/settings_file_fixture.h"
#include "tests/support/helpers/small_memory.h"
#include "tests/support/helpers/unprivileged.h"

namespace {

// The file holds the device's passwords: a new one is the user's alone,
// whatever the umask; an existing one keeps the mode the user gave it, and
// the user hears once, in Japanese, when others can read it (its group
// too, or as its owner).
TEST_F(FileOps, SavedFilesArePrivateAndAReadableOneIsToldOnce) {
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* label;
        int existingMode;
        mode_t mode;
        bool told;
    } cases[] = {
        {"new file", -1, 0600, false},
        {"existing, world-readable", 0644, 0644, true},
        {"existing, the user's alone", 0600, 0600, false},
        {"existing, the group's too", 0660, 0660, true},
        {"existing, the group may write only", 0620, 0620, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.File(std::string("modes-") + std::to_string(c.existingMode) + ".txt");
        if (c.existingMode >= 0) {
            WriteFileBytes(path, Cp932File("[メモ]\n担当=佐藤\n"));
            ::chmod(path.c_str(), static_cast<mode_t>(c.existingMode));
        }
        dev.ui.events.clear();
        dev.ui.files.push_back(path);
        ASSERT_TRUE(settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (c.told) {
            ASSERT_EQ(dev.ui.Boxes().size(), 1u);
            EXPECT_EQ(dev.ui.Boxes()[0],
                      J("このファイルは他のユーザーも読むことができます。\r\n") + path +
                          J("\r\n設定ファイルにはパスワードが含まれています。"
                            "他のユーザーに読まれないようにするには、ファイルの所有者と権限を確認して"
                            "ください（例: chmod 600）。"));
        } else {
            EXPECT_TRUE(dev.ui.Boxes().empty());
        }
    }
    ::umask(oldMask);
}

// Another user's file: root may write into it (it stays theirs), and hears
// that its owner can read the passwords.
TEST_F(FileOps, SavingIntoAnotherUsersFileIsTold) {
    if (!unprivileged::MustSwitch()) GTEST_SKIP() << "needs root to make files of two owners";
    const std::string path = dir.File("theirs.txt");
    WriteFileBytes(path, Cp932File("[メモ]\n担当=佐藤\n"));
    ::chmod(path.c_str(), 0600);
    ASSERT_EQ(::chown(path.c_str(), unprivileged::ThrowAwayId(), unprivileged::ThrowAwayId()), 0);
    dev.ui.files.push_back(path);
    ASSERT_TRUE(settings::SaveDeviceSettingsToFile(store, dev.com, dev.ui));
    ASSERT_EQ(dev.ui.Boxes().size(), 1u);
    EXPECT_EQ(dev.ui.Boxes()[0].rfind(J("このファイルは他のユーザーも読むことができます。\r\n") + path, 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, unprivileged::ThrowAwayId());

    // The other way round: that user saving into root's file in a shared
    // folder hears it too.
    const std::string shared = dir.MakeSubdir(dir.Path(), "shared");
    ::chmod(shared.c_str(), 0777);
    const std::string roots = shared + "/roots.txt";
    WriteFileBytes(roots, Cp932File("[メモ]\n担当=佐藤\n"));
    ::chmod(roots.c_str(), 0644); // readable, so that it can be merged
    ::chmod(dir.Path().c_str(), 0755);
    const int held = unprivileged::Run([&] {
        RecordingUi ui;
        Table values;
        return settings::SaveNamedValues(values, roots, ui) && ui.Boxes().size() == 1 &&
               ui.Boxes()[0].rfind(J("このファイルは他のユーザーも読むことができます。\r\n") + roots, 0) == 0;
    });
    if (held < 0) GTEST_SKIP() << unprivileged::kCannotSwitch;
    EXPECT_EQ(held, 1);
}

// A device node, a pipe, a folder or a huge file named as a settings file is
// refused at once, with a message, and never read into memory.
TEST_F(FileOps, OddOrHugeSettingsFilesAreRefusedQuicklyWithSmallMemory) {
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const int fd = ::open(dir.File("huge.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(::ftruncate(fd, 100LL * 1000 * 1000), 0); // sparse: no disk used
    ::close(fd);
    WriteFileBytes(dir.File("long-line.txt"), "[a]\r\nb=" + std::string(100 * 1024, 'x') + "\r\n");
    for (const std::string& path :
         {std::string("/dev/zero"), dir.File("fifo"), dir.Path(), dir.File("huge.txt"), dir.File("long-line.txt")}) {
        EXPECT_TRUE(HoldsWithSmallMemory([&] {
            RecordingUi ui;
            Table values;
            return !settings::LoadNamedValues(path, values, ui) && ui.Boxes().size() == 1 &&
                   ui.Boxes()[0].rfind(J("設定ファイルを読み込めません。\r\n") + path, 0) == 0;
        })) << path;
    }
}

} // namespace
