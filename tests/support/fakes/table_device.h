#pragma once
// A device at the far end of a scripted line that answers from a settings
// table of its own: discovery, the bulk read and write (with the restart
// that follows), the clock set, the mail test, the product serial number
// and a few console commands. Switches give it the faults a write must
// survive; `received` holds every line the PC sent it.
#include <string>
#include <vector>

#include "core/device/item_index.h"
#include "core/platform/codepage.h"
#include "tests/support/helpers/item_tag.h"
#include "tests/support/fakes/scripted_line.h"

class TableDevice {
public:
    // Answers the line at once. The table holds "v<index>" in every slot but
    // the serial number, the FAX-ID and its kind, and the report's weekdays
    // (Monday only).
    explicit TableDevice(ScriptedLine& line) : m_line(line) {
        for (int k = 0; k < kItemCount; ++k) table[k] = "v" + std::to_string(k);
        table[kItemSerialNumber] = "SN-0042";
        table[kItemFaxId] = "06-6000-0000";
        table[kItemFaxIdKind] = "0";
        for (int k = kItemReportMonday; k <= kItemReportSunday; ++k) table[k] = k == kItemReportMonday ? "1" : "0";
        Answer();
    }
    TableDevice(const TableDevice&) = delete;
    TableDevice& operator=(const TableDevice&) = delete;

    // The device answers the PC's lines (again, after another script).
    void Answer() {
        m_line.Device([this](const std::string& text) { return Handle(text); });
    }

    bool Got(const std::string& prefix) const {
        for (const auto& r : received)
            if (r.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }

    Table table;
    std::vector<std::string> received;
    unsigned restartMs = 3000;  // from the end of a bulk write to the idle line
    bool answerClock = true;    // "OK" to a clock set, or no answer at all
    bool keepClock = false;     // the device answers "OK" to a clock set but its clock stays at 2000-01-01
    std::string clockCentury = "20"; // the first two digits of the year "T?" gives (the set sends two)
    int silentFrom = kItemCount; // item lines from this index on get no answer
    int keepSlot = -1;          // this slot keeps its value through a write, answered "YES" all the same
    int damagedDumps = 0;       // the first this many reads each double a byte of slot 50 (a different one each)
    int dumps = 0;              // reads of the table so far
    bool holdIdleAfterTestMail = false; // the mail test's idle line stays back

private:
    std::string Handle(const std::string& text) {
        received.push_back(text);
        if (m_writing && text.size() >= 5 && text[0] == '[' && text[3] == ']' && text[4] == '=') {
            const int k = std::stoi(text.substr(1, 2));
            if (k >= silentFrom) return "";
            if (k != keepSlot) table[k] = text.substr(5);
            if (k == kItemCount - 1) {
                m_writing = false;
                // The end comes after the table is stored, the idle line after the restart.
                m_line.After(300, "OK\r\n");
                m_line.After(restartMs, J("RING 待機中・・・") + "\r\n");
            }
            return "YES\r\n";
        }
        m_writing = false;
        if (text == "?") return "ZEL Ovra Version 1.3\r\n";
        if (text.compare(0, 2, "T=") == 0) {
            // "T=YY,MM,DD,hh,mm,ss": the clock as "T?" gives it back.
            if (!keepClock && text.size() == 19)
                m_clock = clockCentury + text.substr(2, 2) + "/" + text.substr(5, 2) + "/" + text.substr(8, 2) + " " +
                          text.substr(11, 2) + ":" + text.substr(14, 2) + ":" + text.substr(17, 2);
            return answerClock ? "OK\r\n" : "";
        }
        if (text == "T?") return m_clock + "\r\n";
        if (text == "wrsetup") {
            m_writing = true;
            return "";
        }
        if (text == "rdsetup") return Dump();
        if (text == "testmail")
            return "connect smtp.x.jp\r\nsend r@x.jp\r\nResult:0\r\n" +
                   (holdIdleAfterTestMail ? std::string() : J("RING 待機中・・・") + "\r\n");
        if (text == "[38]?") return "[38]=" + table[kItemSerialNumber] + "\r\n";
        if (text.compare(0, 5, "[38]=") == 0) {
            table[kItemSerialNumber] = text.substr(5);
            return "OK\r\n";
        }
        if (text == "write") return "OK\r\n";
        if (text == "ver") return "Version 1.3 (console)\r\n";
        return "NG\r\n";
    }

    std::string Dump() {
        std::string dump;
        for (int k = 0; k < kItemCount; ++k) {
            std::string value = table[k];
            if (k == 50 && dumps < damagedDumps && !value.empty()) {
                const std::size_t at = static_cast<std::size_t>(dumps) % value.size();
                value.insert(at, 1, value[at]);
            }
            dump += Tag(k) + "=" + value + "\r\n";
        }
        ++dumps;
        return dump + "OK\r\n";
    }

    ScriptedLine& m_line;
    bool m_writing = false;
    std::string m_clock = "2000/01/01 00:00:00";
};
