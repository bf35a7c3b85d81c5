/*
 * Reads a CSV table of per-device item values. ParseCsv splits the text into records.
 * ReadDeviceValues then picks UTF-8 or CP932, maps the header's columns to named item slots and
 * checks each row's cells. An encoding or CSV syntax error ends reading at once; any other problem
 * is collected with its row and column, counted from 1, and reading goes on. Cells are kept as
 * CP932 and the header as UTF-8 for messages.
 */
#include "core/settings/device_values.h"

#include <set>

#include "core/device/item_index.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/private_profile.h"

namespace settings {

CsvText ParseCsv(const std::string& text) {
    CsvText csv;
    CsvRecord record;
    std::string field;
    // Counts text lines, including those inside quoted fields, so each record's line is where the
    // record starts.
    int line = 1;
    record.line = 1;
    bool quoted = false;     // inside a quoted field
    bool afterQuote = false; // a quoted field has just closed
    bool recordStarted = false;
    auto endField = [&] {
        record.fields.push_back(field);
        field.clear();
        afterQuote = false;
    };
    auto endRecord = [&] {
        endField();
        csv.records.push_back(record);
        record = CsvRecord();
        record.line = line;
        recordStarted = false;
    };
    // Inside quotes, a doubled quote is one literal quote. A quote opens a field only when the
    // field is still empty, so a"b keeps its quote as text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == '\n') ++line;
                field.push_back(c);
            }
            continue;
        }
        if (c == ',') {
            endField();
            recordStarted = true;
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one line end, and a lone CR or LF also ends a record.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            // Each line end closes a record, so an empty line becomes a record with one empty
            // field; ReadDeviceValues skips such records as empty.
            endRecord();
        } else if (afterQuote) {
            // For example, "ab"x stops parsing here.
            csv.error = "text after a closing quote";
            csv.errorLine = line;
            return csv;
        } else if (c == '"' && field.empty()) {
            quoted = true;
            recordStarted = true;
        } else {
            field.push_back(c);
            recordStarted = true;
        }
    }
    if (quoted) {
        csv.error = "a quoted field is not closed";
        // The line given is where the record holding the unclosed field starts.
        csv.errorLine = record.line;
        return csv;
    }
    // Keeps a last record that has no line end after it, while text that ends in a line end adds
    // no empty record; a lone "" at the end is kept through afterQuote.
    if (recordStarted || !field.empty() || afterQuote || !record.fields.empty()) endRecord();
    return csv;
}

std::string ColumnLetters(int column) {
    std::string letters;
    // Column letters count in base 26 with no zero digit: 1 gives "A", 26 gives "Z", 27 gives "AA"
    // ((27-1)%26 is 0, giving 'A', then (26)/26 is 1, giving 'A'), and 28 gives "AB". Zero or a
    // negative column gives "".
    for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), char('A' + (column - 1) % 26));
    return letters;
}

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// The slot named "section/key" (CP932), -1 when no named item has that name.
// Names compare as in a settings file (ASCII letters in either case).
int ItemByColumnName(const std::string& name) {
    for (int k = 0; k < kItemCount; ++k) {
        if (!IsNamedItem(k)) continue;
        const ItemName& n = ItemNameOf(k);
        const std::size_t slash = n.section.size();
        // The name must be the section, a '/', then the key, so section "Main" with key "Rate"
        // matches "main/RATE".
        if (name.size() > slash && name[slash] == '/' && ProfileNamesEqual(name.substr(0, slash), n.section) &&
            ProfileNamesEqual(name.substr(slash + 1), n.key))
            return k;
    }
    return -1;
}

bool AllEmpty(const CsvRecord& record) {
    for (const auto& f : record.fields)
        if (!f.empty()) return false;
    return true;
}

// The first line of `bytes` that is not CP932, from 1.
int FirstBadCp932Line(const std::string& bytes) {
    int line = 1;
    std::size_t start = 0;
    // The "<=" also checks the last line when it has no newline, and the empty text after a final
    // newline.
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (!platform::IsValidCp932(bytes.substr(start, end - start))) return line;
        ++line;
        start = end + 1;
    }
    return line;
}

} // namespace

DeviceValuesTable ReadDeviceValues(const std::string& bytes) {
    DeviceValuesTable table;
    using Kind = ValuesProblem::Kind;
    auto problem = [&table](Kind kind, int row, int column, std::string detail = {}) {
        table.problems.push_back({kind, row, column, std::move(detail)});
    };

    // UTF-8 when it says so or when it is (CP932 text with Japanese in it
    // is almost never well-formed UTF-8); otherwise CP932.
    std::string text = bytes;
    bool utf8 = false;
    // With the mark the file counts as UTF-8 even when it is not valid UTF-8, which is then
    // reported. Without the mark, pure ASCII is valid UTF-8 and takes that path.
    if (text.compare(0, 3, kBom) == 0) {
        text.erase(0, 3);
        utf8 = true;
    } else {
        utf8 = platform::IsValidUtf8(text);
    }
    // This can only be true after the mark was stripped, because otherwise utf8 came from this
    // same check.
    if (utf8 && !platform::IsValidUtf8(text)) {
        problem(Kind::NotText, 0, 0, "not UTF-8 after its byte order mark");
        return table;
    }
    if (!utf8 && !platform::IsValidCp932(text)) {
        problem(Kind::NotText, 0, 0, "line " + std::to_string(FirstBadCp932Line(text)));
        return table;
    }

    const CsvText csv = ParseCsv(text);
    if (!csv.error.empty()) {
        problem(Kind::BadCsv, 0, 0, csv.error + " (line " + std::to_string(csv.errorLine) + ")");
        return table;
    }
    if (csv.records.empty()) {
        // Empty text gives no records and is reported as a missing key column in row 1.
        problem(Kind::NoKeyColumn, 1, 0);
        return table;
    }

    // Every cell as CP932, the header's names as UTF-8 for the messages.
    auto toCp932 = [utf8](const std::string& s) { return utf8 ? platform::Utf8ToCp932(s) : s; };
    const CsvRecord& head = csv.records[0];
    int keyColumn = -1;
    std::vector<int> slots(head.fields.size(), -1);
    std::set<int> seenSlots;
    for (std::size_t c = 0; c < head.fields.size(); ++c) {
        const std::string& name = head.fields[c];
        table.header.push_back(utf8 ? name : platform::Cp932ToUtf8(name));
        const int column = static_cast<int>(c) + 1;
        // Key column names compare exactly, unlike item names. The first "serial" or "port" column
        // wins; a second is reported and ignored.
        if (name == "serial" || name == "port") {
            if (keyColumn >= 0) {
                problem(Kind::TwoKeyColumns, 1, column);
                continue;
            }
            keyColumn = static_cast<int>(c);
            table.bySerial = name == "serial";
            continue;
        }
        // Item names are matched as CP932 whatever the file's encoding.
        const int slot = ItemByColumnName(toCp932(name));
        if (slot < 0) {
            problem(Kind::UnknownColumn, 1, column);
        } else if (!seenSlots.insert(slot).second) {
            problem(Kind::DuplicateColumn, 1, column);
        } else {
            slots[c] = slot;
        }
    }
    // Rows are still read without a key column; no cell then matches -1, and each row's key stays
    // empty.
    if (keyColumn < 0) problem(Kind::NoKeyColumn, 1, 0);

    std::set<std::string> keys;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        const int row = static_cast<int>(r) + 1;
        // Blank records and records of only commas are skipped without a problem. A row number is
        // the record's position from 1, not its text line.
        if (AllEmpty(record)) continue;
        // A row with the wrong field count is reported once, and none of its cells are read.
        if (record.fields.size() != head.fields.size()) {
            problem(Kind::FieldCount, row, 0,
                    std::to_string(record.fields.size()) + " fields, the header " + std::to_string(head.fields.size()));
            continue;
        }
        DeviceValuesRow values;
        values.row = row;
        for (std::size_t c = 0; c < record.fields.size(); ++c) {
            const int column = static_cast<int>(c) + 1;
            const std::string& cell = record.fields[c];
            // In a UTF-8 file, a cell that IsStorableText rejects is reported and skipped before
            // conversion.
            if (utf8 && !platform::IsStorableText(cell)) {
                problem(Kind::NotStorable, row, column);
                continue;
            }
            const std::string value = toCp932(cell);
            if (static_cast<int>(c) == keyColumn) {
                // An empty or repeated key is reported, but the row is still kept with that key.
                if (value.empty()) {
                    problem(Kind::EmptyKey, row, column);
                } else if (!keys.insert(value).second) {
                    problem(Kind::DuplicateKey, row, column);
                }
                values.key = value;
                continue;
            }
            // Unknown or duplicate columns hold -1, so their cells are skipped with no further
            // problem.
            if (slots[c] < 0) continue; // told with the header
            const CZelCom::BulkValueFault fault = CZelCom::CheckBulkValue(value);
            if (fault != CZelCom::BulkValueFault::None) {
                const bool tooLong = fault == CZelCom::BulkValueFault::TooLong;
                // A value that is too long is described by its CP932 byte length; any other fault
                // is described as a line break or zero byte.
                problem(Kind::NotSendable, row, column,
                        tooLong ? std::to_string(value.size()) + " bytes" : std::string("a line break or zero byte"));
                continue;
            }
            values.values.emplace_back(slots[c], value);
        }
        // A row is kept even when some cells had problems, holding only the values that passed.
        table.rows.push_back(std::move(values));
    }
    return table;
}

} // namespace settings
