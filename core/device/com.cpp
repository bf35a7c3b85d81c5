#include "core/device/com.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/device/item_index.h"
#include "core/device/line_collector.h"
#include "core/platform/codepage.h"

namespace {

constexpr std::size_t kAvailableChunk = 255; // ReadAvailable, ReadLines
constexpr std::size_t kPurgeChunk = 2047;
constexpr int kLinesWanted = kItemCount + 1; // the item lines and the closing line
constexpr int kReadLinesIdlePolls = 10;      // the 11th empty poll fails
constexpr int kReadLinesPollMs = 200;
constexpr std::uint64_t kByteTimeoutMs = 1000; // ReadLineCrLf, ReadBlock
// No settings line comes near this; a device that streams without a CR would
// otherwise keep the bulk read (and the window waiting on it) busy for ever.
constexpr std::size_t kMaxPendingLine = 64 * 1024;
constexpr std::size_t kReadAhead = 4096; // ReadLineCrLf fetches up to this much at once

// The text up to the first zero byte.
std::string UpToZero(const char* bytes, long count) {
    if (count <= 0) return {};
    const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(count));
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : static_cast<std::size_t>(count);
    return std::string(bytes, n);
}

// The bytes without their zero bytes.
std::string WithoutZeros(const char* bytes, long count) {
    std::string text;
    for (long i = 0; i < count; ++i)
        if (bytes[i] != 0) text += bytes[i];
    return text;
}

} // namespace

CCom::CCom() : m_opener(&platform::SystemPorts()), m_clock(&platform::SystemClock()), m_ui(&NullUserInterface()) {}

CCom::~CCom() = default;

bool CCom::Open(const std::string& portName) {
    // A port still held would stay locked against every other program.
    Close();
    platform::OpenResult result = m_opener->Open(portName);
    m_lastOpenError = result.line ? platform::OpenError::None : result.error;
    if (m_lastOpenError == platform::OpenError::None && !result.line) m_lastOpenError = platform::OpenError::Other;
    m_lastOpenPath = result.path;
    m_line = std::move(result.line);
    return m_line != nullptr;
}

bool CCom::Configure() {
    if (!m_line) return false;
    if (!m_line->Configure()) m_ui->Message(J("タイムアウトの設定エラー"));
    return true;
}

void CCom::AdoptLine(CCom& other) {
    Close();
    m_line = std::move(other.m_line);
    m_ahead = std::move(other.m_ahead);
    m_aheadPos = other.m_aheadPos;
    m_lastOpenError = other.m_lastOpenError;
    m_lastOpenPath = other.m_lastOpenPath;
    other.Close();
}

void CCom::Close() {
    m_line.reset();
    m_ahead.clear();
    m_aheadPos = 0;
}

long CCom::QueueLength() {
    if (StopRequested()) return -1;
    // Bytes fetched ahead are waiting input like those in the driver's queue.
    if (Ahead() > 0) return static_cast<long>(Ahead());
    if (!m_line) return -1;
    const long queued = m_line->QueuedBytes();
    if (queued < 0) {
        // The device is gone: later operations see "not connected".
        Close();
        m_lineLost = true;
    }
    return queued;
}

long CCom::ReadRaw(char* buffer, std::size_t max) {
    if (!m_line || StopRequested()) return -1;
    if (Ahead() > 0) return ReadAheadFirst(buffer, max);
    const long n = m_line->Read(buffer, max);
    if (n < 0) {
        Close();
        m_lineLost = true;
        m_byteCount = 0;
        return -1;
    }
    m_byteCount = static_cast<unsigned long>(n);
    return n;
}

platform::SerialLine* CCom::LineToWaitOn() { return Ahead() > 0 ? nullptr : m_line.get(); }

long CCom::ReadAheadFirst(char* buffer, std::size_t max) {
    // The bytes fetched ahead come first, then what the driver holds, as one
    // read of the whole queue would have given them.
    const std::size_t taken = std::min(max, Ahead());
    TakeAhead(buffer, taken);
    long more = 0;
    // A line gone meanwhile shows at the next query, after these bytes.
    if (taken < max && m_line) more = std::max(0L, m_line->Read(buffer + taken, max - taken));
    m_byteCount = static_cast<unsigned long>(taken) + static_cast<unsigned long>(more);
    return static_cast<long>(m_byteCount);
}

bool CCom::NextLineByte(char& c) {
    if (Ahead() == 0) {
        char chunk[kReadAhead];
        const long n = ReadRaw(chunk, sizeof chunk);
        if (n <= 0) return false;
        m_ahead.assign(chunk, chunk + n);
        m_aheadPos = 0;
    }
    TakeAhead(&c, 1);
    return true;
}

void CCom::TakeAhead(char* out, std::size_t count) {
    std::memcpy(out, m_ahead.data() + m_aheadPos, count);
    m_aheadPos += count;
    if (Ahead() == 0) {
        m_ahead.clear();
        m_aheadPos = 0;
    }
}

void CCom::KeepAnswering() {
    const std::uint64_t now = m_clock->TickMs();
    if (now - m_lastAnswer < kAnswerEveryMs) return;
    m_lastAnswer = now;
    m_ui->PumpMessages();
}

void CCom::Pause(unsigned ms) {
    while (ms > 0) {
        const unsigned slice = ms < kAnswerEveryMs ? ms : static_cast<unsigned>(kAnswerEveryMs);
        m_clock->SleepMs(slice);
        ms -= slice;
        KeepAnswering();
    }
}

bool CCom::WaitForInput(int timeoutMs) {
    for (;;) {
        KeepAnswering();
        if (Ahead() > 0 || StopRequested()) return true;
        if (!m_line) return false;
        const int slice = timeoutMs < kStopCheckMs ? timeoutMs : kStopCheckMs;
        if (m_line->WaitForInput(slice)) return true;
        timeoutMs -= slice;
        if (timeoutMs <= 0) return false;
    }
}

bool CCom::WriteString(const std::string& text, int waitMs) {
    m_byteCount = 0;
    if (!m_line || text.size() > kMaxWrite || StopRequested()) return false;
    const long n = m_line->Write(text.data(), text.size(), waitMs);
    if (n < 0) return false;
    m_byteCount = static_cast<unsigned long>(n);
    return static_cast<std::size_t>(n) == text.size();
}

bool CCom::ReadAvailable(std::string& out) { return ReadChunk(out, UpToZero); }

bool CCom::ReadQueued(std::string& out) { return ReadChunk(out, WithoutZeros); }

bool CCom::ReadChunk(std::string& out, std::string (*toText)(const char*, long)) {
    if (QueueLength() <= 0) return false;
    char chunk[kAvailableChunk];
    const long n = ReadRaw(chunk, sizeof chunk);
    if (n < 0) return false;
    out = toText(chunk, n);
    return true;
}

bool CCom::ReadChar(std::string& out) {
    if (QueueLength() <= 0) return false;
    char c = 0;
    const long n = ReadRaw(&c, 1);
    if (n < 0) return false;
    out = UpToZero(&c, n);
    return true;
}

bool CCom::Purge() {
    if (QueueLength() <= 0) return false;
    // One read only: whatever lies beyond it stays queued.
    std::vector<char> discard(kPurgeChunk);
    return ReadRaw(discard.data(), discard.size()) >= 0;
}

bool CCom::ReadUntil(std::string& out, const std::string& terminator, std::size_t maxLength, int idleBudget) {
    LineCollector line(*this, terminator, maxLength, idleBudget);
    const bool done = line.Collect();
    out = line.Text();
    return done;
}

bool CCom::ReadLines() {
    int idle = kReadLinesIdlePolls;
    int lineCount = 0;
    m_lineCount = 0;
    std::string pending;
    for (;;) {
        KeepAnswering();
        long queued = QueueLength();
        if (queued == 0) {
            // An empty poll is 200 ms that brought nothing; while data flows
            // the next chunk is taken at once.
            WaitForInput(kReadLinesPollMs);
            queued = QueueLength();
        }
        if (queued < 0) return false;
        if (queued > 0) {
            char buffer[kAvailableChunk];
            const long n = ReadRaw(buffer, sizeof buffer);
            if (n < 0) return false;
            // A zero byte is dropped alone, as the reply reader does: the rest
            // of the chunk, line ends included, still counts.
            const std::string chunk = WithoutZeros(buffer, n);
            std::size_t from = 0;
            std::size_t cr;
            while ((cr = chunk.find('\r', from)) != std::string::npos) {
                pending.append(chunk, from, cr - from);
                // Lines beyond the capacity are dropped; the count still ends the wait.
                if (lineCount < kLineCount) m_lines[lineCount] = pending;
                ++lineCount;
                pending.clear();
                // The byte after the CR (normally the LF) is skipped; a LF in
                // the next chunk becomes the first byte of the next line.
                from = cr + 2;
            }
            if (from < chunk.size()) pending.append(chunk, from, std::string::npos);
            m_lineCount = lineCount < kLineCount ? lineCount : kLineCount;
            if (pending.size() > kMaxPendingLine) return false;
        } else if (--idle < 0) {
            return false;
        }
        if (lineCount >= kLinesWanted) return true;
    }
}

bool CCom::WaitForByte(std::uint64_t deadline) {
    const std::uint64_t start = m_clock->TickMs();
    const std::uint64_t end = std::min(deadline, start + kByteTimeoutMs);
    for (;;) {
        KeepAnswering();
        const long queued = QueueLength();
        if (queued != 0) return queued > 0;
        const std::uint64_t now = m_clock->TickMs();
        if (now >= end) return false;
        WaitForInput(static_cast<int>(end - now));
    }
}

bool CCom::ReadLineCrLf(char* buffer, int& length, std::uint64_t deadline) {
    int pos = 0;
    for (;;) {
        char c = 0;
        if (!WaitForByte(deadline) || !NextLineByte(c)) {
            // Silence for a whole second, or the device has gone away.
            buffer[pos] = 0;
            length = pos;
            return false;
        }
        buffer[pos] = c;
        if (pos >= 1 && c == '\n' && buffer[pos - 1] == '\r') {
            buffer[pos + 1] = 0;
            length = pos;
            return true;
        }
        ++pos;
        if (pos > static_cast<int>(kLineBufferSize) - 2) {
            buffer[pos] = 0;
            length = pos - 1;
            return true;
        }
    }
}

int CCom::ReadBlock(char* buffer, std::uint64_t deadline) {
    std::size_t count = 0;
    while (count < kBlockSize) {
        // A device that goes away ends the block like silence does: the bytes
        // already taken are delivered, and the next call finds the port closed.
        if (!WaitForByte(deadline)) break;
        // Every queued byte is one that a byte-by-byte poll would take at once.
        const long n = ReadRaw(buffer + count, kBlockSize - count);
        if (n <= 0) break;
        count += static_cast<std::size_t>(n);
    }
    return count == 0 ? -1 : static_cast<int>(count);
}
