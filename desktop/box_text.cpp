/*
 * Breaks message box text line by line. Each input line, ended by LF or CR LF, is measured in
 * half-width columns. While a line is too wide, it is cut after the last break mark that still
 * fits, and the pieces are joined with CR LF. Each original line ending is kept as it came.
 */
#include "desktop/box_text.h"

#include <vector>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Half-width columns of a UTF-8 text: ASCII one, anything else two.
int Columns(const std::string& text) {
    int columns = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Only lead bytes count, so a three-byte "、" adds 2 while "ab" adds 2 as well.
        if (!IsContinuation(b)) columns += b < 0x80 ? 1 : 2;
    }
    return columns;
}

bool EndsWithBreakMark(const std::string& text, std::size_t end) {
    for (const char* mark : {"、", "。", "，", "．", "／"}) {
        const std::string m = mark;
        if (end >= m.size() && text.compare(end - m.size(), m.size(), m) == 0) return true;
    }
    return false;
}

// One line, broken into pieces of at most kBoxLineColumns where it can be.
std::vector<std::string> BreakLine(const std::string& line) {
    std::vector<std::string> pieces;
    std::string rest = line;
    while (Columns(rest) > kBoxLineColumns) {
        // The last break mark within the limit.
        std::size_t cut = 0;
        for (std::size_t end = 1; end <= rest.size(); ++end) {
            if (end < rest.size() && IsContinuation(static_cast<unsigned char>(rest[end]))) continue;
            if (Columns(rest.substr(0, end)) > kBoxLineColumns) break;
            // The loop steps one character at a time, skipping positions inside a multibyte
            // character. A mark at the very end of the rest is never a cut, since it would leave
            // an empty piece behind.
            if (EndsWithBreakMark(rest, end) && end < rest.size()) cut = end;
        }
        if (cut == 0) break; // no place to break: the toolkit wraps it
        pieces.push_back(rest.substr(0, cut));
        rest = rest.substr(cut);
    }
    pieces.push_back(rest);
    return pieces;
}

} // namespace

std::string BreakBoxText(const std::string& utf8) {
    std::string out;
    std::size_t start = 0;
    // The test is <= so that a text ending in a newline, or an empty text, still passes through
    // one final empty line. For "a\n", the first pass ends at 1 and the second starts at 2 and
    // adds nothing, giving "a\n".
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        const std::vector<std::string> pieces = BreakLine(line);
        for (std::size_t i = 0; i < pieces.size(); ++i) out += pieces[i] + (i + 1 < pieces.size() ? "\r\n" : "");
        if (!last) out += cr ? "\r\n" : "\n";
        start = end + 1;
    }
    return out;
}
