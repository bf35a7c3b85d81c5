#pragma once
#include <cstdint>
#include <string>

namespace platform {

// What a path names, looked at without opening it.
struct FileStatus {
    enum class Kind { Missing, Regular, Folder, Other };
    Kind kind = Kind::Missing;
    std::uint64_t size = 0; // bytes of a regular file
    bool readable = false;  // this process may open it for reading
    std::string error;      // why it could not be looked at (UTF-8; empty when it could)

    bool Exists() const { return kind != Kind::Missing; }
    bool IsRegular() const { return kind == Kind::Regular; }
};

// Looks at `path` (a path as the program's other file calls take it).
// A device name or a pipe is Other; a path that cannot be looked at
// (missing, a folder on the way that may not be entered) is Missing with
// the system's reason in `error`.
FileStatus LookAtFile(const std::string& path);

} // namespace platform
