// Rescued fax images and their file modes (Linux).
#include <sys/stat.h>

#include <filesystem>

#include "tests/core/maintenance/fax_rescue_fixture.h"

namespace {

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

TEST_F(FaxRescueTest, ShortImageKeepsTheModeOfTheFileItReplaces) {
    WriteFileBytes(Path("fax.tiff"), "an older fax");
    ::chmod(Path("fax.tiff").c_str(), 0644);
    const auto result = Rescue("3000\r\n" + Image(2000));
    EXPECT_EQ(result.outcome, FaxRescueResult::Outcome::Incomplete);
    EXPECT_EQ(ReadFileBytes(Path("fax.tiff")), Image(2000));
    EXPECT_EQ(std::filesystem::status(Path("fax.tiff")).permissions(), std::filesystem::perms(0644));
}

} // namespace
