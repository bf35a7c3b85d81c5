// What both systems share: the writer's state and reasons, the whole-file
// safe write over the system's SafeFileWriter, and the private folders over
// the system's walk.
#include "core/platform/safe_file.h"

#include <utility>

#include "core/platform/safe_file_system.h"
#include "core/platform/signal_cleanup.h"

namespace platform {

const FileReason& SafeFileWriter::Reason() const { return m_reason; }

bool SafeFileWriter::TargetExists() const { return m_targetExists; }

// The previous temporary file is abandoned first, while its path is still known.
void SafeFileWriter::StartOver(ExistingFile existing) {
    Abandon();
    m_target.clear();
    m_existing = existing;
    m_reason = {};
    m_failed = false;
    m_targetExists = false;
}

// Setting m_failed makes every later Write fail and makes Commit remove what was written.
bool SafeFileWriter::Fail(FileReason why) {
    m_reason = std::move(why);
    m_failed = true;
    return false;
}

// The signal cleanup is removed before the path is cleared, because the cleanup holds a pointer
// into m_tempPath.
void SafeFileWriter::ForgetTemporary() {
    RemoveSignalCleanup(m_cleanup);
    m_cleanup = -1;
    m_tempPath.clear();
}

bool WriteFileSafely(const std::string& target, const std::string& bytes, FileReason* reason, bool* readableByOthers,
                     ExistingFile existing) {
    SafeFileWriter writer;
    // Each step runs only after the one before it succeeds; on failure the writer's destructor
    // removes the temporary file.
    const bool ok = writer.Begin(target, existing) && writer.Write(bytes) && writer.Commit();
    if (!ok && reason) *reason = writer.Reason();
    // This is filled in even when the write failed.
    if (readableByOthers) *readableByOthers = writer.TargetReadableByOthers();
    return ok;
}

FolderCheck MakePrivateFolder(const std::string& folder, int ownLevels) {
    return detail::WalkPrivateFolder(folder, ownLevels, true);
}

FolderCheck CheckPrivateFolder(const std::string& folder, int ownLevels) {
    return detail::WalkPrivateFolder(folder, ownLevels, false);
}

// NotRegular, OtherOwner and WritableByOthers all give false.
bool IsOwnFile(const std::string& path) { return CheckOwnFile(path) == OwnFile::Own; }

} // namespace platform
