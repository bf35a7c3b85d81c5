/*
 * Implements the INI document of private_profile.h as a list of lines that keeps every original
 * byte. Parse picks the encoding once and splits on CR, LF or CR LF. It stores each line both as
 * raw file bytes and as a CP932 view, and Classify reads the view into a kind, a name and a value.
 * Lookups scan lines in order, so the first match wins. Writes replace or insert whole Line
 * objects built by MakeLine, and Bytes joins raw text and line ends again, so lines not written
 * come out unchanged.
 */
#include "core/settings/private_profile.h"

#include <algorithm>

#include "core/platform/codepage.h"
#include "core/platform/input_file.h"
#include "core/platform/safe_file.h"

namespace settings {
namespace {

// Parse strips this mark and records Utf8Bom; Bytes puts it back in front.
const char kBom[] = "\xEF\xBB\xBF";

// Every blank byte is below 0x40 and so can never be a CP932 trail byte. Trimming byte by byte
// from either end therefore never cuts a double-byte character.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1A';
}

// The next byte belongs to the same character (and may look like '[', ']',
// '\\' or an ASCII letter).
bool IsLeadByte(char c) { return platform::IsCp932LeadByte(static_cast<unsigned char>(c)); }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string TrimEnd(const std::string& s) {
    std::size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return s.substr(0, e);
}

std::string Trim(const std::string& s) {
    const std::string t = TrimEnd(s);
    std::size_t b = 0;
    while (b < t.size() && IsBlank(t[b])) ++b;
    return t.substr(b);
}

// At most `max` bytes, never ending inside a double-byte character.
std::string Truncate(const std::string& s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
        if (i + n > max) break;
        i += n;
    }
    return s.substr(0, i);
}

// An all-ASCII file is left as Cp932 by Parse; its bytes are the same in either encoding.
bool HasNonAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Example: "ab\r\ncde" gives lengths 2, 0 and 3, so 3. The CR LF pair yields an empty span, which
// never raises the maximum.
std::size_t LongestLine(const std::string& bytes) {
    std::size_t longest = 0, start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\r' || bytes[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return longest;
}

// The length 3 is needed; a plain literal would end at the zero byte, which would then not be
// searched for.
bool Storable(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

} // namespace

// Equal sizes are checked first, so b[i] and b[i + 1] stay in range. Example: "Key" equals "KEY",
// while double-byte letters must match byte for byte.
bool ProfileNamesEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        if (IsLeadByte(a[i])) {
            if (a[i] != b[i]) return false;
            if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
            i += 2;
        } else {
            if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
            ++i;
        }
    }
    return true;
}

// Only one character cannot be a pair, and the two ends must match. "'x\"" is kept as is.
bool HasEnclosingQuotes(const std::string& value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// Works on the CP932 view, so lead-byte rules apply to UTF-8 files as well. The outputs are
// cleared first because a Line may be classified again.
void PrivateProfileFile::Classify(Line& line) {
    const std::string& v = line.view;
    line.name.clear();
    line.value.clear();
    line.hasValue = false;
    std::size_t b = 0, e = v.size();
    while (b < e && IsBlank(v[b])) ++b;
    while (e > b && IsBlank(v[e - 1])) --e;
    if (b == e) {
        line.kind = Kind::Blank;
        return;
    }
    if (v[b] == '[') {
        // The name runs to the last ']', so it may hold one; a line without
        // any starts no section and is no key either.
        std::size_t close = std::string::npos;
        // Stepping over double-byte characters keeps a trail byte 0x5D from counting as ']'.
        // Example: "[a]b]" gives the section "a]b".
        for (std::size_t i = b + 1; i < e; i += IsLeadByte(v[i]) ? 2 : 1)
            if (v[i] == ']') close = i;
        if (close == std::string::npos) {
            line.kind = Kind::Other;
            return;
        }
        line.kind = Kind::Section;
        line.name = Trim(v.substr(b + 1, close - b - 1));
        return;
    }
    // There are no comment lines: ";k=1" is the key ";k", and a line without
    // '=' is a key without a value.
    line.kind = Kind::Key;
    // '=' is never the second byte of a double-byte character.
    std::size_t eq = v.find('=', b);
    if (eq == std::string::npos || eq >= e) {
        // With no '=', hasValue stays false, so GetString gives the default for this key.
        line.name = v.substr(b, e - b);
        return;
    }
    line.name = Trim(v.substr(b, eq - b));
    line.hasValue = true;
    std::size_t vb = eq + 1;
    while (vb < e && IsBlank(v[vb])) ++vb;
    line.value = v.substr(vb, e - vb);
}

// Lines are built from CP932 text and converted back to the file's encoding, so an added line
// matches the rest of a UTF-8 file. The line end is the document's; WriteString restores the old
// one where it replaces a line.
PrivateProfileFile::Line PrivateProfileFile::MakeLine(const std::string& view) const {
    Line line;
    line.view = view;
    line.raw = m_encoding == Encoding::Cp932 ? view : platform::Cp932ToUtf8(view);
    line.eol = m_newline;
    Classify(line);
    return line;
}

void PrivateProfileFile::Parse(const std::string& bytes) {
    m_lines.clear();
    std::string data = bytes;
    if (data.compare(0, 3, kBom) == 0) {
        m_encoding = Encoding::Utf8Bom;
        data.erase(0, 3);
    } else if (HasNonAscii(data) && platform::IsValidUtf8(data)) {
        // Japanese CP932 text is practically never well-formed UTF-8 (its
        // kana lead bytes are UTF-8 continuation bytes), so this is a file
        // saved by a UTF-8 editor.
        m_encoding = Encoding::Utf8;
    } else {
        m_encoding = Encoding::Cp932;
    }
    m_newline.clear();
    std::size_t pos = 0;
    while (pos < data.size()) {
        // CR LF counts as one end, and a lone CR or LF ends a line too. Example: "a\r\nb\n" gives
        // "a" with "\r\n" and "b" with "\n", and no empty third line.
        std::size_t end = data.find_first_of("\r\n", pos);
        Line line;
        if (end == std::string::npos) {
            line.raw = data.substr(pos);
            pos = data.size();
        } else {
            line.raw = data.substr(pos, end - pos);
            std::size_t eolLen = (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n') ? 2 : 1;
            line.eol = data.substr(end, eolLen);
            pos = end + eolLen;
            // The first line end in the file becomes the one added lines get.
            if (m_newline.empty()) m_newline = line.eol;
        }
        line.view = m_encoding == Encoding::Cp932 ? line.raw : platform::Utf8ToCp932(line.raw);
        Classify(line);
        m_lines.push_back(std::move(line));
    }
    // A file without any line end, or with no bytes at all, gets CR LF for added lines.
    if (m_newline.empty()) m_newline = "\r\n";
}

std::string PrivateProfileFile::Bytes() const {
    std::string out = m_encoding == Encoding::Utf8Bom ? kBom : "";
    for (const Line& l : m_lines) out += l.raw + l.eol;
    return out;
}

bool PrivateProfileFile::Load(const std::string& path, platform::FileReason* reason) {
    m_exists = false;
    // Cleared before reading, so every failure below leaves an empty Cp932 document with CR LF.
    Parse({});
    platform::InputFile file;
    std::string bytes;
    if (!file.Open(path, kMaxFileBytes) || !file.ReadAll(bytes)) {
        if (file.GetRefusal() == platform::InputFile::Refusal::Missing) return true;
        if (reason) *reason = file.Reason();
        return false;
    }
    // Checked on the raw bytes before Parse, so a file over the limit is never split into lines.
    if (LongestLine(bytes) > kMaxLineBytes) {
        if (reason) *reason = {platform::FileReason::Kind::LineTooLong, kMaxLineBytes};
        return false;
    }
    m_exists = true;
    Parse(bytes);
    return true;
}

bool PrivateProfileFile::Save(const std::string& path, platform::FileReason* reason, bool* readableByOthers,
                              platform::ExistingFile existing) const {
    return platform::WriteFileSafely(path, Bytes(), reason, readableByOthers, existing);
}

int PrivateProfileFile::FindSection(const std::string& section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && ProfileNamesEqual(m_lines[i].name, section)) return static_cast<int>(i);
    return -1;
}

// Returns the next section line or the line count. A '[' line without ']' is Other and does not
// end the section.
int PrivateProfileFile::SectionEnd(int sectionLine) const {
    std::size_t i = static_cast<std::size_t>(sectionLine) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section) ++i;
    return static_cast<int>(i);
}

int PrivateProfileFile::FindKey(int sectionLine, const std::string& key) const {
    const int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const Line& l = m_lines[static_cast<std::size_t>(i)];
        if (l.kind == Kind::Key && ProfileNamesEqual(l.name, key)) return i;
    }
    return -1;
}

std::string PrivateProfileFile::GetString(const std::string& section, const std::string& key,
                                          const std::string& defaultValue) const {
    const int s = FindSection(Trim(section));
    const int k = s < 0 ? -1 : FindKey(s, Trim(key));
    // The default is trimmed at its end; a file value was already trimmed by Classify. Only one
    // pair of quotes goes: "\"\"x\"\"" reads as "\"x\"".
    if (k < 0 || !m_lines[static_cast<std::size_t>(k)].hasValue) return Truncate(TrimEnd(defaultValue), kMaxValue);
    std::string v = m_lines[static_cast<std::size_t>(k)].value;
    if (HasEnclosingQuotes(v)) v = v.substr(1, v.size() - 2);
    return Truncate(v, kMaxValue);
}

std::string PrivateProfileFile::UnstorableCharacter(const std::string& section, const std::string& key) const {
    // A CP932 file holds only CP932 text, so there is nothing to report.
    if (m_encoding == Encoding::Cp932) return {};
    const int s = FindSection(Trim(section));
    const int k = s < 0 ? -1 : FindKey(s, Trim(key));
    if (k < 0 || !m_lines[static_cast<std::size_t>(k)].hasValue) return {};
    const std::string& raw = m_lines[static_cast<std::size_t>(k)].raw;
    // Uses the raw file bytes after the first '='. A key name never contains '=', so this is the
    // value's start.
    return platform::FirstUnstorableCharacter(raw.substr(raw.find('=') + 1));
}

bool PrivateProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // Checked before Trim, because Trim would drop a trailing CR or LF that should refuse the
    // write.
    if (!Storable(section) || !Storable(key) || !Storable(value)) return false;
    const std::string sectionName = Trim(section);
    const std::string keyName = Trim(key);
    if (sectionName.empty() || keyName.empty()) return false;
    const int s = FindSection(sectionName);
    if (s < 0) {
        // A new section follows the last line directly, without a blank
        // line: the layout the old platform writes.
        if (!m_lines.empty() && m_lines.back().eol.empty()) m_lines.back().eol = m_newline;
        m_lines.push_back(MakeLine("[" + sectionName + "]"));
        m_lines.push_back(MakeLine(keyName + "=" + value));
        return true;
    }
    const int k = FindKey(s, keyName);
    if (k >= 0) {
        Line& l = m_lines[static_cast<std::size_t>(k)];
        std::string eol = l.eol;
        // Keeps the name as the file spells it (its letter case). The value is written as is, with
        // no quoting.
        l = MakeLine(l.name + "=" + value);
        l.eol = eol;
        return true;
    }
    // A new key follows the last key line of its section (blank lines that
    // lead into the next section stay below it).
    int after = s;
    const int end = SectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (m_lines[static_cast<std::size_t>(i)].kind == Kind::Key) after = i;
    Line& prev = m_lines[static_cast<std::size_t>(after)];
    if (prev.eol.empty()) prev.eol = m_newline;
    m_lines.insert(m_lines.begin() + after + 1, MakeLine(keyName + "=" + value));
    return true;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& path) {
    PrivateProfileFile file;
    // Load's result is ignored, so any failure reads as an empty file and gives the default.
    file.Load(path); // a file that cannot be read is an empty document
    return file.GetString(section, key, defaultValue);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path) {
    PrivateProfileFile file;
    // A file that exists but cannot be read is not written, so it is never replaced by a file
    // holding this one key.
    if (!file.Load(path)) return false;
    if (!file.WriteString(section, key, value)) return false;
    return file.Save(path);
}

} // namespace settings
