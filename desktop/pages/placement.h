#pragma once
#include <optional>

// Where a page's window goes once it is open: each page of a flow stands a
// little lower than the main window. The front places the window as the
// system does, starts a timer of kPlacementDelayMs, and on its tick moves the
// window, once, to the position PlacedPosition gives; windows of other
// dialogs stay where the system put them.

// Pixels on the screen; right and bottom lie just outside the rectangle.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct ScreenPoint {
    int left = 0, top = 0;
};

constexpr int kPlacementDelayMs = 10;

// How far the page of dialog `dialogId` moves down, in pixels at 96 dots per
// inch; 0 for a window that is no page (it is not moved).
int PlacementOffset(int dialogId);

// The new top left corner of the page's window placed at `placed`: the same
// left edge, the top lower by the page's offset (grown with the screen's
// `dotsPerInch` like the window itself). The window's bottom, where its
// buttons are, stays on the screen's `workArea` when it is known: on a low or
// scaled screen the offset gives way, and a window placed lower than that
// comes up (but never above the work area's top).
ScreenPoint PlacedPosition(int dialogId, const ScreenRect& placed, const std::optional<ScreenRect>& workArea,
                           int dotsPerInch = 96);
