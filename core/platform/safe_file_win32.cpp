#include <windows.h>

#include <string>
#include <vector>

#include "core/platform/safe_file.h"
#include "core/platform/safe_file_system.h"
#include "core/platform/signal_cleanup.h"
#include "core/platform/user_paths.h"
#include "core/platform/win32_common.h"

namespace platform {

struct SafeFileWriter::State {
    std::wstring wideTemp; // the temporary file's name for its signal cleanup
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

// A temporary file goes when the console closes (or a second Ctrl-C ends
// the program). It is open for sharing its deletion, so that it can go
// while the writer still holds it.
void RemoveTemporary(void* path) { DeleteFileW(static_cast<const wchar_t*>(path)); }

} // namespace

SafeFileWriter::SafeFileWriter() : m_state(std::make_unique<State>()) {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

// Windows keeps who may read a file in its access list, which a new file in
// the folder inherits; there is no mode to look at and warn about.
bool SafeFileWriter::TargetReadableByOthers() const { return false; }

// On Windows the new file takes the target's name: a link of that name is
// replaced by the file, and the file it led to keeps its contents, as do
// other names (hard links) of the old file. The new file has the access
// list of its folder.
bool SafeFileWriter::Begin(const std::string& target, ExistingFile existing) {
    StartOver(existing);
    State& s = *m_state;
    s = State{};
    m_target = target;
    if (win32::IsReservedDeviceName(target)) return Fail({FileReason::Kind::NotFile});
    const DWORD attributes = GetFileAttributesW(win32::WidePath(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && existing == ExistingFile::Keep) {
        m_targetExists = true;
        return Fail({FileReason::Kind::Exists});
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Fail({FileReason::Kind::Folder});
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return Fail({FileReason::Kind::ReadOnly});
    }

    // A name of our own next to the target: "~name.<number>.tmp", made anew
    // until one is free.
    const std::size_t nameStart = FileNameStart(target);
    const std::string stem = target.substr(0, nameStart) + "~" + target.substr(nameStart) + ".";
    const DWORD seed = GetCurrentProcessId() * 7919u + GetTickCount();
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = stem + std::to_string((seed + attempt * 104729u) % 1000000u) + ".tmp";
        HANDLE handle = CreateFileW(win32::WidePath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            s.handle = handle;
            m_tempPath = temp;
            s.wideTemp = win32::WidePath(temp); // stays put until the cleanup is removed
            m_cleanup = AddSignalCleanup(RemoveTemporary, s.wideTemp.data());
            return true;
        }
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return Fail(win32::ReasonOfError(err));
    }
    return Fail({FileReason::Kind::Exists});
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    State& s = *m_state;
    if (m_failed || s.handle == INVALID_HANDLE_VALUE) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(s.handle, p, chunk, &written, nullptr) || written == 0)
            return Fail(win32::ReasonOfError(GetLastError()));
        p += written;
        size -= written;
    }
    return true;
}

bool SafeFileWriter::Commit() {
    State& s = *m_state;
    if (s.handle == INVALID_HANDLE_VALUE || m_failed) {
        Abandon();
        return false;
    }
    bool ok = FlushFileBuffers(s.handle) != 0;
    if (!ok) m_reason = win32::ReasonOfError(GetLastError());
    CloseHandle(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
    // Replaces the target in one step (or, keeping an existing one, takes
    // the name only while it is free), and returns only once that is on the
    // disk.
    const DWORD replace = m_existing == ExistingFile::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (ok && !MoveFileExW(win32::WidePath(m_tempPath).c_str(), win32::WidePath(m_target).c_str(),
                           replace | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = GetLastError();
        ok = false;
        m_targetExists = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS;
        m_reason = win32::ReasonOfError(err);
    }
    if (!ok) {
        m_failed = true;
        Abandon();
        return false;
    }
    ForgetTemporary();
    return true;
}

void SafeFileWriter::Abandon() {
    State& s = *m_state;
    if (s.handle != INVALID_HANDLE_VALUE) CloseHandle(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
    if (!m_tempPath.empty()) DeleteFileW(win32::WidePath(m_tempPath).c_str());
    ForgetTemporary();
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(win32::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows keeps who may read a file in its access list.
bool ReadableByOthers(const std::string&) { return false; }

// Who may use a folder is its access list's affair, which a new folder
// inherits from the user's profile folder; a link (a junction or a symbolic
// link, both reparse points) or a file in our place is refused.
FolderCheck detail::WalkPrivateFolder(const std::string& folder, int ownLevels, bool make) {
    using Refusal = FolderCheck::Refusal;
    std::vector<std::string> prefixes; // the folder and each folder above it, outermost first
    for (std::size_t at = 0; at < folder.size(); ++at) {
        const char c = folder[at];
        if ((c == '\\' || c == '/') && at > 0 && folder[at - 1] != ':' && folder[at - 1] != '\\' &&
            folder[at - 1] != '/')
            prefixes.push_back(folder.substr(0, at));
    }
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') prefixes.push_back(folder);
    const std::size_t ownFrom = prefixes.size() > static_cast<std::size_t>(ownLevels) ? prefixes.size() - ownLevels : 0;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        FolderCheck check;
        check.folder = prefixes[i];
        const std::wstring wide = win32::WidePath(prefixes[i]);
        DWORD attributes = GetFileAttributesW(wide.c_str());
        if (make && attributes == INVALID_FILE_ATTRIBUTES) {
            if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
                check.refusal = Refusal::Failed;
                check.reason = win32::ReasonOfError(GetLastError());
                return check;
            }
            attributes = GetFileAttributesW(wide.c_str());
        }
        if (i < ownFrom) continue;
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            check.refusal = Refusal::Failed;
            check.reason = win32::ReasonOfError(GetLastError());
        } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            check.refusal = Refusal::Link;
        } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            check.refusal = Refusal::NotFolder;
        }
        if (!check.Ok()) return check;
    }
    return {};
}

OwnFile CheckOwnFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::WidePath(path).c_str());
    const bool regular = attributes != INVALID_FILE_ATTRIBUTES &&
                         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
    return regular ? OwnFile::Own : OwnFile::NotRegular;
}

} // namespace platform
