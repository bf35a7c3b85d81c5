// Where a page's window goes once open: down by its page's offset, its
// buttons kept on the screen's work area.
#include <optional>

#include <gtest/gtest.h>

#include "desktop/pages/placement.h"
#include "desktop/resource.h"

namespace {

TEST(Placement, EachPageMovesDownByItsOffsetFromWhereTheSystemPutIt) {
    const ScreenRect work{0, 0, 1920, 1040};
    const struct {
        int dialog;
        int offset;
    } pages[] = {
        {IDD_SETUP_GUIDE, 10},      {IDD_LINE_SETUP1, 20},  {IDD_LINE_SETUP2, 20}, {IDD_SMTP_SETUP, 90},
        {IDD_TRANS_MAIL_SETUP, 50}, {IDD_REPORT_SETUP, 50}, {IDD_SETUP_LIST, 90},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.dialog);
        EXPECT_EQ(PlacementOffset(page.dialog), page.offset);
        const ScreenPoint to = PlacedPosition(page.dialog, {300, 200, 800, 600}, work);
        EXPECT_EQ(to.left, 300);
        EXPECT_EQ(to.top, 200 + page.offset);
    }
    // The other windows stay where the system put them.
    for (int other : {IDD_OVRAWIN_DIALOG, IDD_ABOUTBOX, IDD_SETUP_POST, IDD_SETUP_WAIT, IDD_DEBUG, IDD_RESTORE})
        EXPECT_EQ(PlacementOffset(other), 0) << other;
}

// The window's bottom, where its buttons are, stays on the work area: the
// offset gives way near the bottom, a window placed lower comes up, and one
// taller than the work area keeps its title bar on it.
TEST(Placement, ButtonsStayOnTheWorkArea) {
    const ScreenRect work{0, 40, 1366, 728}; // a low screen with a bar at the top
    const struct {
        const char* what;
        int top, height;
        std::optional<ScreenRect> work;
        int expected;
    } cases[] = {
        {"room below", 200, 400, work, 290},
        {"near the bottom", 280, 400, work, 328},
        {"already past it", 400, 400, work, 328},
        {"taller than the work area", 60, 700, work, 40},
        {"work area unknown", 400, 400, std::nullopt, 490},
    };
    for (const auto& c : cases) {
        const ScreenPoint to = PlacedPosition(IDD_SETUP_LIST, {100, c.top, 700, c.top + c.height}, c.work);
        EXPECT_EQ(to.top, c.expected) << c.what;
        EXPECT_EQ(to.left, 100) << c.what;
    }
}

// On a scaled screen the offset grows with the window, to the nearest pixel.
TEST(Placement, OffsetGrowsWithTheScreensScale) {
    const ScreenRect work{0, 0, 3840, 2100};
    const struct {
        int dialog, dpi, moved;
    } cases[] = {
        {IDD_SMTP_SETUP, 96, 90},   {IDD_SMTP_SETUP, 144, 135}, {IDD_SMTP_SETUP, 192, 180},
        {IDD_SETUP_GUIDE, 120, 13}, {IDD_LINE_SETUP1, 120, 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedPosition(c.dialog, {0, 100, 500, 500}, work, c.dpi).top, 100 + c.moved)
            << c.dialog << " at " << c.dpi;
}

} // namespace
