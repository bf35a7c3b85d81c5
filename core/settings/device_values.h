#pragma once
#include <string>
#include <utility>
#include <vector>

// Per-device values from a spreadsheet: a CSV file with a header row whose
// first key column is `serial` (the device's product serial number) or
// `port` (the name it was reached by), and whose other columns are named
// "section/key" as in a settings file. Each later row gives one device's
// values for those items; the rest come from a common settings file.
//
// The file is read as a spreadsheet program writes it: UTF-8 with or
// without a byte order mark, or code page 932 (what Excel in Japan saves as
// CSV); fields separated by commas, quoted fields with "" for a quote and
// commas or line breaks inside; CR LF or LF between rows.
namespace settings {

// One record of a CSV text: its fields, and the line it starts on (from 1).
struct CsvRecord {
    std::vector<std::string> fields;
    int line = 0;
};

struct CsvText {
    std::vector<CsvRecord> records;
    // Set when the text is not well-formed CSV (a quote left open, text after
    // a closing quote); `errorLine` is where it was found. Records before it
    // are kept.
    std::string error;
    int errorLine = 0;
};

// Splits `text` into records. Bytes are kept as they are: CP932 trail bytes
// (0x40 and up) are never a comma, a quote, CR or LF, so both encodings
// split alike.
CsvText ParseCsv(const std::string& text);

// What is wrong with the file or one of its cells. Rows are counted as a
// spreadsheet shows them (the header is row 1); columns from 1 (A).
struct ValuesProblem {
    enum class Kind {
        NotText,         // neither UTF-8 nor CP932; `detail`: the first bad line
        BadCsv,          // `detail`: what
        NoKeyColumn,     // the header has neither `serial` nor `port`
        TwoKeyColumns,   // both, or one twice
        UnknownColumn,   // not a named item's "section/key"
        DuplicateColumn, // the same item twice
        FieldCount,      // a row with more or fewer fields than the header
        EmptyKey,        // a row without a serial number or port
        DuplicateKey,    // the same serial number or port in two rows
        NotStorable,     // a character the device cannot store
        NotSendable,     // a line break or zero byte, or too long (`detail`: bytes)
    };
    Kind kind;
    int row = 0;    // 0: the file as a whole
    int column = 0; // 0: the row as a whole
    std::string detail;
};

// One device's row: its key (CP932) and its values as (slot, CP932 value).
struct DeviceValuesRow {
    int row = 0;
    std::string key;
    std::vector<std::pair<int, std::string>> values;
};

struct DeviceValuesTable {
    bool bySerial = true;            // the key column is `serial` (else `port`)
    std::vector<std::string> header; // the column names as UTF-8
    std::vector<DeviceValuesRow> rows;
    std::vector<ValuesProblem> problems; // every problem found; rows are usable only when empty
};

// Reads the whole file's bytes as above and checks every cell. Rows whose
// fields are all empty (what a spreadsheet writes for a row it touched) are
// left out.
DeviceValuesTable ReadDeviceValues(const std::string& bytes);

// "A", "B", ... "Z", "AA": a column as spreadsheets name it.
std::string ColumnLetters(int column);

} // namespace settings
