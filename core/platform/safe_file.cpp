// The whole-file safe write, the same on every system over its SafeFileWriter.
#include "core/platform/safe_file.h"

namespace platform {

bool WriteFileSafely(const std::string& target, const std::string& bytes, FileReason* reason, bool* readableByOthers,
                     ExistingFile existing) {
    SafeFileWriter writer;
    const bool ok = writer.Begin(target, existing) && writer.Write(bytes) && writer.Commit();
    if (!ok && reason) *reason = writer.Reason();
    if (readableByOthers) *readableByOthers = writer.TargetReadableByOthers();
    return ok;
}

} // namespace platform
