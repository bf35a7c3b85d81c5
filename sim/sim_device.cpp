/*
 * Simulates the serial device behind a PC tool: bytes from the PC are cut into CR-terminated
 * lines, and the current mode sends each line to a command, bulk-write or download handler. Every
 * answer is queued as timed chunks through Reply, Line and Emit. m_cursor keeps each chunk due no
 * earlier than the one before it, and byte faults and the unplug fault are applied on the way out.
 * The caller drives time by passing milliseconds to Receive and TakeOutput, and can use NextDue to
 * know when to poll again. Boot, the firmware download and bulk-write completion change the mode,
 * so later input depends on what was scheduled earlier.
 */
#include "sim/sim_device.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/platform/codepage.h"

// Set the window title (OSC 0 ... BEL), clear the screen, and a DEL.
const char kSimTerminalEscapes[] = " \x1b]0;ovra-sim\x07\x1b[2J\x7f";

namespace {

const char* const kIdle = "RING 待機中・・・";
constexpr std::size_t kMaxLine = 4096; // the device's receive buffer

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A prefix longer than the string simply fails to match, because compare clamps to the string's
// length.
bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Naive (time-zone free) seconds of a local calendar time.
std::time_t NaiveSeconds(std::tm tm) {
    tm.tm_isdst = 0;
    return timegm(&tm);
}

std::string FormatClock(std::time_t naive) {
    std::tm tm{};
    // gmtime_r is the inverse of the timegm in NaiveSeconds, so the printed fields are the
    // calendar fields that went in.
    gmtime_r(&naive, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    // Returns false only when the file cannot be opened; an empty file yields true with empty
    // bytes.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The system log: what a device that has been receiving faxes for a while
// has to say.
std::vector<std::string> LogLines(int count, int longLine) {
    static const char* const kEvents[] = {
        "起動 Version 1.3.2",      "回線接続確認 OK",
        "着信 RING 2回",           "FAX受信開始 相手局 0312345678",
        "FAX受信完了 3枚",         "メール送信開始 smtp.example.jp:587",
        "メール送信完了 Result:0", "定期報告メール送信 OK",
        "着信 RING 2回 応答なし",  "FAX受信エラー 回線切断 (E-12)",
    };
    constexpr int kEventCount = sizeof kEvents / sizeof kEvents[0];
    std::vector<std::string> lines;
    std::tm tm{};
    // A fixed starting calendar time keeps every log identical from run to run.
    tm.tm_year = 124;
    tm.tm_mon = 0;
    tm.tm_mday = 29;
    tm.tm_hour = 8;
    std::time_t t = NaiveSeconds(tm);
    for (int i = 0; i < count; ++i) {
        // Timestamps advance by 37 s plus a step that varies with i: i=0 adds 37 s, and i=1 adds
        // 37 + 7919 % 3600 = 756 s.
        t += 37 + (i * 7919) % 3600;
        lines.push_back(FormatClock(t) + " " + J(kEvents[i % kEventCount]));
        if (longLine >= 0 && i == count / 2) {
            std::string line = FormatClock(t) + " " + J("デバッグ出力 ");
            while (static_cast<int>(line.size()) < longLine) line += static_cast<char>('A' + line.size() % 26);
            line.resize(longLine);
            lines.push_back(line);
        }
    }
    // With no ordinary lines there is no middle, so the long line becomes a run of 'X' instead.
    if (longLine >= 0 && count == 0) lines.push_back(std::string(longLine, 'X'));
    return lines;
}

} // namespace

SimDevice::SimDevice(SimConfig config)
    : m_config(std::move(config)), m_table(SimFactoryTable()), m_clockOffset(m_config.clockOffsetS),
      m_wallClock([] { return std::time(nullptr); }) {
    if (!m_config.statePath.empty()) {
        std::string error;
        std::ifstream probe(m_config.statePath);
        // A missing file fails the probe and silently keeps the factory table. A file that exists
        // but fails to load resets the table, since SimLoadTable may have changed part of it.
        if (probe && !SimLoadTable(m_config.statePath, m_table, &error)) {
            m_errors += error + " (factory table used)\n";
            m_table = SimFactoryTable();
        }
    }
}

SimDevice::~SimDevice() {
    if (m_record) std::fclose(m_record);
}

void SimDevice::Receive(const std::string& bytes, std::uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged) return;
    for (char c : bytes) {
        // Checked per byte, so bytes that arrive after the idle line's due time are taken as
        // commands even within the same call.
        if (m_mode == Mode::Booting && now >= m_bootEnd) m_mode = Mode::Command;
        if (m_mode == Mode::DownloadWait && c == '@') {
            // The boot loader reacts to the mark itself; no line end follows.
            m_lineBuffer.clear();
            Record("@");
            m_mode = Mode::Download;
            m_downloadLines = 0;
            m_badRecordLine = 0;
            Reply(now, "Please send S-Recode.");
            // The hold is counted from m_cursor, which Reply has just moved to the prompt's due
            // time. Example: prompt due at 1000 and holdAfterPromptMs 500 give a hold until 1500.
            if (m_config.holdAfterPromptMs == kSimForever)
                m_holdUntil = UINT64_MAX;
            else if (m_config.holdAfterPromptMs >= 0)
                m_holdUntil = m_cursor + static_cast<std::uint64_t>(m_config.holdAfterPromptMs);
            continue;
        }
        if (c == '\n') continue;
        if (c != '\r') {
            // Bytes beyond kMaxLine are dropped, but the line still ends at the next CR.
            if (m_lineBuffer.size() < kMaxLine) m_lineBuffer += c;
            continue;
        }
        std::string line;
        // Swapping empties the buffer before the handler runs, so a handler that changes the mode
        // starts the next line clean.
        line.swap(m_lineBuffer);
        Record(line);
        HandleLine(line, now);
    }
}

void SimDevice::HandleLine(const std::string& line, std::uint64_t now) {
    switch (m_mode) {
    case Mode::Booting:
    case Mode::DownloadWait: return; // nobody listens yet / the boot loader waits for its mark only
    case Mode::BulkWrite: HandleBulkWriteLine(line, now); return;
    case Mode::Download: HandleDownloadLine(line, now); return;
    case Mode::Command: HandleCommand(line, now); return;
    }
}

void SimDevice::HandleCommand(const std::string& line, std::uint64_t now) {
    if (line.empty()) return; // a bare CR is not a command
    BeginReply(line);
    // The faults picked by BeginReply apply only while this command's answer is scheduled.
    // Clearing them afterwards keeps later chatter or bulk-write replies untouched.
    DispatchCommand(line, now);
    m_replyFaults.clear();
}

void SimDevice::DispatchCommand(const std::string& line, std::uint64_t now) {
    const std::string escapes = m_config.terminalEscapes ? kSimTerminalEscapes : "";
    if (line == "?") {
        Reply(now, m_config.identity + escapes);
        m_probeAnswered = true;
        if (m_config.idleAfterIdentity) Line(m_cursor, J(kIdle));
    } else if (line == "rdsetup") {
        CmdReadSetup(now);
    } else if (line == "wrsetup") {
        // No reply: the device now waits for item lines, which HandleBulkWriteLine takes.
        // m_newTable starts as a copy, so keepSlot keeps the old value.
        m_mode = Mode::BulkWrite;
        m_nextItem = 0;
        m_newTable = m_table;
    } else if (SimTagIndex(line) >= 0) {
        CmdItem(line, now);
    } else if (line == "write") {
        for (auto& p : m_pending)
            if (p.first != m_config.keepSlot) m_table[p.first] = p.second;
        m_pending.clear();
        Store();
        Reply(now, "OK");
    } else if (line == "erase") {
        m_table = SimFactoryTable();
        m_pending.clear();
        Store();
        Reply(now, "OK");
    } else if (line == "format") {
        // With noFormatAnswer nothing is sent and m_faxStored stays set.
        if (!m_config.noFormatAnswer) CmdFormat(now);
    } else if (StartsWith(line, "T=")) {
        CmdSetClock(line, now);
    } else if (line == "T?") {
        Reply(now, DeviceClock() + escapes);
    } else if (line == "testmail") {
        CmdTestMail(now);
    } else if (line == "update") {
        CmdUpdate(now);
    } else if (line == "logread") {
        CmdLogRead(now);
    } else if (line == "his") {
        CmdHistory(now);
    } else if (line == "fileread") {
        CmdFileRead(now);
    } else {
        Reply(now, "ERROR");
    }
}

void SimDevice::CmdReadSetup(std::uint64_t now) {
    std::uint64_t at = Start(now, true);
    for (int k = 0; k < kSimItemCount; ++k) {
        // Every line is given the same time; Emit pushes each behind the previous one, so they
        // stay in order.
        int shown = k == m_config.dumpBadIndexAt ? k + 1 : k;
        Line(at, SimTag(shown) + "=" + m_table[k]);
    }
    if (!m_config.dumpNoOk) Line(at, "OK");
}

void SimDevice::CmdItem(const std::string& line, std::uint64_t now) {
    const int index = SimTagIndex(line);
    // Position 4 follows the four-byte tag. "[05]?" reads; "[05]?x" is NG; "[05]=" stores an empty
    // value; an index of kSimItemCount or more is NG.
    if (index >= kSimItemCount || line.size() < 5 || (line[4] != '?' && line[4] != '=') ||
        (line[4] == '?' && line.size() != 5)) {
        Reply(now, "NG");
        return;
    }
    // A single write waits in m_pending until "write"; reading it back shows it.
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](auto& p) { return p.first == index; });
    if (line[4] == '?') {
        Reply(now, SimTag(index) + "=" + (it != m_pending.end() ? it->second : m_table[index]));
        return;
    }
    std::string value = line.substr(5);
    if (it != m_pending.end())
        it->second = value;
    else
        m_pending.emplace_back(index, value);
    Reply(now, "OK");
}

void SimDevice::HandleBulkWriteLine(const std::string& line, std::uint64_t now) {
    const int index = SimTagIndex(line);
    if (index < 0 || line.size() < 5 || line[4] != '=') {
        // Not an item line: the PC has given up on the bulk write.
        m_mode = Mode::Command;
        // Leaving bulk mode discards m_newTable, so the table is unchanged and the line is handled
        // as a fresh command.
        HandleCommand(line, now);
        return;
    }
    // Items must come in order from 0; a skipped or repeated index aborts with NG and leaves the
    // table unchanged.
    if (index != m_nextItem) {
        m_mode = Mode::Command;
        Reply(now, "NG");
        return;
    }
    // The index was written whatever it is, so m_nextItem also advances for keepSlot.
    if (index != m_config.keepSlot) m_newTable[index] = line.substr(5);
    ++m_nextItem;
    if (index == m_config.dropYesAt) {
        // no answer
    } else if (m_config.noYesFrom >= 0 && index >= m_config.noYesFrom) {
        Reply(now, "NG");
    } else {
        Reply(now, "YES");
    }
    if (m_nextItem < kSimItemCount) return;
    // The new table only takes effect after all kSimItemCount items, and pending single writes are
    // thrown away.
    m_table = m_newTable;
    m_pending.clear();
    Store();
    // Writing the table to flash takes a moment, then the device restarts.
    std::uint64_t at = Start(now, false) + (m_config.okRightAfterYes ? 0 : 300);
    Line(at, "OK");
    Boot(at + m_config.restartMs);
}

void SimDevice::HandleDownloadLine(const std::string& line, std::uint64_t now) {
    ++m_downloadLines;
    // Empty lines count toward the line number but are never a bad record. Only the first bad line
    // is remembered, because m_badRecordLine stays nonzero.
    if (!line.empty() && line[0] != 'S' && m_badRecordLine == 0) m_badRecordLine = m_downloadLines;
    const bool end = StartsWith(line, "S9") || StartsWith(line, "S8") || StartsWith(line, "S7");
    if (!end) {
        // Flow control: one byte once the 100th line is in, and only then.
        if (m_downloadLines % 100 == 0 && !m_config.noFlowByte) Emit(now, ".");
        return;
    }
    std::uint64_t at = Start(now, false);
    const unsigned gap = m_config.lineGapMs;
    if (m_badRecordLine) {
        Line(at, "S-Record error at line " + std::to_string(m_badRecordLine));
        Line(at + gap, "Update failed");
        Boot(at + gap + m_config.restartMs);
        return;
    }
    for (int i = 0; i < 4; ++i) Line(at + i * gap, "Writing flash...");
    if (m_config.noComplete) {
        Line(at + 4 * gap, "Flash write error");
        // This goes straight back to Command without a restart.
        m_mode = Mode::Command;
        return;
    }
    // "reset" follows at once: the PC gives it only two tenths of a second.
    Line(at + 4 * gap, "Complete");
    Line(at + 4 * gap + 20, "reset");
    // Boot moves the mode out of Download. Until then, lines after the end record are still
    // counted as download lines.
    Boot(at + 4 * gap + 20 + m_config.restartMs);
}

void SimDevice::CmdSetClock(const std::string& line, std::uint64_t now) {
    // T=yy,mm,dd,hh,mm,ss, each field one or two digits.
    int f[6];
    std::size_t pos = 2;
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i) {
        std::size_t start = pos;
        int value = 0;
        while (pos < line.size() && IsDigit(line[pos]) && pos - start < 2) value = value * 10 + (line[pos++] - '0');
        ok = pos > start && (i == 5 ? pos == line.size() : pos < line.size() && line[pos] == ',');
        // Skips the comma. Because f[i] is stored even on failure, f is only read when ok holds.
        ++pos;
        f[i] = value;
    }
    std::tm tm{};
    if (ok) {
        tm.tm_year = 100 + f[0];
        tm.tm_mon = f[1] - 1;
        tm.tm_mday = f[2];
        tm.tm_hour = f[3];
        tm.tm_min = f[4];
        tm.tm_sec = f[5];
        std::tm check = tm;
        std::time_t naive = NaiveSeconds(check);
        std::tm back{};
        gmtime_r(&naive, &back);
        // timegm normalises impossible dates, so the round trip rejects them. Example:
        // "T=24,02,30,10,00,00" becomes 1 March, whose tm_mday 1 is not 30, so NG. A day of 0
        // fails the same way.
        ok = f[1] >= 1 && f[1] <= 12 && f[3] <= 23 && f[4] <= 59 && f[5] <= 59 && back.tm_mday == f[2] &&
             back.tm_mon == f[1] - 1;
    }
    if (!ok) {
        Reply(now, "NG");
        return;
    }
    std::time_t wall = m_wallClock();
    std::tm local{};
    localtime_r(&wall, &local);
    // The offset is the set time minus the PC's local time, both as naive seconds; DeviceClock
    // adds it back to later wall readings.
    if (!m_config.ignoreClockSet) m_clockOffset = static_cast<long>(NaiveSeconds(tm) - NaiveSeconds(local));
    Reply(now, "OK");
}

void SimDevice::CmdFormat(std::uint64_t now) {
    std::uint64_t at = Start(now, true);
    const unsigned gap = m_config.lineGapMs * 2;
    Line(at, "Format start");
    if (m_config.splitOkLine) {
        // The reader gets the start of the OK line with the end of the line
        // before it, and the rest a read later.
        Emit(at + gap, "Erasing fax data...\r\nformat O");
        Emit(at + 2 * gap + 300, "K\r\n");
    } else {
        Line(at + gap, "Erasing fax data...");
        Line(at + 2 * gap, "format OK");
    }
    // Cleared whenever format answers, so "his" prints nothing and "fileread" answers "file none"
    // afterwards.
    m_faxStored = false;
}

void SimDevice::CmdTestMail(std::uint64_t now) {
    std::uint64_t at = Start(now, true);
    const unsigned gap = m_config.lineGapMs;
    const int result = m_config.mailResult;
    // The text is built from the values of table items 20, 30, 22, 3 and 7 as they stand; pending
    // single writes are not included.
    std::vector<std::string> lines = {
        "SMTP connect " + m_table[20] + ":" + m_table[30] + " ...",
        "SMTP connected",
        "AUTH LOGIN " + m_table[22],
    };
    if (result == 0) {
        lines.push_back("MAIL FROM:<" + m_table[3] + ">");
        lines.push_back("RCPT TO:<" + m_table[7] + ">");
        lines.push_back("DATA (test mail)");
        lines.push_back("QUIT");
    } else {
        lines.push_back("SMTP error (" + std::to_string(result) + ")");
        lines.push_back("QUIT");
    }
    lines.push_back("Result:" + std::to_string(result));
    for (std::size_t i = 0; i < lines.size(); ++i) Line(at + i * gap, lines[i]);
    // The idle line follows "Result:" by one more gap.
    Line(at + lines.size() * gap, J(kIdle));
}

void SimDevice::CmdUpdate(std::uint64_t now) {
    std::uint64_t at = Start(now, true);
    const unsigned gap = m_config.lineGapMs / 2;
    Line(at, "ZEL Ovra Boot Loader 1.02");
    Line(at + gap, "Flash program mode");
    Line(at + 2 * gap, "time: " + DeviceClock());
    Line(at + 3 * gap, "download S-Record: send '@'");
    // From here on, lines are ignored until the '@' byte, which Receive handles without a line
    // end.
    m_mode = Mode::DownloadWait;
}

void SimDevice::CmdLogRead(std::uint64_t now) {
    std::uint64_t at = Start(now, true);
    std::vector<std::string> lines = LogLines(m_config.logLines, m_config.logLongLine);
    if (m_config.logOpenEnd) lines.push_back(J("ログ出力終了"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With logGapMs 0 every line is due at the same time, and Emit keeps them in order.
        const std::uint64_t lineAt = at + i * m_config.logGapMs;
        if (m_config.logOpenEnd && i + 1 == lines.size())
            Emit(lineAt, lines[i]); // no CR LF: the device simply falls silent
        else
            Line(lineAt, lines[i]);
    }
}

void SimDevice::CmdHistory(std::uint64_t now) {
    // No reply at all, not even an error line, so the PC has to rely on a timeout.
    if (!m_faxStored || m_config.noFax) return; // an empty history prints nothing
    std::uint64_t at = Start(now, true);
    Line(at, "001,2024/01/31,23:59:59,OK,3,0312345678,(240131235959.tif)");
    Line(at, "002,2024/01/30,14:02:11,OK,1,0451112222,(240130140211.tif)");
    // All four lines share one time and go out back to back.
    Line(at, "003,2024/01/29,09:45:30,NG,0,0667778888,(240129094530.tif)");
    Line(at, "004,2024/01/26,17:20:05,OK,2,0312345678,(240126172005.tif)");
}

void SimDevice::CmdFileRead(std::uint64_t now) {
    std::string image;
    if (m_faxStored && !m_config.noFax) {
        const std::string path = m_config.faxPath.empty() ? SimDefaultFaxPath() : m_config.faxPath;
        // A read failure is logged and treated like no fax; an empty file also ends in "file
        // none".
        if (!ReadFile(path, image)) m_errors += path + ": cannot read the fax image\n";
    }
    if (image.empty()) {
        Reply(now, "file none");
        return;
    }
    // Tested after the image is read, so "file none" takes precedence over NG.
    if (m_config.refuseFileRead) {
        Reply(now, "NG");
        return;
    }
    std::uint64_t at = Start(now, true);
    Line(at, std::to_string(image.size()));
    // Clamped to [0, size]. Example: a 1000-byte image with imageShortBy 1500 declares 1000 and
    // sends nothing, since Emit skips empty text. A negative value sends the whole image.
    std::size_t shortBy = std::min<std::size_t>(image.size(), std::max(0, m_config.imageShortBy));
    Emit(at, image.substr(0, image.size() - shortBy));
}

void SimDevice::Boot(std::uint64_t at) {
    m_mode = Mode::Booting;
    const unsigned gap = m_config.lineGapMs;
    Line(at, m_config.identity);
    Line(at + gap, "System start");
    if (m_config.noIdleLine) {
        // A restart that never ends: it talks on and never listens.
        m_chatterAt = at + 2 * gap;
        // m_bootEnd never comes, so Receive ignores input until PowerCycle. TakeOutput produces
        // the chatter lines.
        m_bootEnd = UINT64_MAX;
        return;
    }
    Line(at + 2 * gap, J(kIdle));
    // m_cursor may lie beyond at + 2 gaps when the idle line was split, so input waits until its
    // last piece is due.
    m_bootEnd = std::max(m_cursor, at + 2 * gap);
}

void SimDevice::PowerCycle(std::uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_out.clear();
    // Resetting the cursor to now lets the new banner ignore output that was dropped. Table, fax
    // state and the unplug state are kept.
    m_cursor = now;
    m_lineBuffer.clear();
    m_pending.clear();
    m_chatterAt = 0;
    m_holdUntil = 0;
    Boot(now + m_config.restartMs);
}

void SimDevice::Store() {
    if (m_config.statePath.empty()) return;
    std::string error;
    // A save failure only reaches TakeErrors; the table in memory is already changed.
    if (!SimSaveTable(m_config.statePath, m_table, &error)) m_errors += error + "\n";
}

void SimDevice::Record(const std::string& line) {
    m_received.push_back(line);
    if (m_config.recordPath.empty()) return;
    // The file is opened on first use and in append mode, so lines from earlier runs stay.
    if (!m_record) {
        m_record = std::fopen(m_config.recordPath.c_str(), "ab");
        if (!m_record) {
            m_errors += m_config.recordPath + ": " + std::strerror(errno) + "\n";
            // Clearing the path reports an open failure once and stops any retry, while m_received
            // still records.
            m_config.recordPath.clear();
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), m_record);
    std::fputc('\n', m_record);
    std::fflush(m_record);
}

std::uint64_t SimDevice::Start(std::uint64_t now, bool withDelay) {
    // slowAfterProbeMs applies once m_probeAnswered is set, which happens after the first "?"
    // answer is scheduled.
    const unsigned delay = m_config.replyDelayMs + (m_probeAnswered ? m_config.slowAfterProbeMs : 0);
    // Example: replyDelayMs 100, slowAfterProbeMs 400, m_cursor 5000 and now 4000 give 5500 after
    // the probe.
    return std::max(now, m_cursor) + (withDelay ? delay : 0);
}

void SimDevice::Emit(std::uint64_t at, const std::string& bytesIn) {
    if (m_config.silent || bytesIn.empty()) return;
    std::string bytes = bytesIn;
    // The reply's byte offset advances even for chunks whose faults make them empty.
    ApplyByteFaults(bytes);
    m_cursor = std::max(at, m_cursor);
    // Chunks are queued with non-decreasing due times, which TakeOutput and NextDue rely on.
    if (!bytes.empty()) m_out.push_back({m_cursor, bytes});
}

void SimDevice::BeginReply(const std::string& command) {
    // Answers are counted per exact command line, so "[38]?" and "[38]=x" are counted separately.
    const int answer = ++m_answers[command];
    m_replyFaults.clear();
    m_replyOffset = 0;
    for (const SimByteFault& fault : m_config.byteFaults)
        if (fault.command == command && (fault.occurrence == 0 || fault.occurrence == answer))
            m_replyFaults.push_back(fault);
}

void SimDevice::ApplyByteFaults(std::string& bytes) {
    const long start = m_replyOffset;
    // The offset advances by the chunk's size before faults, so positions refer to the reply as it
    // would be without them.
    m_replyOffset += static_cast<long>(bytes.size());
    if (m_replyFaults.empty()) return;
    // From the back, so that a change does not move the bytes of the next.
    std::vector<SimByteFault> here;
    for (const SimByteFault& fault : m_replyFaults)
        if (fault.position >= start && fault.position < m_replyOffset) here.push_back(fault);
    // Working from the back keeps each earlier position valid. Example: a chunk starting at offset
    // 10 with faults at 11 and 13 edits index 3 first, then index 1.
    std::sort(here.begin(), here.end(), [](const auto& a, const auto& b) { return a.position > b.position; });
    for (const SimByteFault& fault : here) {
        const std::size_t at = static_cast<std::size_t>(fault.position - start);
        if (fault.kind == SimByteFault::Drop)
            bytes.erase(at, 1);
        else
            bytes.insert(at, 1, bytes[at]);
    }
}

std::optional<SimByteFault> SimParseByteFault(SimByteFault::Kind kind, const std::string& text) {
    // rfind lets the command itself contain ':'. Example: "T?#2:5" gives command "T?", occurrence
    // 2 and position 5.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    SimByteFault fault;
    fault.kind = kind;
    fault.command = text.substr(0, colon);
    const auto number = [](const std::string& digits, long& value) {
        // At most nine digits, so atol cannot overflow a long.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::atol(digits.c_str());
        return true;
    };
    if (!number(text.substr(colon + 1), fault.position)) return std::nullopt;
    const std::size_t hash = fault.command.rfind('#');
    if (hash != std::string::npos) {
        long occurrence = 0;
        // "#0", "#" and "#x" are rejected; an occurrence must be 1 or more.
        if (!number(fault.command.substr(hash + 1), occurrence) || occurrence < 1) return std::nullopt;
        fault.occurrence = static_cast<int>(occurrence);
        fault.command.erase(hash);
    }
    if (fault.command.empty()) return std::nullopt;
    return fault;
}

void SimDevice::Line(std::uint64_t at, const std::string& textIn) {
    std::string text = textIn;
    // The zero byte also counts toward the length used to split the line below.
    if (m_config.zeroBytes && !text.empty()) text.insert(1, 1, '\0');
    if (!m_config.splitReplies) {
        Emit(at, text + "\r\n");
        return;
    }
    // Three pieces, each splitPauseMs after the previous one. Example: "OK" goes out as "O", then
    // "K\r", then "\n".
    const std::size_t half = text.size() / 2;
    Emit(at, text.substr(0, half));
    Emit(m_cursor + m_config.splitPauseMs, text.substr(half) + "\r");
    Emit(m_cursor + m_config.splitPauseMs, "\n");
}

void SimDevice::Reply(std::uint64_t now, const std::string& textIn) {
    std::string text = textIn;
    if (m_config.longLine >= 0 && static_cast<int>(text.size()) < m_config.longLine)
        text.append(m_config.longLine - text.size(), '-');
    Line(Start(now, true), text);
}

std::string SimDevice::TakeOutput(std::uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Chatter lines are created lazily up to now. The 1 ms minimum step keeps a lineGapMs of 0
    // from looping for ever.
    while (m_chatterAt != 0 && m_chatterAt <= now && !m_unplugged) {
        Line(m_chatterAt, "System check " + std::to_string(++m_chatterCount));
        m_chatterAt += std::max(1u, m_config.lineGapMs);
    }
    std::string out;
    while (!m_out.empty() && m_out.front().due <= now && !m_unplugged) {
        out += m_out.front().bytes;
        m_out.pop_front();
        // The output is cut so that m_sent ends exactly at unplugAfter. Example: m_sent 6,
        // unplugAfter 10 and 8 bytes pending keep 4, and the rest of the queue is dropped.
        if (m_config.unplugAfter >= 0 && m_sent + static_cast<long>(out.size()) >= m_config.unplugAfter) {
            out.resize(m_config.unplugAfter - m_sent);
            m_unplugged = true;
            m_out.clear();
        }
    }
    m_sent += static_cast<long>(out.size());
    return out;
}

std::optional<std::uint64_t> SimDevice::NextDue() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The next chatter line counts as due output even though it is not queued yet.
    if (m_out.empty()) return m_chatterAt != 0 ? std::optional<std::uint64_t>(m_chatterAt) : std::nullopt;
    return m_chatterAt != 0 ? std::min(m_out.front().due, m_chatterAt) : m_out.front().due;
}

std::optional<std::uint64_t> SimDevice::InputHeldUntil(std::uint64_t now) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nothing is returned once the hold has passed, so it needs no reset; kSimForever holds until
    // PowerCycle clears it.
    if (m_holdUntil <= now) return std::nullopt;
    return m_holdUntil;
}

bool SimDevice::Unplugged() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unplugged;
}

std::vector<std::string> SimDevice::Received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void SimDevice::ClearReceived() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

std::vector<std::string> SimDevice::Table() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_table;
}

void SimDevice::SetTable(const std::vector<std::string>& table) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = table;
    // Pads with empty values or truncates, so the table always has kSimItemCount items.
    m_table.resize(kSimItemCount);
}

bool SimDevice::FaxStored() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_faxStored && !m_config.noFax;
}

SimConfig SimDevice::Config() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config;
}

void SimDevice::ChangeConfig(const std::function<void(SimConfig&)>& change) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Runs under the device mutex, so the callback must not call other methods of this device.
    change(m_config);
}

void SimDevice::SetWallClock(std::function<std::time_t()> now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wallClock = std::move(now);
}

std::string SimDevice::DeviceClock() const {
    // Takes no lock; it is reached only from methods already holding the mutex.
    std::time_t wall = m_wallClock();
    std::tm local{};
    localtime_r(&wall, &local);
    return FormatClock(NaiveSeconds(local) + m_clockOffset);
}

std::string SimDevice::TakeErrors() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string errors;
    // Swapping hands over the collected text and leaves the device's copy empty.
    errors.swap(m_errors);
    return errors;
}
