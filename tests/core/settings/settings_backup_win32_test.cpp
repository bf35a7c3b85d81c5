// Backups on Windows in a user folder with a Japanese name, as a user called
// 山田 has them (C:\Users\山田\AppData\Local): written, listed and read back
// whatever the system's code page (the stage runs this with 932 and 1252).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/core/settings/settings_backup_fixture.h"

namespace {

TEST(BackupsWin32, AUserFolderWithAJapaneseNameHoldsTheBackups) {
    TempDir dir;
    const std::string local = dir.File("山田_한") + "\\AppData\\Local";
    ScopedStateHome home(local);
    RecordingUi ui;
    Table table;
    TrickyTable(table);

    std::string path;
    ASSERT_TRUE(settings::WriteBackup(table, Time(2026, 12, 13, 12, 0, 0), ui, &path));
    EXPECT_TRUE(ui.events.empty()); // nothing to tell the user
    EXPECT_EQ(settings::BackupFolder().rfind(local + "\\ZEL\\", 0), 0u) << settings::BackupFolder();
    EXPECT_EQ(path, settings::BackupFolder() + "SN-0042_20261213-120000.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(path))) << path;

    const auto listed = settings::ListBackups("SN-0042");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, path);
    settings::BackupTable backup;
    ASSERT_TRUE(settings::ReadBackup(listed[0].path, backup, ui));
    EXPECT_EQ(backup.Serial(), "SN-0042");
}

} // namespace
