// The table of what a signal that ends the process must undo: each
// registered cleanup runs once, a removed one never, and no registration is
// refused for want of room.
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/signal_cleanup.h"

namespace {

void Count(void* data) { ++*static_cast<int*>(data); }

TEST(SignalCleanupTable, EachCleanupRunsOnceAndRemovedOnesNever) {
    int kept = 0, removed = 0;
    const int a = platform::AddSignalCleanup(Count, &kept);
    const int b = platform::AddSignalCleanup(Count, &removed);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    platform::RemoveSignalCleanup(b);
    platform::RunSignalCleanups();
    platform::RunSignalCleanups(); // a second signal in the middle: nothing twice
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
    platform::RemoveSignalCleanup(a);
    platform::RemoveSignalCleanup(-1); // a registration that had failed
}

// Discovery on a busy machine holds a port open per COM number at once:
// however many there are, each one's cleanup runs on the way out.
TEST(SignalCleanupTable, HasNoLimitAndUsesFreedSlotsAgain) {
    int runs = 0;
    std::vector<int> slots;
    for (int i = 0; i < 300; ++i) {
        slots.push_back(platform::AddSignalCleanup(Count, &runs));
        ASSERT_GE(slots.back(), 0) << "registration " << i;
    }
    platform::RemoveSignalCleanup(slots.back());
    const int again = platform::AddSignalCleanup(Count, &runs);
    EXPECT_EQ(again, slots.back());
    platform::RunSignalCleanups();
    EXPECT_EQ(runs, 300);
    for (int slot : slots) platform::RemoveSignalCleanup(slot);
    platform::RunSignalCleanups();
    EXPECT_EQ(runs, 300);
}

} // namespace
