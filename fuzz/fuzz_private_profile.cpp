// The private-profile reader and writer on any bytes: the document gives its
// bytes back unchanged; reads never fail; a write changes only the key's own
// line (or adds lines), and what was written reads back, also after the
// bytes are parsed again.
#include "core/platform/codepage.h"
#include "core/settings/private_profile.h"
#include "fuzz/fuzz_device.h"

using settings::PrivateProfileFile;

namespace {

// The lines of the file, its UTF-8 byte order mark left out.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1A';
}

bool IsLead(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

bool IsTrail(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x40 && u <= 0x7E) || (u >= 0x80 && u <= 0xFC);
}

// The name as the profile compares it: without blanks around it.
std::string Trim(const std::string& name) {
    std::size_t b = 0, e = name.size();
    while (b < e && IsBlank(name[b])) ++b;
    while (e > b && IsBlank(name[e - 1])) --e;
    return name.substr(b, e - b);
}

// A (trimmed) name that stands for itself on its line: a key that does not
// start a section line and holds no '=', and every lead byte followed by a
// trail byte.
bool PlainName(const std::string& name, bool section) {
    if (name.empty()) return false;
    if (!section && name.front() == '[') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsLead(name[i])) {
            if (i + 1 >= name.size() || !IsTrail(name[i + 1])) return false;
            ++i;
            continue;
        }
        if (name[i] == '\r' || name[i] == '\n' || name[i] == '\0') return false;
        if (!section && name[i] == '=') return false;
    }
    return true;
}

// A value the reader gives back as written: no edge blanks, no enclosing
// pair of quotes, within the length the reader returns.
bool PlainValue(const std::string& value) {
    if (value.size() > PrivateProfileFile::kMaxValue) return false;
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
    if (value.empty()) return true;
    if (IsBlank(value.front()) || IsBlank(value.back())) return false;
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

// The text survives the file's encoding.
bool Representable(const PrivateProfileFile& file, const std::string& text) {
    return file.GetEncoding() == PrivateProfileFile::Encoding::Cp932 ||
           platform::Utf8ToCp932(platform::Cp932ToUtf8(text)) == text;
}

} // namespace

const std::string kAbsent =
    "\x01"
    "absent";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(64);
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    PrivateProfileFile file;
    file.Parse(bytes);
    FUZZ_CHECK(file.Bytes() == bytes);
    const std::string before = file.GetString(section, key, kAbsent);
    FUZZ_CHECK(before == kAbsent || before.size() <= PrivateProfileFile::kMaxValue);

    const bool storable = !Trim(section).empty() && !Trim(key).empty() &&
                          (section + key + value).find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
    const bool written = file.WriteString(section, key, value);
    FUZZ_CHECK(written == storable);
    const std::string after = file.Bytes();
    if (!written) {
        FUZZ_CHECK(after == bytes);
        return 0;
    }

    // Other lines stay: one line replaced, or a key line added, or a section
    // line and its key line (no blank line before them).
    const std::vector<std::string> oldLines = Lines(bytes);
    const std::vector<std::string> newLines = Lines(after);
    FUZZ_CHECK(newLines.size() >= oldLines.size() && newLines.size() <= oldLines.size() + 2);
    std::size_t differing = 0;
    if (newLines.size() == oldLines.size()) {
        for (std::size_t i = 0; i < oldLines.size(); ++i) differing += oldLines[i] != newLines[i];
        FUZZ_CHECK(differing <= 1);
    } else {
        // The old lines in order, with the new ones in between or at the end.
        std::size_t j = 0;
        for (std::size_t i = 0; i < newLines.size() && j < oldLines.size(); ++i)
            if (newLines[i] == oldLines[j]) ++j;
        FUZZ_CHECK(j == oldLines.size());
    }

    // What was written reads back, also from the new bytes.
    PrivateProfileFile again;
    again.Parse(after);
    FUZZ_CHECK(again.Bytes() == after);
    const bool plain = PlainName(Trim(section), true) && PlainName(Trim(key), false) && PlainValue(value) &&
                       Representable(file, section + key + value) && again.GetEncoding() == file.GetEncoding();
    if (plain) {
        FUZZ_CHECK(file.GetString(section, key, kAbsent) == value);
        FUZZ_CHECK(again.GetString(section, key, kAbsent) == value);
    }
    return 0;
}
