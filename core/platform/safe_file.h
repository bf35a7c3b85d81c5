#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// Every file the programs write goes through this writer. It never touches
// the target until the new contents are complete: they go to a temporary
// file in the target's folder, are flushed to the disk and then take the
// target's place in one step. On any failure the temporary file is removed
// and the target is as it was, so a full disk or a crash never leaves a cut
// file where a good one was.
//
// - A new file is created readable and writable by its owner only, whatever
//   the process's file-creation mask: the outputs hold passwords and
//   personal data.
// - An existing target keeps its permissions, owner and group (owner and
//   group as far as this user may set them); TargetReadableByOthers() tells
//   a caller that wants to warn about them.
// - A target that is a symbolic link is written (through the link) only when
//   the link and the file it leads to both belong to this user; a target
//   that is not a regular file (a folder, a device, a pipe) is refused.
// - A target with other hard links gets a new file under this name; the
//   other names keep the old contents.
class SafeFileWriter {
public:
    SafeFileWriter();
    ~SafeFileWriter(); // an unfinished file is removed, the target untouched
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Starts the new contents of `target` (a native path). False, with
    // Error() saying why, when the target is refused or its folder takes no
    // new file.
    bool Begin(const std::string& target);
    // Appends bytes. After a failure every later call fails too and Commit
    // removes what was written.
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes the new contents to the disk and puts them in place of the
    // target. False (target unchanged, nothing left behind) on any failure.
    bool Commit();
    // Drops the new contents; the target stays as it was.
    void Abandon();

    // Why the last step failed (UTF-8, as the system words its errors).
    const std::string& Error() const;
    // The target existed before Begin and other users may read it.
    bool TargetReadableByOthers() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The whole of `bytes` into `target` with SafeFileWriter. False with `error`
// set on failure; `readableByOthers` (when given) tells what
// TargetReadableByOthers() would.
bool WriteFileSafely(const std::string& target, const std::string& bytes, std::string* error = nullptr,
                     bool* readableByOthers = nullptr);

// True when something (a file, a folder, a link, even a dangling one) is at
// `path` already.
bool PathExists(const std::string& path);

} // namespace platform
