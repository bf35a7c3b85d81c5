#include "core/platform/signal_cleanup.h"

#include <atomic>
#include <new>

// The table of cleanups, shared by both systems: a list of lock-free slots
// that only ever grows (a freed slot is taken again before a new one is
// made), so that a signal handler may walk it at any moment and there is no
// count of open ports or files it cannot hold.
namespace platform {
namespace {

struct Slot {
    std::atomic<SignalCleanup> run{nullptr};
    std::atomic<void*> data{nullptr};
    std::atomic<bool> taken{false};
    int index = 0;        // fixed before the slot is put into the list
    Slot* next = nullptr; // likewise; slots are never taken out
};

std::atomic<Slot*> g_first{nullptr};
std::atomic<int> g_made{0};

Slot* Find(int index) {
    for (Slot* slot = g_first.load(); slot; slot = slot->next)
        if (slot->index == index) return slot;
    return nullptr;
}

} // namespace

// The system's handlers are put in place with the first registration.
void InstallSignalCleanupHandlers();

int AddSignalCleanup(SignalCleanup run, void* data) {
    if (!run) return -1;
    InstallSignalCleanupHandlers();
    for (Slot* slot = g_first.load(); slot; slot = slot->next) {
        bool expected = false;
        if (!slot->taken.compare_exchange_strong(expected, true)) continue;
        slot->data.store(data);
        slot->run.store(run); // last: a handler sees the slot whole or not at all
        return slot->index;
    }
    Slot* slot = new (std::nothrow) Slot;
    if (!slot) return -1;
    slot->taken.store(true);
    slot->data.store(data);
    slot->run.store(run);
    slot->index = g_made.fetch_add(1);
    Slot* first = g_first.load();
    do {
        slot->next = first;
    } while (!g_first.compare_exchange_weak(first, slot));
    return slot->index;
}

void RemoveSignalCleanup(int index) {
    Slot* slot = index < 0 ? nullptr : Find(index);
    if (!slot) return;
    slot->run.store(nullptr);
    slot->data.store(nullptr);
    slot->taken.store(false);
}

void RunSignalCleanups() {
    for (Slot* slot = g_first.load(); slot; slot = slot->next) {
        void* data = slot->data.load();
        // Taken out first, so that each runs once even when a second signal
        // comes in the middle.
        if (SignalCleanup run = slot->run.exchange(nullptr)) run(data);
    }
}

} // namespace platform
