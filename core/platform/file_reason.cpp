/*
 * Maps C library error numbers onto the file-failure kinds, and words those kinds in English.
 * ReasonOfErrno folds several numbers into one kind: ENOENT and ENOTDIR are both Missing, and
 * EDQUOT counts as DiskFull. It keeps the raw number and the strerror text only for Other.
 * EnglishReason then gives fixed words for each kind and fills in the limit where one applies.
 */
#include "core/platform/file_reason.h"

#include <cerrno>
#include <cstring>

namespace platform {

FileReason ReasonOfErrno(int err) {
    using Kind = FileReason::Kind;
    switch (err) {
    // Zero means no error, so the reason stays None and Empty() holds.
    case 0: return {};
    case ENOENT:
    case ENOTDIR: return {Kind::Missing};
    case EISDIR: return {Kind::Folder};
    case EEXIST: return {Kind::Exists};
    case ENAMETOOLONG: return {Kind::NameTooLong};
    case EACCES:
    case EPERM: return {Kind::Denied};
    case ENOSPC: return {Kind::DiskFull};
    case EROFS: return {Kind::ReadOnly};
    case EBUSY: return {Kind::InUse};
#ifdef ETXTBSY
    case ETXTBSY: return {Kind::InUse};
#endif
    case EFBIG: return {Kind::TooLarge};
#ifdef ELOOP
    case ELOOP: return {Kind::TooManyLinks};
#endif
#ifdef EDQUOT
    case EDQUOT: return {Kind::DiskFull};
#endif
    default: break;
    }
    // Any number not matched above keeps its value and the system's text, so EnglishReason can
    // still say something.
    FileReason reason(Kind::Other);
    reason.code = err;
    reason.system = std::strerror(err);
    return reason;
}

std::string EnglishReason(const FileReason& reason) {
    using Kind = FileReason::Kind;
    switch (reason.kind) {
    case Kind::None: return {};
    case Kind::Missing: return "no such file or folder";
    case Kind::Folder: return "a folder, not a file";
    case Kind::NotFile: return "not a regular file";
    case Kind::TooLarge: return "larger than " + std::to_string(reason.limit) + " bytes";
    case Kind::LineTooLong: return "a line longer than " + std::to_string(reason.limit) + " bytes";
    case Kind::OthersLink: return "a symbolic link that belongs to another user";
    case Kind::OthersFile: return "a symbolic link to a file that belongs to another user";
    case Kind::DanglingLink: return "a symbolic link that leads to no file";
    case Kind::ChangedLink: return "a symbolic link that changed while it was read";
    case Kind::TooManyLinks: return "too many levels of symbolic links";
    case Kind::Exists: return "a file of that name exists";
    case Kind::NameTooLong: return "file name too long";
    case Kind::Denied: return "permission denied";
    case Kind::DiskFull: return "no space left on the disk";
    case Kind::ReadOnly: return "a read-only disk";
    case Kind::InUse: return "in use by another program";
    case Kind::Other: break;
    }
    // An Other reason with no system text, such as code 42, reads as "error 42".
    return reason.system.empty() ? "error " + std::to_string(reason.code) : reason.system;
}

} // namespace platform
