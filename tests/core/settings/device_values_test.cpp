// The per-device values file: CSV as spreadsheets write it, in UTF-8 or
// CP932, and every cell checked before any device is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/codepage.h"
#include "core/settings/device_values.h"

using settings::ParseCsv;
using settings::ReadDeviceValues;
using Kind = settings::ValuesProblem::Kind;

namespace {

using Records = std::vector<std::vector<std::string>>;

// Flattens the parsed records to their fields and drops each record's line number, so a whole
// parse compares in one EXPECT_EQ.
Records FieldsOf(const settings::CsvText& csv) {
    Records records;
    for (const auto& r : csv.records) records.push_back(r.fields);
    return records;
}

// CR LF, a lone LF and a lone CR each end a record, and a missing last line end still keeps the
// record. A quote opens quoting only at the start of a field, so ab"c keeps its quote. A blank
// line is one record with one empty field. A CP932 character whose second byte is 0x5C, the
// backslash, stays whole in its field.
TEST(CsvText, SplitsAsSpreadsheetsWriteIt) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
    };
    const Case cases[] = {
        {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"LF, no end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"lone CR", "a\rb\r", {{"a"}, {"b"}}},
        {"empty fields", ",,\r\n", {{"", "", ""}}},
        {"quoted comma", "\"x, y\",z\n", {{"x, y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"CR LF inside quotes kept", "\"1\r\n2\",3\r\n", {{"1\r\n2", "3"}}},
        {"empty quoted last field", "a,\"\"", {{"a", ""}}},
        {"quote inside a plain field", "ab\"c\n", {{"ab\"c"}}},
        {"blank line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"CP932 trail bytes stay", "\x83\x5c,\x95\x5c\n", {{"\x83\x5c", "\x95\x5c"}}},
    };
    for (const auto& c : cases) {
        const auto csv = ParseCsv(c.text);
        EXPECT_EQ(csv.error, "") << c.name;
        EXPECT_EQ(FieldsOf(csv), c.records) << c.name;
    }
}

TEST(CsvText, NamesTheLineOfBrokenQuotes) {
    const auto open = ParseCsv("a\nb\n\"c,\nd\n");
    EXPECT_NE(open.error, "");
    EXPECT_EQ(open.errorLine, 3);
    const auto after = ParseCsv("a\n\"b\"c\n");
    EXPECT_NE(after.error, "");
    EXPECT_EQ(after.errorLine, 2);
    // Records count from the line they start on, quoted line breaks included.
    const auto lines = ParseCsv("\"a\nb\",c\nd\n");
    ASSERT_EQ(lines.records.size(), 2u);
    EXPECT_EQ(lines.records[1].line, 3);
}

// Item numbers the reader pairs with the FAX-ID and ring-count columns of the headers below.
constexpr int kFaxId = 36;
constexpr int kRings = 15;

TEST(DeviceValues, ReadsUtf8WithAndWithoutMarkAndCp932Alike) {
    const std::string utf8 =
        "serial,その他の設定/FAX-ID,その他の設定/着信ベル回数\r\n"
        "SN-1,\"03-1111, 本社\",3\r\n"
        "SN-2,04-2222,4\r\n";
    // Plain UTF-8, UTF-8 after a BOM, and the same text in CP932 must all read to one table.
    const std::string texts[] = {utf8, "\xEF\xBB\xBF" + utf8, platform::Utf8ToCp932(utf8)};
    for (const auto& text : texts) {
        const auto table = ReadDeviceValues(text);
        ASSERT_TRUE(table.problems.empty()) << text;
        EXPECT_TRUE(table.bySerial);
        ASSERT_EQ(table.rows.size(), 2u);
        // Rows count from 1 with the header as row 1, so the first device is row 2.
        EXPECT_EQ(table.rows[0].row, 2);
        EXPECT_EQ(table.rows[0].key, "SN-1");
        using Values = std::vector<std::pair<int, std::string>>;
        // Values come out in CP932 whatever the file's encoding, and the quoted comma stays inside
        // the value.
        EXPECT_EQ(table.rows[0].values, (Values{{kFaxId, platform::Utf8ToCp932("03-1111, 本社")}, {kRings, "3"}}));
        EXPECT_EQ(table.rows[1].values, (Values{{kFaxId, "04-2222"}, {kRings, "4"}}));
        // The header keeps the names as UTF-8 even when the file was CP932.
        EXPECT_EQ(table.header[1], "その他の設定/FAX-ID");
    }
}

TEST(DeviceValues, KeysByPortAndLeavesOutRowsASpreadsheetLeftEmpty) {
    const auto table =
        ReadDeviceValues("port,その他の設定/着信ベル回数,その他の設定/fax-id\nCOM3,5,1\n,,\n\nCOM4,,2\n");
    ASSERT_TRUE(table.problems.empty());
    EXPECT_FALSE(table.bySerial);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1].key, "COM4");
    EXPECT_EQ(table.rows[1].values[0].second, ""); // an empty cell is an empty value
    // Names compare as in a settings file: ASCII letters in either case.
    EXPECT_EQ(table.rows[1].values[1], std::make_pair(kFaxId, std::string("2")));
}

TEST(DeviceValues, RefusesEveryBadCellNamingItsRowAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        int row;
        int column;
    };
    const std::string head = "serial,その他の設定/FAX-ID\n";
    // Rows and columns count from 1. Column 0 marks a whole row, and row 0 marks a fault in the
    // file as a whole, such as broken CSV or text in neither encoding. A header problem names row
    // 1 and the column where it was found, so a second key column is column 2.
    const Case cases[] = {
        {"no key column", "その他の設定/FAX-ID\n1\n", Kind::NoKeyColumn, 1, 0},
        {"empty file", "", Kind::NoKeyColumn, 1, 0},
        {"two key columns", "serial,port\nA,COM1\n", Kind::TwoKeyColumns, 1, 2},
        {"unknown column", "serial,回線の基本設定/FAX-ID\nA,1\n", Kind::UnknownColumn, 1, 2},
        {"unnamed slot", "serial,/\nA,1\n", Kind::UnknownColumn, 1, 2},
        {"same item twice", "serial,その他の設定/FAX-ID,その他の設定/FAX-ID\nA,1,2\n", Kind::DuplicateColumn, 1, 3},
        {"short row", head + "A,1\nB\n", Kind::FieldCount, 3, 0},
        {"long row", head + "A,1,2\n", Kind::FieldCount, 2, 0},
        {"empty serial", head + ",1\n", Kind::EmptyKey, 2, 1},
        {"duplicate serial", head + "A,1\nB,2\nA,3\n", Kind::DuplicateKey, 4, 1},
        {"line break in a value", head + "A,\"1\r\n2\"\n", Kind::NotSendable, 2, 2},
        {"too long", head + "A," + std::string(295, 'x') + "\n", Kind::NotSendable, 2, 2},
        {"not storable", head + "A,\xF0\x9F\x98\x80\n", Kind::NotStorable, 2, 2},
        {"yen sign for a backslash", head + "A,\xC2\xA5\n", Kind::NotStorable, 2, 2},
        {"open quote", head + "A,\"1\n", Kind::BadCsv, 0, 0},
        {"neither encoding", head + "A,\x81\x20\n", Kind::NotText, 0, 0},
        {"bad UTF-8 after the mark", "\xEF\xBB\xBF" + head + "A,\x81\x40\n", Kind::NotText, 0, 0},
    };
    // Only the first problem each case raises is checked.
    for (const auto& c : cases) {
        const auto table = ReadDeviceValues(c.text);
        ASSERT_FALSE(table.problems.empty()) << c.name;
        EXPECT_EQ(table.problems[0].kind, c.kind) << c.name;
        EXPECT_EQ(table.problems[0].row, c.row) << c.name;
        EXPECT_EQ(table.problems[0].column, c.column) << c.name;
    }
}

TEST(DeviceValues, ReportsEveryProblemNotOnlyTheFirst) {
    // Problems come in file order: first the unknown header column x/y, then on row 3 both the
    // repeated serial A and the line break inside the quoted value, all from one read.
    const auto table = ReadDeviceValues("serial,x/y,その他の設定/FAX-ID\nA,1,2\nA,1,\"3\n4\"\n");
    ASSERT_EQ(table.problems.size(), 3u);
    EXPECT_EQ(table.problems[0].kind, Kind::UnknownColumn);
    EXPECT_EQ(table.problems[1].kind, Kind::DuplicateKey);
    EXPECT_EQ(table.problems[2].kind, Kind::NotSendable);
    EXPECT_EQ(table.problems[2].row, 3);
}

TEST(DeviceValues, ColumnLettersAsSpreadsheetsShowThem) {
    // Numbering works like a spreadsheet's column headings, which have no zero digit: 26 is Z and
    // 27 is AA. 703 is the first three-letter column because the 26 one-letter and 676 two-letter
    // columns come before it.
    EXPECT_EQ(settings::ColumnLetters(1), "A");
    EXPECT_EQ(settings::ColumnLetters(26), "Z");
    EXPECT_EQ(settings::ColumnLetters(27), "AA");
    EXPECT_EQ(settings::ColumnLetters(703), "AAA");
}

} // namespace
