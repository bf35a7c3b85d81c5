/*
 * Reads an input file either whole or line by line, under a byte limit. Read first hands out bytes
 * that ReadLine fetched ahead into m_buffer. Every real read goes through ReadWithinLimit, which
 * adds to m_total and refuses once it passes m_limit. ReadLine fills m_buffer a chunk at a time
 * until an LF shows, drops one trailing CR and checks the length. Fail records the refusal and the
 * reason for the caller.
 */
#include "core/platform/input_file.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kChunk = 8192;

} // namespace

bool InputFile::Fail(Refusal refusal, FileReason why) {
    m_refusal = refusal;
    m_reason = std::move(why);
    return false;
}

long InputFile::Read(void* buffer, std::size_t max) {
    if (m_fd < 0) return -1;
    // Hand out what the line reader has fetched ahead first.
    if (m_pos < m_buffer.size()) {
        const std::size_t n = std::min(max, m_buffer.size() - m_pos);
        std::memcpy(buffer, m_buffer.data() + m_pos, n);
        m_pos += n;
        return static_cast<long>(n);
    }
    return ReadWithinLimit(buffer, max);
}

long InputFile::ReadWithinLimit(void* buffer, std::size_t max) {
    const long n = ReadSome(buffer, max);
    if (n < 0) return -1;
    m_total += static_cast<std::uint64_t>(n);
    // The count includes the read that crossed the limit, so a file of exactly m_limit bytes
    // passes and one byte more fails.
    if (m_total > m_limit) {
        FailTooLarge(m_limit);
        return -1;
    }
    return n;
}

bool InputFile::FailTooLarge(std::uint64_t limit) {
    return Fail(Refusal::TooLarge, {FileReason::Kind::TooLarge, limit});
}

bool InputFile::ReadAll(std::string& bytes) {
    bytes.clear();
    char chunk[kChunk];
    for (;;) {
        const long n = Read(chunk, sizeof chunk);
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

bool InputFile::Fill() {
    char chunk[kChunk];
    const long n = ReadWithinLimit(chunk, sizeof chunk);
    if (n < 0) return false;
    if (n == 0) {
        m_end = true;
        return true;
    }
    // Erasing just before the append keeps the unread tail, and m_pos restarts at its first byte.
    m_buffer.erase(0, m_pos); // drop the lines handed out before
    m_pos = 0;
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

InputFile::LineResult InputFile::ReadLine(std::string& line, std::size_t maxLength) {
    if (m_fd < 0) return LineResult::Failed;
    std::size_t lf;
    // The line's own CR may stand right before the LF beyond the limit.
    while ((lf = m_buffer.find('\n', m_pos)) == std::string::npos) {
        // The extra byte leaves room for a CR whose LF sits in a later chunk; with maxLength 4,
        // the pending bytes abcd\r may still end as abcd.
        if (m_buffer.size() - m_pos > maxLength + 1) {
            Fail(Refusal::LineTooLong, {FileReason::Kind::LineTooLong, maxLength});
            return LineResult::TooLong;
        }
        if (m_end) break;
        if (!Fill()) return LineResult::Failed;
    }
    if (lf == std::string::npos) {
        // At end of file with nothing pending there is no line, but a last line without an LF is
        // still returned.
        if (m_pos == m_buffer.size()) return LineResult::End;
        line.assign(m_buffer, m_pos, std::string::npos);
        m_pos = m_buffer.size();
    } else {
        line.assign(m_buffer, m_pos, lf - m_pos);
        m_pos = lf + 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The length is checked after the CR is dropped, so abcd\r\n passes a maxLength of 4.
    if (line.size() > maxLength) {
        Fail(Refusal::LineTooLong, {FileReason::Kind::LineTooLong, maxLength});
        return LineResult::TooLong;
    }
    return LineResult::Line;
}

} // namespace platform
