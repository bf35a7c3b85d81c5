#pragma once
// Every text the desktop program can show, for the tests that hold them to
// one language: the windows' texts (desktop/window_texts.h) and the
// messages, which are written where they are used, as string literals with
// Japanese in them (the J("...") texts of the core and the desktop layer,
// and the fronts' own). Read from the sources, so that no text is written
// twice; a test adds what is put together at run time (the reasons of the
// file checks, the reports).
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/device/file_reason_text.h"
#include "core/platform/codepage.h"
#include "core/settings/table_check.h"
#include "desktop/check_words.h"

namespace shown_texts {

struct Text {
    std::string where; // "core/device/zel_com.cpp:316"
    std::string text;  // UTF-8; escapes of line ends and bytes as blanks
};

// The string literals of one source file; with `allLiterals` false only
// those holding a character outside ASCII (a text for the user, not a
// command for the device or a key of a file).
inline std::vector<Text> LiteralsOf(const std::string& source, const std::string& name, bool allLiterals) {
    std::vector<Text> found;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            while (i < n && source[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(source[i] == '*' && source[i + 1] == '/')) line += source[i++] == '\n';
            i += 2;
        } else if (c == '\'') {
            ++i;
            while (i < n && source[i] != '\'') i += source[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"') {
            const int at = line;
            std::string text;
            ++i;
            while (i < n && source[i] != '"') {
                if (source[i] != '\\' || i + 1 >= n) {
                    text += source[i++];
                    continue;
                }
                // An escape: a line end, a tab or a byte given by number is a
                // blank between words; a quote or a backslash itself.
                const char e = source[i + 1];
                i += 2;
                if (e == 'x') {
                    while (i < n && std::isxdigit(static_cast<unsigned char>(source[i]))) ++i;
                    text += ' ';
                } else if (e >= '0' && e <= '7') {
                    while (i < n && source[i] >= '0' && source[i] <= '7') ++i;
                    text += ' ';
                } else {
                    text += e == 'n' || e == 'r' || e == 't' ? ' ' : e;
                }
            }
            ++i;
            bool wide = false;
            for (const char t : text) wide = wide || static_cast<unsigned char>(t) >= 0x80;
            if (allLiterals || wide) found.push_back({name + ":" + std::to_string(at), text});
        } else {
            ++i;
        }
    }
    return found;
}

// The texts of the desktop program's sources: every literal of the windows'
// texts, and the Japanese literals of the core, the desktop layer and the
// given front (qt or win32). ovractl's own folder is not among them.
inline std::vector<Text> SourceTexts(const std::string& root, const std::string& front) {
    namespace fs = std::filesystem;
    std::vector<Text> texts;
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const fs::path base = fs::u8path(root);
    for (const std::string& folder : {std::string("core"), std::string("desktop"), front}) {
        std::set<fs::path> files; // in a steady order
        for (const auto& entry : fs::recursive_directory_iterator(base / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h" ||
                                            entry.path().extension() == ".rc"))
                files.insert(entry.path());
        for (const fs::path& file : files) {
            const std::string name = fs::relative(file, base).generic_u8string();
            const bool windowTexts = name == "desktop/window_texts.h";
            for (Text& t : LiteralsOf(read(file), name, windowTexts)) texts.push_back(std::move(t));
        }
    }
    return texts;
}

// The words of three or more ASCII letters in `utf8` that are no name the
// program shows on purpose: its own and its maker's names and copyright,
// the standards and formats it names, the keys of the settings file
// ("ON/OFF", "Pass"), the device's commands and the line it waits for, the
// system's commands and groups a message names. Words of a path or a file
// name ("cog.txt", "*.mot"), of a format ("%s") and words joined to a
// number or a dash ("COM3", "FAX-ID") are skipped.
inline std::vector<std::string> ForeignWords(const std::string& utf8) {
    static const std::set<std::string> names = {
        "Ovra",  "OvraWin", "ZEL",     "Copyright", "Corporation", "FAX",     "Fax",    "FAQ",
        "SMTP",  "POP",     "COM",     "TIFF",      "tiff",        "USB",     "OFF",    "Pass",
        "RING",  "rdsetup", "wrsetup", "format",    "chmod",       "dialout",
    };
    std::vector<std::string> words;
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        if (!std::isalpha(static_cast<unsigned char>(utf8[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && std::isalpha(static_cast<unsigned char>(utf8[end]))) ++end;
        const std::string word = utf8.substr(i, end - i);
        const char before = i > 0 ? utf8[i - 1] : ' ';
        const char after = end < n ? utf8[end] : ' ';
        const bool fileName = before == '.' || after == '.' || before == '*' || before == '/' || after == '/' ||
                              before == '\\' || after == '\\';
        const bool format = before == '%';
        const bool joined = before == '-' || after == '-' || before == '_' || after == '_' ||
                            std::isdigit(static_cast<unsigned char>(before)) ||
                            std::isdigit(static_cast<unsigned char>(after));
        if (word.size() >= 3 && !fileName && !format && !joined && names.count(word) == 0)
            words.push_back(word);
        i = end;
    }
    return words;
}

// What the desktop program puts together at run time: the reason of every
// kind of file failure, the report of a check after a write.
inline std::vector<Text> RunTimeTexts() {
    std::vector<Text> texts;
    using Kind = platform::FileReason::Kind;
    for (int k = static_cast<int>(Kind::None); k <= static_cast<int>(Kind::Other); ++k) {
        platform::FileReason reason(static_cast<Kind>(k), 1048576);
        reason.code = 1117;
        reason.system = "The request could not be performed because of an I/O device error";
        texts.push_back({"file reason " + std::to_string(k), platform::Cp932ToUtf8(FileReasonText(reason))});
    }
    settings::TableCheck check;
    check.read = AgreedRead::Agreed;
    check.mismatches = {{15, "5", "2"}, {23, "new", "old"}, {38, "SN-1", "SN-2"}};
    texts.push_back({"check report",
                     platform::Cp932ToUtf8(settings::FailedCheckText(check, "/home/user/backup.txt", kDesktopCheckWords))});
    return texts;
}

// The texts the desktop program never shows: the words only ovractl uses.
inline bool OnlyOvractlShows(const Text& text) {
    return text.where.rfind("core/settings/table_check.cpp:", 0) == 0 && text.text.find("ovractl") != std::string::npos;
}

} // namespace shown_texts
