// Rescued fax images and their file modes (Linux).
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/maintenance/fax_rescue_fixture.h"

namespace {

// Every block case, the empty image included, leaves a file with mode 0600. Closing the port lets
// the next Rescue open it again.
TEST_F(FaxRescueTest, RescuedImagesAreTheUsersAlone) {
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(c.name);
        const auto result = Rescue(c.Reply());
        EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Rescued);
        EXPECT_EQ(std::filesystem::status(Path("fax.tiff")).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        com.Close();
    }
}

// The announced 3000 bytes end after 2000, and the short image still replaces the older content.
// The 0644 mode of the file it replaced is kept, not narrowed to 0600.
TEST_F(FaxRescueTest, ShortImageKeepsTheModeOfTheFileItReplaces) {
    WriteFileBytes(Path("fax.tiff"), "an older fax");
    ::chmod(Path("fax.tiff").c_str(), 0644);
    const auto result = Rescue("3000\r\n" + Image(2000));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Incomplete);
    EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), Image(2000));
    EXPECT_EQ(std::filesystem::status(Path("fax.tiff")).permissions(), std::filesystem::perms(0644));
}

// A fax is private: saved into a file others can read (one its group reads
// too, or another user's), the user hears so after the result.
TEST_F(FaxRescueTest, AFaxSavedIntoAFileOthersCanReadIsTold) {
    // Both modes let the group read the file. The success text is followed, in the same box, by
    // the notice naming the path. Clearing events first keeps only this run's boxes.
    for (const mode_t mode : {0644, 0640}) {
        SCOPED_TRACE(mode);
        ui.events.clear();
        WriteFileBytes(Path("fax.tiff"), "an older fax");
        ::chmod(Path("fax.tiff").c_str(), mode);
        const auto result = Rescue("3000\r\n" + Image(3000));
        EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Rescued);
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{kSuccess + "\r\n" +
                                                       J("このファイルは他のユーザーも読むことができます。\r\n") +
                                                       Path("fax.tiff") + "\r\n" +
                                                       J("受信したFAXの画像が含まれています。"
                                                         "他のユーザーに読まれないようにするには、ファイルの所有者と"
                                                         "権限を確認してください（例: chmod 600）。")});
        com.Close();
    }
}

} // namespace
