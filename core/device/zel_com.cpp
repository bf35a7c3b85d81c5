#include "core/device/zel_com.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/device/line_collector.h"
#include "core/platform/codepage.h"

namespace {

constexpr int kItemUnits = 20;
constexpr int kCommitUnits = 30;
constexpr int kEraseUnits = 50;
constexpr int kClockUnits = 20;
constexpr int kItemLineUnits = 500;
constexpr int kBulkEndUnits = 5000;
constexpr int kPollsPerUnit = 100;        // empty polls, each after a 1 ms wait
constexpr std::size_t kMaxReplyLine = 99; // 97 characters and CR LF
constexpr int kFormatPollMs = 100;
constexpr int kFormatPolls = 70;
constexpr int kFormatPollsQuiet = 100;
constexpr std::size_t kFormatMaxText = 99;
// Each line gets a fresh allowance, so a device that keeps sending lines
// without "OK" (a restart that never ends) would hold the format for ever:
// the whole exchange counts as unanswered after this long.
constexpr std::uint64_t kFormatLimitMs = 120000;
// A device that keeps talking without ever saying the awaited line (a restart
// that never ends) must not hold the caller for ever.
constexpr std::uint64_t kLineWaitLimitMs = 60000;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The two digits of an item line's tag, and nothing else, name item `k`:
// "1x" or " 1" is not 1.
bool IsIndexTag(const std::string& digits, int k) {
    return digits.size() == 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
           std::isdigit(static_cast<unsigned char>(digits[1])) && (digits[0] - '0') * 10 + (digits[1] - '0') == k;
}

std::string Tag(int index) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "[%02d]", index);
    return tag;
}

} // namespace

CZelCom::CZelCom() = default;

CZelCom::~CZelCom() { Close(); }

// ---------------------------------------------------------------------------
// Transaction

LineCollector CZelCom::ReplyWait(CCom& port, int timeoutUnits) {
    return LineCollector(port, "\r\n", kMaxReplyLine, timeoutUnits * kPollsPerUnit);
}

bool CZelCom::ReadReplyLine(std::string& line, int timeoutUnits) {
    LineCollector reply = ReplyWait(*this, timeoutUnits);
    const bool done = reply.Collect();
    line = reply.Text();
    return done;
}

std::string CZelCom::Transact(const std::string& command, int timeoutUnits) {
    if (!command.empty()) {
        const std::string line = command + "\r";
        // A command that cannot go out in one write gets no reply: no use waiting.
        if (line.size() > kMaxWrite) return {};
        Purge();
        if (!WriteString(line)) return {};
    }
    std::string reply;
    if (!ReadReplyLine(reply, timeoutUnits)) return {};
    return reply;
}

bool CZelCom::WaitForLine(const std::string& text, int timeoutUnits, bool echo) {
    const std::uint64_t start = Clock().TickMs();
    std::string line;
    for (;;) {
        if (Contains(line, text)) return true;
        if (Clock().TickMs() - start >= kLineWaitLimitMs) return false;
        if (!ReadReplyLine(line, timeoutUnits)) return false;
        Pause(100);
        if (echo) Ui().ShowStatus(line + J("を受信。"), false);
    }
}

bool CZelCom::ExpectReply(const std::string& context, const std::string& expected, int timeoutUnits) {
    std::string line;
    if (!ReadReplyLine(line, timeoutUnits)) {
        Ui().ShowStatus(context + J("にて応答(") + expected + J(")がタイムアウト。"), false);
        return false;
    }
    if (line.empty()) {
        Ui().ShowStatus(context + J("にて応答(") + expected + J(")が空。"), false);
        return false;
    }
    if (Contains(line, expected)) return true;
    Ui().ShowStatus(context + J("にて応答") + expected + J("が返らず。"), false);
    return false;
}

void CZelCom::PumpMessages() { Ui().PumpMessages(); }

// ---------------------------------------------------------------------------
// Settings transfer

bool CZelCom::ReadAllSettings() {
    Purge();
    const bool sent = WriteString("rdsetup\r");
    Ui().ShowStatus(J("rdsetupを送信。"), false);

    if (!sent || !ReadLines()) {
        Ui().ShowStatus(J("一括読み出しにて応答がタイムアウト。"), false);
        return false;
    }
    if (!Contains(m_lines[kItemCount], "OK")) {
        Ui().ShowStatus(J("一括読み出しにて応答 OK が返らず。"), false);
        return false;
    }
    for (int k = 0; k < kItemCount; ++k) {
        const std::string& line = m_lines[k];
        if (line.empty()) {
            Ui().ShowStatus(J("一括読み出しのデータが空。"), false);
            return false;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            Ui().ShowStatus(J("一括読み出しの=が見つからず。"), false);
            return false;
        }
        // The index is found back from the "=", so a stray LF in front of
        // the tag (left over from the previous chunk) does no harm.
        const std::size_t start = eq >= 3 ? eq - 3 : 0;
        if (!IsIndexTag(line.substr(start, 2), k)) {
            Ui().ShowStatus(J("一括読み出しのインデックスが不一致。"), false);
            return false;
        }
        m_values[k] = line.substr(eq + 1);
    }
    m_bValuesRead = true;
    return true;
}

CZelCom::BulkValueFault CZelCom::CheckBulkValue(const std::string& value) {
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return BulkValueFault::LineEnd;
    if (value.size() > kMaxBulkValue) return BulkValueFault::TooLong;
    return BulkValueFault::None;
}

int CZelCom::FindUnsendableValue() const {
    for (int k = 0; k < kItemCount; ++k)
        if (CheckBulkValue(m_values[k]) != BulkValueFault::None) return k;
    return -1;
}

bool CZelCom::WriteAllSettings() {
    // Checked before "wrsetup": a table that stops half way would leave the
    // device with only part of it.
    if (FindUnsendableValue() >= 0) return false;

    Purge();
    if (!WriteString("wrsetup\r")) return false;
    Ui().ShowStatus(J("wrsetupを送信。"), false);

    for (int k = 0; k < kItemCount; ++k) {
        Purge();
        const std::string line = Tag(k) + "=" + m_values[k];
        if (!IsPasswordItem(k)) Ui().ShowStatus(J("アイテム") + line + J("を書き込み"), false);
        // The device would take the next line as this one's successor.
        if (!WriteString(line + "\r")) return false;
        if (!ExpectReply(J("一括書き込み"), "YES", kItemLineUnits)) return false;
    }
    // No purge here: a device that stores quickly sends its "OK" right
    // behind the last "YES", and it may already be waiting.
    return ExpectReply(J("一括書き込み終了"), "OK", kBulkEndUnits);
}

std::optional<std::string> CZelCom::ReadItem(int index) {
    const std::string tag = Tag(index);
    Ui().ShowStatus(J("アイテム") + tag + J("を読み出し中・・・"), false);
    const std::string reply = Transact(tag + "?", kItemUnits);
    if (reply.empty()) return std::nullopt;
    const std::size_t pos = reply.find(tag + "=");
    if (pos == std::string::npos) return std::nullopt;
    return reply.substr(pos + tag.size() + 1);
}

bool CZelCom::WriteItem(int index, const std::string& value) {
    const std::string tag = Tag(index);
    Ui().ShowStatus(J("アイテム") + tag + J("を書き込み中・・・"), false);
    const std::string reply = Transact(tag + "=" + value, kItemUnits);
    return !reply.empty() && Contains(reply, "OK");
}

bool CZelCom::FinalizeWrite() {
    Ui().ShowStatus(J("書込ファイナライズ中・・・"), false);
    const std::string reply = Transact("write", kCommitUnits);
    if (reply.empty() || !Contains(reply, "OK")) return false;
    Ui().ShowStatus(J("書込ファイナライズ  完了"), false);
    return true;
}

// ---------------------------------------------------------------------------
// Device control commands

bool CZelCom::CheckConnected() {
    if (IsOpen()) return true;
    Ui().Message(J("Ovraが接続されていません。"));
    return false;
}

CommandOutcome CZelCom::EraseSettings() {
    if (!Ui().AskOkCancel(J("Ovraの設定値を削除します。\r\nよろしいですか？"))) return CommandOutcome::Declined;
    if (!CheckConnected()) return CommandOutcome::NotConnected;
    const std::string reply = Transact("erase", kEraseUnits);
    if (reply.empty() && StopRequested()) return CommandOutcome::Stopped; // the caller says so
    if (reply.empty()) {
        Ui().Message(J("Ovra設定ファイル初期化要求の応答がありません。"));
        Close();
        return CommandOutcome::NoReply;
    }
    if (Contains(reply, "OK")) {
        Ui().Message(J("Ovraの設定ファイルを初期化しました。"));
        return CommandOutcome::Done;
    }
    Ui().Message(J("Ovra設定ファイル初期化要求の応答が受け取れませんでした。"));
    Close();
    return CommandOutcome::BadReply;
}

std::string CZelCom::FormatNoReplyText() { return J("OvraのFaxデータ初期化要求の応答がありません。"); }

CommandOutcome CZelCom::FormatFaxData(bool quiet) {
    if (!quiet) {
        if (!Ui().AskOkCancel(J("OvraのFaxデータがすべて削除されます。\r\nよろしいですか？")))
            return CommandOutcome::Declined;
        if (!CheckConnected()) return CommandOutcome::NotConnected;
    }
    Purge();
    const bool sent = WriteString("format\r");
    Ui().ShowStatus(J("formatを送信。"), false);

    const int limit = quiet ? kFormatPollsQuiet : kFormatPolls;
    // Lines are assembled across reads: a read may end one line and bring
    // the start of the next, which must not be lost with the first.
    std::string text;
    int polls = 0;
    bool confirmed = false;
    const std::uint64_t start = Clock().TickMs();
    while (sent && !confirmed && Clock().TickMs() - start < kFormatLimitMs) {
        std::size_t end;
        while (!confirmed && (end = text.find("\r\n")) != std::string::npos) {
            if (end + 2 > kFormatMaxText) return CommandOutcome::BadReply;
            confirmed = Contains(text.substr(0, end), "OK");
            // A line without OK is dropped; the next one gets a fresh allowance.
            text.erase(0, end + 2);
            polls = 0;
        }
        if (confirmed) break;
        Pause(kFormatPollMs);
        std::string chunk;
        if (ReadQueued(chunk)) {
            text += chunk;
            const std::size_t lineEnd = text.find("\r\n");
            const std::size_t firstLine = lineEnd == std::string::npos ? text.size() : lineEnd + 2;
            if (firstLine > kFormatMaxText) return CommandOutcome::BadReply;
        }
        // A vanished device ends the wait at once, as a timeout.
        if (!IsOpen() || StopRequested()) break;
        if (++polls > limit) break;
    }
    if (confirmed) {
        if (!quiet) Ui().Message(J("OvraのFaxデータを全消去しました。"));
        return CommandOutcome::Done;
    }
    if (StopRequested()) return CommandOutcome::Stopped;
    if (quiet)
        Ui().Message(FormatNoReplyText());
    else
        Ui().ShowStatus(FormatNoReplyText(), false);
    Close();
    return CommandOutcome::NoReply;
}

CommandOutcome CZelCom::SetClock() {
    if (!CheckConnected()) return CommandOutcome::NotConnected;
    const std::tm now = Clock().LocalTime();
    char command[64];
    std::snprintf(command, sizeof command, "T=%02d,%02d,%02d,%02d,%02d,%02d", (now.tm_year + 1900) % 100,
                  now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    const std::string reply = Transact(command, kClockUnits);
    // A stop ends the wait: the answer did not fail to come (the caller says so).
    if (reply.empty() && StopRequested()) return CommandOutcome::Stopped;
    if (reply.empty()) {
        Ui().Message(J("Ovra時刻設定要求の応答がありません。"));
        Close();
        return CommandOutcome::NoReply;
    }
    if (Contains(reply, "OK")) {
        Ui().ShowStatus(J("Ovraの時刻設定が完了しました。"), false);
        return CommandOutcome::Done;
    }
    Ui().Message(J("Ovra時刻設定要求の応答が受け取れませんでした。"));
    Close();
    return CommandOutcome::BadReply;
}

std::optional<std::string> CZelCom::ReadClockText() {
    if (!CheckConnected()) return std::nullopt;
    const std::string reply = Transact("T?", kClockUnits);
    if (reply.empty() && StopRequested()) return std::nullopt; // the caller says it was stopped
    if (reply.empty()) {
        Ui().Message(J("Ovraから時計の応答がありません。"));
        Close();
        return std::nullopt;
    }
    return reply;
}

void CZelCom::ReadClock() {
    if (const auto reply = ReadClockText()) Ui().Message(J("時計の内容は ") + *reply + J(" です。"));
}
