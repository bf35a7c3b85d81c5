/*
 * Maps each page dialog to a downward offset, then turns that offset into the window's new top
 * corner for the screen's scaling and work area.
 */
#include "desktop/pages/placement.h"

#include <algorithm>

#include "desktop/resource.h"

int PlacementOffset(int dialogId) {
    switch (dialogId) {
    case IDD_SETUP_GUIDE: return 10;
    case IDD_LINE_SETUP1:
    case IDD_LINE_SETUP2: return 20;
    case IDD_TRANS_MAIL_SETUP:
    case IDD_REPORT_SETUP: return 50;
    case IDD_SMTP_SETUP:
    case IDD_SETUP_LIST: return 90;
    default: return 0;
    }
}

ScreenPoint PlacedPosition(int dialogId, const ScreenRect& placed, const std::optional<ScreenRect>& workArea,
                           int dotsPerInch) {
    // Rounded to the nearest pixel, half away from zero.
    const int offset = (PlacementOffset(dialogId) * dotsPerInch + 48) / 96;
    int top = placed.top + offset;
    if (workArea) {
        top = std::min(top, workArea->bottom - (placed.bottom - placed.top));
        // The top clamp runs last, so a window taller than the work area ends with its top at the
        // area's top.
        top = std::max(top, workArea->top);
    }
    return {placed.left, top};
}
