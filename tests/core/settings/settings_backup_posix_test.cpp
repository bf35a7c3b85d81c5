// Backups in the XDG state folder, and their file modes (Linux).
#include <sys/stat.h>

#include <string>

#include "tests/core/settings/settings_backup_fixture.h"

namespace {

TEST_F(Backups, FileLiesInTheXdgStateFolderAndOnlyItsOwnerReadsIt) {
    std::string table[64];
    TrickyTable(table);
    const std::string path = Write(table, Time(2026, 12, 12, 21, 45, 2));
    EXPECT_EQ(path, m_state.Path() + "/ZEL/backups/SN-0042_20261212-214502.txt");
    EXPECT_EQ(settings::BackupFolder(), m_state.Path() + "/ZEL/backups/");

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(settings::BackupFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
