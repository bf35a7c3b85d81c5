#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/safe_file.h"

namespace settings {

// An INI file read and written the way the old platform's private-profile
// functions treat it, so that files exchanged with it stay compatible:
// - a section line runs from its '[' to the last ']' on it; every other
//   non-blank line of a section is a key line: "key=value", or a bare "key"
//   that reads as the default. There are no comment lines (";k=1" is the key
//   ";k"). A '[' line without ']' is neither; lines before the first section
//   are not read;
// - the first occurrence of a section, and of a key within it, wins for
//   reading and writing;
// - ASCII letters of names compare without regard to case, double-byte
//   characters byte for byte;
// - blanks around names (in the file and in the call) and around values are
//   dropped, and one pair of enclosing quotes (" or ') of a value; trailing
//   blanks of the default too; at most kMaxValue bytes are returned;
// - a write replaces the key's line, or adds the key after the last key line
//   of its section, or adds the section right after the last line; every
//   other byte stays.
// Names and values are CP932. The file is CP932 with CR LF; a UTF-8 file
// (with or without BOM) is read as such and keeps its encoding when written.
class PrivateProfileFile {
public:
    static constexpr std::size_t kMaxValue = 4095;
    // A settings file is a few kilobytes; these keep a wrong file from
    // filling the memory.
    static constexpr std::uint64_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    enum class Encoding { Cp932, Utf8, Utf8Bom };

    // Reads `path`. A missing file is an empty document (Exists() false).
    // False when the file exists but cannot be read, is not a regular file,
    // or is over the size or line-length limit; `reason` says why, and the
    // document is empty.
    bool Load(const std::string& path, platform::FileReason* reason = nullptr);
    // Writes the whole document to `path` with the safe writer (a new file
    // is private to the user; an existing one keeps its permissions, and
    // `readableByOthers` tells whether other users can read it; with Keep a
    // file that is at `path` is not replaced).
    bool Save(const std::string& path, platform::FileReason* reason = nullptr, bool* readableByOthers = nullptr,
              platform::ExistingFile existing = platform::ExistingFile::Replace) const;

    // The document from / as file bytes.
    void Parse(const std::string& bytes);
    std::string Bytes() const;

    bool Exists() const { return m_exists; }
    Encoding GetEncoding() const { return m_encoding; }

    // The value of `key` in `section`, or `defaultValue` when there is none
    // or the key has no '='.
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // For a UTF-8 file: the first character of the key's value that has no
    // CP932 form (FirstUnstorableCharacter: "U+00E9"), which GetString gives
    // as '?' bytes; empty when there is none, or no such key.
    std::string UnstorableCharacter(const std::string& section, const std::string& key) const;
    // Sets `key` in `section` to `value` (written as is). False, and nothing
    // changed, when a name is blank or a text holds CR, LF or a zero byte.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    enum class Kind { Blank, Section, Key, Other };
    struct Line {
        std::string raw;  // the line in the file's encoding, without its end
        std::string eol;  // "\r\n", "\n", "\r" or "" (last line)
        std::string view; // the line as CP932
        Kind kind = Kind::Other;
        std::string name;      // section or key name (CP932), blanks removed
        bool hasValue = false; // a key line with '='
        std::string value;     // key value, blanks removed
    };
    static void Classify(Line& line);
    Line MakeLine(const std::string& view) const;
    int FindSection(const std::string& section) const;
    int SectionEnd(int sectionLine) const;
    int FindKey(int sectionLine, const std::string& key) const;

    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Cp932;
    std::string m_newline = "\r\n";
    bool m_exists = false;
};

// The old platform's calls, one file access each.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                    const std::string& path);
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path);

// ASCII letters without regard to case, double-byte characters exactly.
bool ProfileNamesEqual(const std::string& a, const std::string& b);
// The pair of enclosing quotes (" or ') that reading drops from a value.
bool HasEnclosingQuotes(const std::string& value);

} // namespace settings
