#pragma once
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/platform/codepage.h"
#include "tests/support/fixtures/device_fixture.h"
#include "tests/support/helpers/item_tag.h"

// A device that knows "?", "rdsetup" and "wrsetup" and keeps a table of 64
// values, on COM1 behind a scripted line; its clock takes every set and reads
// as the PC's. The tests look at its table and at the exact bytes the PC wrote.
struct TinyDevice : DeviceOnVirtualClock {
    Table table;
    bool dumpOk = true;  // false: the dump closes with "NG"
    int dumpNgFrom = 0;  // from the n-th dump on (1: the first) it closes with "NG"; 0: never
    int refuseItem = -1; // this item line is answered "NG"
    int keepSlot = -1;   // this slot keeps its value through a write, answered "YES" all the same
    bool idleLine = true; // after a write the device restarts and says it is idle
    int reads = 0;

    // A byte of the n-th dump (1: the first) lost or sent twice on the line,
    // at `position` of the whole answer. The device's table is not touched.
    struct DumpFault {
        int read;
        std::size_t position;
        bool doubled;
    };
    std::vector<DumpFault> dumpFaults;

    // The byte position of the value of slot `k` in a dump of the table as
    // it stands, plus `offset`.
    std::size_t ValuePosition(int k, std::size_t offset = 0) const {
        std::size_t at = 0;
        for (int i = 0; i < k; ++i) at += 5 + table[i].size() + 2;
        return at + 5 + offset;
    }

    TinyDevice() {
        for (int k = 0; k < kItemCount; ++k) table[k] = "dev" + std::to_string(k);
        table[kItemSerialNumber] = "SN-2026-000123";
        table[55] = J("装置専用");
        line.Device([this](const std::string& l) { return Answer(l); });
    }

    bool Connect() { return com.Connect(); }

    // Everything the PC sent after "wrsetup" (empty when it never sent it).
    std::string SentAfterWrsetup() const {
        const std::string w = line.Written();
        const auto p = w.find("wrsetup\r");
        return p == std::string::npos ? std::string() : w.substr(p + 8);
    }
    bool Sent(const std::string& command) const { return line.Written().find(command + "\r") != std::string::npos; }
    // The bulk-write lines the PC should send for `values`.
    static std::string ItemLines(const Table& values) {
        std::string out;
        for (int k = 0; k < kItemCount; ++k) out += Tag(k) + "=" + values[k] + "\r";
        return out;
    }

private:
    bool m_writing = false;

    std::string Answer(const std::string& l) {
        if (l == "?") return "ZEL Ovra\r\n";
        if (l.compare(0, 2, "T=") == 0) return "OK\r\n";
        if (l == "T?") {
            const std::tm now = clock.LocalTime();
            char text[32];
            std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S\r\n", &now);
            return text;
        }
        if (l == "rdsetup") {
            ++reads;
            std::string out;
            for (int k = 0; k < kItemCount; ++k) out += Tag(k) + "=" + table[k] + "\r\n";
            out += dumpOk && (dumpNgFrom == 0 || reads < dumpNgFrom) ? "OK\r\n" : "NG\r\n";
            for (auto f = dumpFaults.rbegin(); f != dumpFaults.rend(); ++f) {
                if (f->read != reads || f->position >= out.size()) continue;
                if (f->doubled)
                    out.insert(f->position, 1, out[f->position]);
                else
                    out.erase(f->position, 1);
            }
            return out;
        }
        if (l == "wrsetup") {
            m_writing = true;
            return {};
        }
        if (m_writing && l.size() >= 5 && l[0] == '[' && l[3] == ']' && l[4] == '=') {
            const int k = std::atoi(l.substr(1, 2).c_str());
            if (k == refuseItem) {
                m_writing = false;
                return "NG\r\n";
            }
            if (k != keepSlot) table[k] = l.substr(5);
            if (k == kItemCount - 1) {
                m_writing = false;
                line.After(20, "OK\r\n"); // after storing, on its own
                if (idleLine) line.After(300, "ZEL Ovra\r\nSystem start\r\n" + J("RING 待機中・・・") + "\r\n");
            }
            return "YES\r\n";
        }
        return {};
    }
};
