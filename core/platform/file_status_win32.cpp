/*
 * LookAtFile reads a path's attributes, then opens a regular file for reading to learn whether it
 * is readable. SamePlace opens both paths and compares the volume serial and the file index.
 * CanMakeFilesIn creates a hidden temporary file, which the system deletes when its handle closes.
 * Every path passes through win32::WidePath first.
 */
#include <windows.h>

#include "core/platform/file_status.h"
#include "core/platform/win32_common.h"

namespace platform {

FileStatus LookAtFile(const std::string& path) {
    FileStatus status;
    // A device name (NUL, CON, COM1) is a device in every folder.
    if (win32::IsReservedDeviceName(path)) {
        status.kind = FileStatus::Kind::Other;
        status.readable = true;
        return status;
    }
    const std::wstring wide = win32::WidePath(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // An empty wide path is reported as ERROR_FILE_NOT_FOUND rather than whatever GetLastError
    // last held.
    if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        status.reason = win32::ReasonOfError(wide.empty() ? ERROR_FILE_NOT_FOUND : GetLastError());
        return status;
    }
    // Folders count as readable without any open.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        status.kind = FileStatus::Kind::Folder;
        status.readable = true;
        return status;
    }
    status.kind = FileStatus::Kind::Regular;
    // The size comes in two 32-bit halves; for example, high 1 and low 16 give 4294967312.
    status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Readable when it opens for reading as the program's reads open it.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // A refused open keeps kind Regular and the size, but leaves readable false.
    if (handle == INVALID_HANDLE_VALUE) {
        status.reason = win32::ReasonOfError(GetLastError());
        return status;
    }
    CloseHandle(handle);
    status.readable = true;
    return status;
}

namespace {

// The volume and the file's number: what tells one file from another.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Backup semantics: folders open too.
    HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return ok;
}

} // namespace

bool SamePlace(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    // Both paths must open and both empty strings are refused; the volume serial and both halves
    // of the file index must all agree.
    return !a.empty() && !b.empty() && Identity(a, ia) && Identity(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

bool CanMakeFilesIn(const std::string& folder) {
    if (folder.empty()) return false;
    std::string probe = folder;
    if (!probe.empty() && probe.back() != '\\' && probe.back() != '/') probe += '\\';
    // The process id in the name keeps two processes probing one folder apart, and CREATE_NEW
    // never touches an existing file of that name.
    probe += "~ovra-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE handle = CreateFileW(win32::WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // Any failure to create counts as no, including a probe file of the same name already there.
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle); // removes it
    return true;
}

} // namespace platform
