// The whole-file safe write, the same on every system over its SafeFileWriter,
// and the list of the writers' temporary files that an ending process removes.
#include "core/platform/safe_file.h"

#include "core/platform/safe_file_temporaries.h"

namespace platform {

bool WriteFileSafely(const std::string& target, const std::string& bytes, std::string* error, bool* readableByOthers,
                     ExistingFile existing) {
    SafeFileWriter writer;
    const bool ok = writer.Begin(target, existing) && writer.Write(bytes) && writer.Commit();
    if (!ok && error) *error = writer.Error();
    if (readableByOthers) *readableByOthers = writer.TargetReadableByOthers();
    return ok;
}

namespace temporaries {
namespace {

// Fixed places, so that a signal handler reads them without taking a lock
// or touching the heap. A slot is free (0), being filled (1) or holds a
// path (2).
constexpr int kSlots = 16;
struct Slot {
    std::atomic<int> state{0};
    char path[kMaxPath];
};
Slot g_slots[kSlots];

} // namespace

int Add(const std::string& path) {
    if (path.size() >= kMaxPath) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!g_slots[i].state.compare_exchange_strong(expected, 1)) continue;
        path.copy(g_slots[i].path, path.size());
        g_slots[i].path[path.size()] = '\0';
        g_slots[i].state.store(2);
        return i;
    }
    return -1; // more writers at once than places: that file is not listed
}

void Drop(int slot) {
    if (slot >= 0 && slot < kSlots) g_slots[slot].state.store(0);
}

void ForEach(void (*remove)(const char* path)) {
    for (Slot& slot : g_slots) {
        int expected = 2;
        // Taken out of the list first: a second signal does not remove twice.
        if (slot.state.compare_exchange_strong(expected, 1)) {
            remove(slot.path);
            slot.state.store(0);
        }
    }
}

} // namespace temporaries
} // namespace platform
