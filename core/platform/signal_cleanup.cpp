#include "core/platform/signal_cleanup.h"

#include <atomic>

// The table of cleanups, shared by both systems: a fixed array of lock-free
// slots, so that a signal handler may walk it at any moment.
namespace platform {
namespace {

// Room for every port of a bench (ovractl --all: up to 99 open at once, each
// worker writing a backup) with files to spare.
constexpr int kSlots = 256;

struct Slot {
    std::atomic<SignalCleanup> run{nullptr};
    std::atomic<void*> data{nullptr};
    std::atomic<bool> taken{false};
};

Slot g_slots[kSlots];

} // namespace

// The system's handlers are put in place with the first registration.
void InstallSignalCleanupHandlers();

int AddSignalCleanup(SignalCleanup run, void* data) {
    if (!run) return -1;
    InstallSignalCleanupHandlers();
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!g_slots[i].taken.compare_exchange_strong(expected, true)) continue;
        g_slots[i].data.store(data);
        g_slots[i].run.store(run); // last: a handler sees the slot whole or not at all
        return i;
    }
    return -1;
}

void RemoveSignalCleanup(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    g_slots[slot].run.store(nullptr);
    g_slots[slot].data.store(nullptr);
    g_slots[slot].taken.store(false);
}

void RunSignalCleanups() {
    for (Slot& slot : g_slots) {
        void* data = slot.data.load();
        // Taken out first, so that each runs once even when a second signal
        // comes in the middle.
        if (SignalCleanup run = slot.run.exchange(nullptr)) run(data);
    }
}

} // namespace platform
