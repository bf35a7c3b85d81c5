// What both systems share: the whole-file safe write over the system's
// SafeFileWriter, and the private folders over the system's walk.
#include "core/platform/safe_file.h"

#include "core/platform/safe_file_system.h"

namespace platform {

bool WriteFileSafely(const std::string& target, const std::string& bytes, FileReason* reason, bool* readableByOthers,
                     ExistingFile existing) {
    SafeFileWriter writer;
    const bool ok = writer.Begin(target, existing) && writer.Write(bytes) && writer.Commit();
    if (!ok && reason) *reason = writer.Reason();
    if (readableByOthers) *readableByOthers = writer.TargetReadableByOthers();
    return ok;
}

FolderCheck MakePrivateFolder(const std::string& folder, int ownLevels) {
    return detail::WalkPrivateFolder(folder, ownLevels, true);
}

FolderCheck CheckPrivateFolder(const std::string& folder, int ownLevels) {
    return detail::WalkPrivateFolder(folder, ownLevels, false);
}

bool IsOwnFile(const std::string& path) { return CheckOwnFile(path) == OwnFile::Own; }

} // namespace platform
