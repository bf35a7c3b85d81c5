#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "core/platform/input_file.h"
#include "core/platform/win32_common.h"

namespace platform {

InputFile::~InputFile() {
    if (m_fd >= 0) ::_close(m_fd);
}

bool InputFile::Open(const std::string& path, std::uint64_t maxBytes) {
    // A device name (NUL, CON, COM1) is a device in every folder: never
    // opened, whatever it would give.
    if (win32::IsReservedDeviceName(path)) return Fail(Refusal::NotRegular, {FileReason::Kind::NotFile});
    const DWORD attributes = GetFileAttributesW(win32::WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return Fail(Refusal::NotRegular, {FileReason::Kind::Folder});
    }
    // Shared for reading and writing, as the other programs of the system
    // open their files; the type is checked on what was opened.
    HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        const bool missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
        return Fail(missing ? Refusal::Missing : Refusal::Unreadable, win32::ReasonOfError(err));
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return Fail(Refusal::NotRegular, {FileReason::Kind::NotFile});
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        const DWORD err = GetLastError();
        CloseHandle(handle);
        return Fail(Refusal::Unreadable, win32::ReasonOfError(err));
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return Fail(Refusal::Unreadable, ReasonOfErrno(errno));
    }
    m_fd = fd;
    if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) return FailTooLarge(maxBytes);
    m_limit = maxBytes;
    return true;
}

long InputFile::ReadSome(void* buffer, std::size_t max) {
    const unsigned chunk = max > 0x40000000u ? 0x40000000u : static_cast<unsigned>(max);
    const int n = ::_read(m_fd, buffer, chunk);
    if (n < 0) {
        Fail(Refusal::Unreadable, ReasonOfErrno(errno));
        return -1;
    }
    return n;
}

} // namespace platform
