#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/platform/file_reason.h"

namespace platform {

// A file the user named, opened for reading only when it is a regular file
// within a size limit. Opening never blocks (a pipe with no writer is
// refused, not waited on), and nothing read from it can grow past the
// limits, so a device node such as /dev/zero or a huge file is refused at
// once instead of filling the memory.
class InputFile {
public:
    enum class Refusal { None, Missing, NotRegular, TooLarge, LineTooLong, Unreadable };
    enum class LineResult { Line, End, TooLong, Failed };

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False, with GetRefusal() and Reason() set, when the file is missing,
    // unreadable, not a regular file or larger than `maxBytes`.
    bool Open(const std::string& path, std::uint64_t maxBytes);
    // Up to `max` bytes; 0 at the end, -1 on a read error or when the file
    // has grown past the limit since it was opened.
    long Read(void* buffer, std::size_t max);
    // Reads everything (at most the limit) into `bytes`; false on failure.
    bool ReadAll(std::string& bytes);
    // The next line without its LF (and without a CR right before it).
    // TooLong once a line has more than `maxLength` bytes: the rest of it
    // is never read into memory.
    LineResult ReadLine(std::string& line, std::size_t maxLength);

    Refusal GetRefusal() const { return m_refusal; }
    // Why the file was refused or a read failed.
    const FileReason& Reason() const { return m_reason; }

private:
    bool Fail(Refusal refusal, FileReason why);
    bool FailTooLarge(std::uint64_t limit);
    bool Fill();
    // ReadSome, counted against the limit.
    long ReadWithinLimit(void* buffer, std::size_t max);
    // One read of the open file: the count, 0 at the end, -1 (with the
    // refusal set) on an error. The one call besides Open that differs
    // between the systems.
    long ReadSome(void* buffer, std::size_t max);

    int m_fd = -1; // a C runtime descriptor on both systems
    std::uint64_t m_limit = 0;
    std::uint64_t m_total = 0;
    std::string m_buffer; // fetched by the line reader; handed out from m_pos on
    std::size_t m_pos = 0;
    bool m_end = false;
    Refusal m_refusal = Refusal::None;
    FileReason m_reason;
};

} // namespace platform
