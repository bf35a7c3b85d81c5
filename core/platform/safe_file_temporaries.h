#pragma once
// The writers' temporary files, listed for removal when the process ends
// while one is written. Shared by the safe writer's files of this folder;
// nothing outside it includes this header.
#include <atomic>
#include <cstddef>
#include <string>

namespace platform::temporaries {

constexpr std::size_t kMaxPath = 4096;

// Lists `path`; the slot to drop it with, -1 when it could not be listed.
int Add(const std::string& path);
void Drop(int slot);
// Calls `remove` for every listed path and drops it; safe in a signal
// handler when `remove` is.
void ForEach(void (*remove)(const char* path));

} // namespace platform::temporaries
