#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Why a file could not be looked at, read or written: a kind each front
// words in its own language, with the details the words need. Only a
// failure the kinds do not cover keeps the system's number and words.
struct FileReason {
    enum class Kind {
        None,
        Missing,      // no such file, or a folder on the way is missing
        Folder,       // a folder where a file was wanted
        NotFile,      // a device, a pipe or another thing that is no plain file
        TooLarge,     // over `limit` bytes
        LineTooLong,  // a line over `limit` bytes
        OthersLink,   // a symbolic link (or a folder reached through one) of another user
        OthersFile,   // a symbolic link to a file of another user
        DanglingLink, // a symbolic link that leads to no file
        ChangedLink,  // a symbolic link that changed while it was read
        TooManyLinks, // links leading to links, or in a circle
        Exists,       // a file is under the name already
        NameTooLong,  // the name or the path is longer than the system takes
        Denied,       // this user may not
        DiskFull,     // no room left on the disk
        ReadOnly,     // a disk or medium that takes no writing
        InUse,        // another program holds the file
        Other,        // `code` and `system` tell
    };
    Kind kind = Kind::None;
    std::uint64_t limit = 0; // TooLarge, LineTooLong
    long code = 0;           // Other: the system's error number
    std::string system;      // the system's words for a failure (UTF-8); may be empty

    FileReason() = default;
    FileReason(Kind k, std::uint64_t lim = 0) : kind(k), limit(lim) {}
    bool Empty() const { return kind == Kind::None; }
};

// The reason of a C library error number (errno), as both systems' C
// runtimes give it.
FileReason ReasonOfErrno(int err);

// ovractl's English words for a reason (UTF-8), after its own English
// prefix ("ovractl: FILE: ...").
std::string EnglishReason(const FileReason& reason);

} // namespace platform
