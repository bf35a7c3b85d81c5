#include <windows.h>

#include <string>

#include "core/platform/safe_file.h"
#include "core/platform/user_paths.h"
#include "core/platform/win32_common.h"

namespace platform {

struct SafeFileWriter::State {
    std::string target;
    std::string tempPath; // "" when no temporary file exists
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool failed = false;
    std::string error;
};

SafeFileWriter::SafeFileWriter() : m_state(std::make_unique<State>()) {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

const std::string& SafeFileWriter::Error() const { return m_state->error; }

// Windows keeps who may read a file in its access list, which a new file in
// the folder inherits; there is no mode to look at and warn about.
bool SafeFileWriter::TargetReadableByOthers() const { return false; }

// On Windows the new file takes the target's name: a link of that name is
// replaced by the file, and the file it led to keeps its contents, as do
// other names (hard links) of the old file. The new file has the access
// list of its folder.
bool SafeFileWriter::Begin(const std::string& target) {
    Abandon();
    State& s = *m_state;
    s = State{};
    auto refuse = [&s](std::string why) {
        s.error = std::move(why);
        s.failed = true;
        return false;
    };
    s.target = target;
    if (win32::IsReservedDeviceName(target)) return refuse("not a regular file");
    const DWORD attributes = GetFileAttributesW(win32::WidePath(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return refuse("not a regular file");
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return refuse(win32::ErrorText(ERROR_ACCESS_DENIED));
    }

    // A name of our own next to the target: "~name.<number>.tmp", made anew
    // until one is free.
    const std::size_t nameStart = FileNameStart(target);
    const std::string stem = target.substr(0, nameStart) + "~" + target.substr(nameStart) + ".";
    const DWORD seed = GetCurrentProcessId() * 7919u + GetTickCount();
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = stem + std::to_string((seed + attempt * 104729u) % 1000000u) + ".tmp";
        HANDLE handle = CreateFileW(win32::WidePath(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            s.handle = handle;
            s.tempPath = temp;
            return true;
        }
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return refuse(win32::ErrorText(err));
    }
    return refuse(win32::ErrorText(ERROR_FILE_EXISTS));
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
    State& s = *m_state;
    if (s.failed || s.handle == INVALID_HANDLE_VALUE) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(s.handle, p, chunk, &written, nullptr) || written == 0) {
            s.error = win32::ErrorText(GetLastError());
            s.failed = true;
            return false;
        }
        p += written;
        size -= written;
    }
    return true;
}

bool SafeFileWriter::Commit() {
    State& s = *m_state;
    if (s.handle == INVALID_HANDLE_VALUE || s.failed) {
        Abandon();
        return false;
    }
    bool ok = FlushFileBuffers(s.handle) != 0;
    if (!ok) s.error = win32::ErrorText(GetLastError());
    CloseHandle(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
    // Replaces the target in one step, and returns only once that is on
    // the disk.
    if (ok && !MoveFileExW(win32::WidePath(s.tempPath).c_str(), win32::WidePath(s.target).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        s.error = win32::ErrorText(GetLastError());
    }
    if (!ok) {
        s.failed = true;
        Abandon();
        return false;
    }
    s.tempPath.clear();
    return true;
}

void SafeFileWriter::Abandon() {
    State& s = *m_state;
    if (s.handle != INVALID_HANDLE_VALUE) CloseHandle(s.handle);
    s.handle = INVALID_HANDLE_VALUE;
    if (!s.tempPath.empty()) DeleteFileW(win32::WidePath(s.tempPath).c_str());
    s.tempPath.clear();
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(win32::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace platform
