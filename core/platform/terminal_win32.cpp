#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "core/platform/signal_cleanup.h"
#include "core/platform/terminal.h"
#include "core/platform/win32_common.h"

namespace platform {
namespace {

std::atomic<DWORD> g_interrupt{0}; // the first event that came, plus one

BOOL WINAPI OnControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    DWORD none = 0;
    if (g_interrupt.compare_exchange_strong(none, event + 1)) {
        SetEvent(win32::InterruptEvent());
        return TRUE;
    }
    // The second one goes on to the system's handler, which ends the process,
    // after what must not outlive it has been undone.
    RunSignalCleanups();
    return FALSE;
}

HANDLE Handle(StdStream stream) {
    switch (stream) {
    case StdStream::Input: return GetStdHandle(STD_INPUT_HANDLE);
    case StdStream::Output: return GetStdHandle(STD_OUTPUT_HANDLE);
    case StdStream::Error: return GetStdHandle(STD_ERROR_HANDLE);
    }
    return INVALID_HANDLE_VALUE;
}

// Neither a console nor a pipe can be waited on with a limit in the same
// way, so one thread reads standard input as it comes and the waits look at
// what it has gathered.
class InputReader {
public:
    InputReader() {
        std::thread([this] { Run(); }).detach();
    }

    long Take(char* buffer, std::size_t max, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                         [this] { return !m_data.empty() || m_end; });
        if (m_data.empty()) return m_end ? -1 : 0;
        const std::size_t n = m_data.size() < max ? m_data.size() : max;
        std::memcpy(buffer, m_data.data(), n);
        m_data.erase(0, n);
        m_room.notify_all();
        return static_cast<long>(n);
    }

private:
    void Run() {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        char chunk[4096];
        for (;;) {
            {
                // Read ahead only so far: endless input (a device file, a
                // binary file piped in) must not fill the memory.
                std::unique_lock<std::mutex> lock(m_mutex);
                m_room.wait(lock, [this] { return m_data.size() < kReadAhead; });
            }
            DWORD n = 0;
            const BOOL ok = ReadFile(input, chunk, sizeof chunk, &n, nullptr);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!ok || n == 0) {
                m_end = true;
                m_ready.notify_all();
                return;
            }
            m_data.append(chunk, n);
            m_ready.notify_all();
        }
    }

    static constexpr std::size_t kReadAhead = 64 * 1024;

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::string m_data;
    bool m_end = false;
};

} // namespace

HANDLE win32::InterruptEvent() {
    // Manual reset: once set it stays set, as the flag does.
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

bool OpenMissingStandardStreams() {
    // A serial port is a handle of its own here and never takes a stream's
    // place; still, a program started without a stream (a GUI program, a
    // service) gets the null device for it, so that the C runtime's stream
    // writes somewhere and output behaves as on Linux.
    const struct {
        DWORD which;
        std::FILE* stream;
        const wchar_t* mode;
    } streams[] = {{STD_INPUT_HANDLE, stdin, L"rb"}, {STD_OUTPUT_HANDLE, stdout, L"wb"}, {STD_ERROR_HANDLE, stderr, L"wb"}};
    for (const auto& s : streams) {
        const HANDLE present = GetStdHandle(s.which);
        // A handle that names nothing (a closed descriptor of the parent)
        // counts as missing: the system cannot tell its type.
        SetLastError(NO_ERROR);
        const bool missing = present == nullptr || present == INVALID_HANDLE_VALUE ||
                             (GetFileType(present) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR);
        if (missing) {
            const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
            if (nul == INVALID_HANDLE_VALUE || !SetStdHandle(s.which, nul)) return false;
        }
        // The C runtime's stream took its handle at the start: it is opened
        // again on the null device too.
        if ((missing || _fileno(s.stream) < 0) && !_wfreopen(L"NUL", s.mode, s.stream)) return false;
    }
    return true;
}

bool IsTerminal(StdStream stream) {
    DWORD mode = 0;
    return GetConsoleMode(Handle(stream), &mode) != 0;
}

void PrepareConsoleProgram() {
    // The text is UTF-8 with LF line ends, byte for byte what the Linux build
    // prints: no CR is added on the way to a file or a pipe, and a console
    // shows the UTF-8 as such.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (IsTerminal(StdStream::Output) || IsTerminal(StdStream::Error)) SetConsoleOutputCP(CP_UTF8);
}

long ReadStandardInput(char* buffer, std::size_t max, int timeoutMs) {
    // Started at the first wait and kept to the end of the process: its
    // thread may sit in a read that never returns.
    static InputReader* reader = new InputReader;
    return reader->Take(buffer, max, timeoutMs);
}

void CatchInterrupt() {
    win32::InterruptEvent(); // made here, not first in the handler's thread
    SetConsoleCtrlHandler(OnControl, TRUE);
}

bool InterruptRequested() { return g_interrupt.load() != 0; }

const char* InterruptName() {
    switch (g_interrupt.load()) {
    case 0: return "";
    case CTRL_C_EVENT + 1: return "Ctrl-C";
    default: return "Ctrl-Break";
    }
}

void EndAsInterrupted() {}

} // namespace platform
