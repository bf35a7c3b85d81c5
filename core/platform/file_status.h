#pragma once
#include <cstdint>
#include <string>

#include "core/platform/file_reason.h"

namespace platform {

// What a path names, looked at without opening it.
struct FileStatus {
    enum class Kind { Missing, Regular, Folder, Other };
    Kind kind = Kind::Missing;
    std::uint64_t size = 0; // bytes of a regular file
    bool readable = false;  // this process may open it for reading
    FileReason reason;      // why it could not be looked at (None when it could)

    bool Exists() const { return kind != Kind::Missing; }
    bool IsRegular() const { return kind == Kind::Regular; }
};

// Looks at `path` (a path as the program's other file calls take it).
// A device name or a pipe is Other; a path that cannot be looked at
// (missing, a folder on the way that may not be entered) is Missing with
// the reason in `reason`.
FileStatus LookAtFile(const std::string& path);

// True when this user may make a new file in `folder` (an existing folder).
// Windows keeps the answer in access lists no attribute tells, so there a
// file is made and removed at once to find out.
bool CanMakeFilesIn(const std::string& folder);

// True when `a` and `b` name the same existing file or folder, however they
// are spelled (case, separators, "." and "..", links).
bool SamePlace(const std::string& a, const std::string& b);

} // namespace platform
