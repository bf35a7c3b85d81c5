/*
 * Holds the helpers that the Windows platform files share. They convert text between UTF-8 and
 * UTF-16, turn system error codes into text and FileReason kinds, recognise device names, and
 * prepare long paths for the wide calls. The conversions first ask for the size with a null buffer
 * and then fill the result. No state is kept between calls.
 */
#include "core/platform/win32_common.h"

#include <vector>

namespace platform::win32 {

std::string WideToUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The explicit length, rather than -1, keeps a terminating zero out of both the count and the
    // result. A failed query gives 0 and so an empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Utf8ToWide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    return wide;
}

std::string ErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // n counts the characters written, without the terminator. The buffer was allocated by the
    // system and goes back through LocalFree.
    std::string out = n > 0 && text ? WideToUtf8(std::wstring(text, n)) : std::string();
    if (text) LocalFree(text);
    // For example, "Access is denied.\r\n" becomes "Access is denied".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.')) {
        out.pop_back();
    }
    // A code with no system text still gives something to show: "error " followed by the number.
    return out.empty() ? "error " + std::to_string(code) : out;
}

FileReason ReasonOfError(DWORD code) {
    using Kind = FileReason::Kind;
    switch (code) {
    // Success gives the default-constructed reason.
    case ERROR_SUCCESS: return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return {Kind::Missing};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {Kind::Exists};
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return {Kind::NameTooLong};
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return {Kind::Denied};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {Kind::DiskFull};
    case ERROR_WRITE_PROTECT: return {Kind::ReadOnly};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return {Kind::InUse};
    case ERROR_DIRECTORY: return {Kind::Folder};
    case ERROR_CANT_RESOLVE_FILENAME: return {Kind::TooManyLinks};
    default: break;
    }
    // Only codes outside the cases above get the numeric code and the system's text filled in.
    FileReason reason(Kind::Other);
    reason.code = static_cast<long>(code);
    reason.system = ErrorText(code);
    return reason;
}

bool IsReservedDeviceName(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/:");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // The name is cut at its first dot, and spaces before it are dropped, so "nul.txt",
    // "COM1.tar.gz" and "con .log" all count.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name) {
        // Upper-cases ASCII letters only, so "Lpt3" matches; the bytes of a multibyte UTF-8
        // character lie outside 'a'..'z' and are left unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" || name == "CONOUT$") {
        return true;
    }
    // Only COM1–COM9 and LPT1–LPT9 match here; "COM0" and "COM10" do not.
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

std::string DosDeviceTarget(const std::string& name) {
    const std::wstring wideName = Utf8ToWide(name);
    std::vector<wchar_t> target(1024);
    for (;;) {
        const DWORD n = QueryDosDeviceW(wideName.c_str(), target.data(), static_cast<DWORD>(target.size()));
        // The system fills a list of zero-terminated strings. Converting from the bare pointer
        // stops at the first zero.
        if (n != 0) return WideToUtf8(target.data()); // the first of the list
        // The buffer grows 1024, 2048, and so on, giving up at 65536 characters or on any other
        // error.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || target.size() >= 65536) return "";
        target.resize(target.size() * 2);
    }
}

std::wstring WidePath(const std::string& path) {
    const std::wstring wide = Utf8ToWide(path);
    if (wide.empty()) return {};
    // Room for the 8.3 name that a new file's folder must still take.
    if (wide.size() < MAX_PATH - 12 || wide.compare(0, 4, L"\\\\?\\") == 0) return wide;
    const DWORD full = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (full == 0) return wide;
    std::wstring absolute(full, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), full, absolute.data(), nullptr);
    // The second call must return less than the size the first call asked for, which counted the
    // terminator; otherwise the unprefixed path is used.
    if (got == 0 || got >= full) return wide;
    absolute.resize(got);
    // The "\\?\" form takes no leading double backslash, so "\\server\share\f" becomes
    // "\\?\UNC\server\share\f".
    if (absolute.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}

std::string NarrowPath(const std::wstring& wide) { return WideToUtf8(wide); }

} // namespace platform::win32
