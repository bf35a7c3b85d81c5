// The table of what a signal that ends the process must undo: each
// registered cleanup runs once, a removed one never, and a full table says
// so instead of losing a registration silently.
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

TEST(SignalCleanupTable, AFullTableRefusesAndFreedSlotsAreUsedAgain) {
    int runs = 0;
    std::vector<int> slots;
    for (int slot; (slot = platform::AddSignalCleanup(Count, &runs)) >= 0;) slots.push_back(slot);
    EXPECT_GE(slots.size(), 16u);
    EXPECT_LT(slots.size(), 1000u);
    platform::RemoveSignalCleanup(slots.back());
    const int again = platform::AddSignalCleanup(Count, &runs);
    EXPECT_EQ(again, slots.back());
    slots.back() = again;
    for (int slot : slots) platform::RemoveSignalCleanup(slot);
    platform::RunSignalCleanups();
    EXPECT_EQ(runs, 0);
}

} // namespace
