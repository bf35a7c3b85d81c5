// The per-device values file. Whatever the bytes: the reader ends, every
// record written back as CSV (each field quoted) reads again as the same
// fields, and a table without problems holds only values the device can be
// sent, for columns that name a settings item, under distinct keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "core/settings/device_values.h"
#include "core/settings/item_table.h"
#include "core/settings/table_transfer.h"

namespace {

std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void Require(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const auto csv = settings::ParseCsv(bytes);
    if (csv.error.empty()) {
        std::string again;
        for (const auto& record : csv.records) {
            for (std::size_t i = 0; i < record.fields.size(); ++i) again += (i ? "," : "") + Quoted(record.fields[i]);
            again += "\r\n";
        }
        const auto reread = settings::ParseCsv(again);
        Require(reread.error.empty() && reread.records.size() == csv.records.size());
        for (std::size_t r = 0; r < csv.records.size(); ++r) Require(reread.records[r].fields == csv.records[r].fields);
    }

    const auto table = settings::ReadDeviceValues(bytes);
    if (!table.problems.empty()) return 0;
    std::set<std::string> keys;
    for (const auto& row : table.rows) {
        Require(!row.key.empty() && keys.insert(row.key).second);
        for (const auto& [slot, value] : row.values) {
            Require(settings::IsNamedItem(slot));
            Require(settings::UnsendableReason(value).empty());
        }
    }
    return 0;
}
