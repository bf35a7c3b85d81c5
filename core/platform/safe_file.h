#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/platform/file_reason.h"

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
//   every link on the way and the file at the end belong to this user: a
//   link to a link counts as much as the first. Links among the folders of
//   the path may also be the system's (root's), such as /var/run. A target
//   that is not a regular file (a folder, a device, a pipe) is refused.
// - A target with other hard links gets a new file under this name; the
//   other names keep the old contents.
// - With ExistingFile::Keep the new file takes the name only while nothing
//   is there: a file that appears under it meanwhile (another run of the
//   program, another backup in the same second) stays, and Commit fails
//   with TargetExists() true. The name is claimed in one step, never looked
//   at first and then replaced.
// - The temporary file is one of the signal cleanups (signal_cleanup.h): a
//   signal that ends the process while it is written (SIGTERM, SIGHUP, a
//   second Ctrl-C, a closed console on Windows) removes it.
enum class ExistingFile { Replace, Keep };

class SafeFileWriter {
public:
    SafeFileWriter();
    ~SafeFileWriter(); // an unfinished file is removed, the target untouched
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Starts the new contents of `target` (a native path). False, with
    // Reason() saying why, when the target is refused (with Keep: when it
    // exists) or its folder takes no new file.
    bool Begin(const std::string& target, ExistingFile existing = ExistingFile::Replace);
    // Appends bytes. After a failure every later call fails too and Commit
    // removes what was written.
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes the new contents to the disk and puts them in place of the
    // target. False (target unchanged, nothing left behind) on any failure.
    bool Commit();
    // Drops the new contents; the target stays as it was.
    void Abandon();

    // Why the last step failed.
    const FileReason& Reason() const;
    // The target existed before Begin and other users may read it: it
    // belongs to another user, or its group or everyone may read it.
    bool TargetReadableByOthers() const;
    // Begin or Commit failed because a file is under the name (Keep).
    bool TargetExists() const;

private:
    // Begin's start: the last file abandoned, nothing of it left.
    void StartOver(ExistingFile existing);
    // This file fails for `why`; false.
    bool Fail(FileReason why);
    // The temporary file has gone, or has become the target.
    void ForgetTemporary();

    struct State; // each system's own: the open file
    std::unique_ptr<State> m_state;
    std::string m_target;
    std::string m_tempPath; // "" when no temporary file exists
    int m_cleanup = -1;     // the temporary file's signal cleanup
    ExistingFile m_existing = ExistingFile::Replace;
    FileReason m_reason;
    bool m_failed = false;
    bool m_targetExists = false;
};

// The whole of `bytes` into `target` with SafeFileWriter. False with `reason`
// set on failure; `readableByOthers` (when given) tells what
// TargetReadableByOthers() would.
bool WriteFileSafely(const std::string& target, const std::string& bytes, FileReason* reason = nullptr,
                     bool* readableByOthers = nullptr, ExistingFile existing = ExistingFile::Replace);

// True when something (a file, a folder, a link, even a dangling one) is at
// `path` already.
bool PathExists(const std::string& path);

// True when `path` is an existing file that other users can read, as
// TargetReadableByOthers() would tell after a write (false on Windows,
// where its access list decides).
bool ReadableByOthers(const std::string& path);

// The folders that hold what the programs keep for the user (backups with
// passwords) are theirs alone.
struct FolderCheck {
    enum class Refusal { None, Link, NotFolder, OtherOwner, Failed };
    Refusal refusal = Refusal::None;
    std::string folder; // the folder refused (native path)
    FileReason reason;  // Failed: why
    bool Ok() const { return refusal == Refusal::None; }
};
// Makes `folder` (a path ending with the separator) with every missing
// folder above it, each new one closed to other users (0700) whatever the
// file-creation mask. Its last `ownLevels` folders are the program's own
// (ZEL/backups/): each must be a real folder of this user, not a link and
// not a file, or it is refused; one that is open to other users is closed,
// through the folder itself, never through a link.
FolderCheck MakePrivateFolder(const std::string& folder, int ownLevels);
// The same checks without making or changing anything; a missing folder
// is Failed.
FolderCheck CheckPrivateFolder(const std::string& folder, int ownLevels);
// A regular file (not a link) of this user that no other user may write:
// one that only this user can have put there as it is.
bool IsOwnFile(const std::string& path);
// Why a file is not one IsOwnFile takes (Windows tells only Own and NotRegular).
enum class OwnFile { Own, NotRegular, OtherOwner, WritableByOthers };
OwnFile CheckOwnFile(const std::string& path);

} // namespace platform
