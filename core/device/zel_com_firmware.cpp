// Firmware version query and the firmware transfer of CZelCom.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/device/file_reason_text.h"
#include "core/device/firmware_file.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"

namespace {

const char* const kCancelTail = "\r\nOvraファーム更新をキャンセルします。";
// Once the device is in download mode it stays there until restarted.
const char* const kRestartLine = "\r\nOvraを再起動して下さい。";

// A failure of the file: it is checked before the device is asked to switch,
// so the device needs no restart (the transfer adds the line when it finds
// one while the device waits in download mode).
std::string FileFailure(const char* what) { return J(what) + J(kCancelTail); }
// A failure with the device in download mode.
std::string Failure(const char* what) { return FileFailure(what) + J(kRestartLine); }

// A firmware line that one write cannot carry with its CR.
std::string LineTooLong(int lineNumber) {
    char text[160];
    std::snprintf(text, sizeof text, "更新ファイルの%d行目が長すぎます。(%zu文字まで)", lineNumber, kMaxFirmwareLine);
    return FileFailure(text);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The file cannot be opened: a missing or unreadable file as the old tool
// told it; a folder, device, pipe or oversized file with the reason.
std::string CannotOpen(const FirmwareFileReader& reader, const char* what) {
    std::string text = J(what);
    const auto refusal = reader.File().GetRefusal();
    if (refusal == platform::InputFile::Refusal::NotRegular || refusal == platform::InputFile::Refusal::TooLarge)
        text += "\r\n" + FileReasonText(reader.File().Reason());
    return text + J(kCancelTail);
}

} // namespace

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Address bytes of each record type; 0 for a type the device does not take.
int AddressBytes(char type) {
    switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': return 3;
    case '3': return 4;
    default: return 0; // S4 is reserved; S7 and S8 end files the transfer does not end
    }
}

// "更新ファイルエラー検出。" with the line and what is wrong with it.
std::string BadLine(int lineNumber, const std::string& what) {
    char head[64];
    std::snprintf(head, sizeof head, "%d行目: ", lineNumber);
    return J("更新ファイルエラー検出。\r\n") + J(head) + J(what.c_str()) + J(kCancelTail);
}

} // namespace

std::string SRecordProblem(const std::string& line) {
    char text[160];
    if (line.size() < 2 || line[0] != 'S' || line[1] < '0' || line[1] > '9') return "S レコードではありません。";
    if (AddressBytes(line[1]) == 0) {
        if (line[1] == '4') return "未知のレコード種別 S4 です。";
        std::snprintf(text, sizeof text, "レコード種別 S%c では転送を終えられません。(S9 で終わるファイルだけを送ります)",
                      line[1]);
        return text;
    }
    const std::string hex = line.substr(2);
    for (char c : hex)
        if (HexDigit(c) < 0) return "16進数でない文字があります。";
    if (hex.size() < 2 || hex.size() % 2 != 0) return "レコード長が合いません。";
    std::vector<int> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) bytes.push_back(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
    const int count = bytes[0];
    const int actual = static_cast<int>(bytes.size()) - 1;
    if (count != actual) {
        std::snprintf(text, sizeof text, "レコード長が合いません。(バイト数 %d、実際 %d)", count, actual);
        return text;
    }
    if (count < AddressBytes(line[1]) + 1) {
        std::snprintf(text, sizeof text, "レコード長 %d バイトではアドレスとチェックサムが入りません。", count);
        return text;
    }
    int sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
    const int expected = 0xFF - (sum & 0xFF);
    if (bytes.back() != expected) {
        std::snprintf(text, sizeof text, "チェックサムが合いません。(記録値 %02X、計算値 %02X)", bytes.back(), expected);
        return text;
    }
    return {};
}

namespace {

// The record count an S5 (16 bits) or S6 (24 bits) record carries in its
// address field; the line is a sound record of that type.
long RecordCount(const std::string& line) {
    const int digits = AddressBytes(line[1]) * 2;
    long count = 0;
    for (int i = 0; i < digits; ++i) count = count * 16 + HexDigit(line[4 + i]);
    return count;
}

// Counts the lines after the S9 record that are not empty; nothing of them
// is checked or sent. A read that breaks off there ends the count.
int LinesLeftOut(FirmwareFileReader& reader) {
    int count = 0;
    std::string line;
    for (;;) {
        const auto next = reader.Next(line);
        if (next == FirmwareFileReader::Result::End || next == FirmwareFileReader::Result::Failed) return count;
        if (next == FirmwareFileReader::Result::TooLong || !line.empty()) ++count;
    }
}

} // namespace

FirmwareFileCheck CheckFirmwareFile(const std::string& path) {
    FirmwareFileCheck check;
    FirmwareFileReader reader(path);
    if (!reader.IsOpen()) {
        check.message = CannotOpen(reader, "更新ファイルが開けませんでした。(1)");
        return check;
    }
    // Every line of the range must be a sound record: the device is in
    // download mode by the time it would find a bad one. The transfer ends
    // at the S9 record, so what follows it (an end-of-file mark or a trailer
    // of an older tool) can never reach the device: it is only counted.
    std::string line;
    bool sawS9 = false;
    int lineNumber = 0;
    long dataRecords = 0;
    while (!sawS9) {
        const auto next = reader.Next(line);
        if (next == FirmwareFileReader::Result::End) break;
        ++lineNumber;
        // One write holds the line and its CR: a longer line could not be
        // sent, and the device would miss it in the middle of its flash write.
        if (next == FirmwareFileReader::Result::TooLong) {
            check.message = LineTooLong(lineNumber);
            return check;
        }
        if (next == FirmwareFileReader::Result::Failed) {
            check.message = FileFailure("更新ファイルの読み込みが中断しました。");
            return check;
        }
        const std::string problem = SRecordProblem(line);
        if (!problem.empty()) {
            check.message = BadLine(lineNumber, problem);
            return check;
        }
        const char type = line[1];
        if (lineNumber == 1 && type != '0') {
            check.message = BadLine(lineNumber, "先頭が S0 レコードではありません。");
            return check;
        }
        if (lineNumber > 1 && type == '0') {
            check.message = BadLine(lineNumber, "S0 レコードは先頭の行にだけ置けます。");
            return check;
        }
        if (type == '1' || type == '2' || type == '3') ++dataRecords;
        // A count record tells how many data records came before it: one
        // that disagrees means records were lost or doubled on the way.
        if ((type == '5' || type == '6') && RecordCount(line) != dataRecords) {
            char text[160];
            std::snprintf(text, sizeof text, "S%c レコードのデータレコード数 %ld が実際の数 %ld と合いません。", type,
                          RecordCount(line), dataRecords);
            check.message = BadLine(lineNumber, text);
            return check;
        }
        check.lineCount = lineNumber;
        sawS9 = type == '9';
    }
    if (lineNumber == 0) {
        check.message = FileFailure("更新ファイルが読み込めませんでした。");
        return check;
    }
    if (!sawS9) {
        check.message = FileFailure("更新ファイルの読み込みが中断しました。");
        return check;
    }
    check.linesLeftOut = LinesLeftOut(reader);
    check.ok = true;
    return check;
}

std::string LinesLeftOutText(int count) {
    char text[128];
    std::snprintf(text, sizeof text, "更新ファイルの S9 レコードの後の%d行は送信しません。", count);
    return J(text);
}

std::optional<std::string> CZelCom::ReadVersion() {
    if (!CheckConnected()) return std::nullopt;
    const std::string reply = Transact("?", 20);
    if (reply.empty() && StopRequested()) return std::nullopt; // the caller says it was stopped
    if (reply.empty()) {
        Ui().ShowStatus(J("OvraバージョンNo要求の応答がありません。"), true);
        Close();
        return std::nullopt;
    }
    const std::size_t at = reply.find("Version");
    if (at == std::string::npos) {
        Ui().ShowStatus(J("OvraバージョンNo要求の応答が受け取れませんでした。"), true);
        Close();
        return std::nullopt;
    }
    return reply.substr(at);
}

void CZelCom::QueryVersion() {
    if (const auto version = ReadVersion())
        Ui().ShowStatus(J("ファームウエアのバージョンは ") + *version + J(" です。"), true);
}

void CZelCom::FirmupStatus(const std::string& text) {
    if (m_firmupDlg) m_firmupDlg->SetStatus(text);
}

// The device stays in download mode after this; the message asks the user to
// restart it. After a stop the progress window tells of the stop instead.
bool CZelCom::AbortFirmware(const std::string& message) {
    FirmupStatus(J("Ovraファーム更新を中止。"));
    if (!StopRequested()) Ui().Message(message);
    return false;
}

bool CZelCom::UpdateFirmware(const std::string& path) {
    m_cancel = false;
    if (!CheckConnected()) return false;
    FirmupStatus(J("Ovraファーム更新の準備中・・"));
    return StartDownload() && SendFirmwareLines(path) && AwaitFlashWrite();
}

bool CZelCom::StartDownload() {
    auto handshakeFailed = [this](const char* message) {
        // After a stop the missing answer is no fault of the device: the
        // progress window tells of the stop instead.
        if (!StopRequested()) Ui().Message(J(message));
        Close();
        return false;
    };

    // Switch the device to download mode. It may print a few banner lines
    // before it confirms.
    std::string reply = Transact("update", 10);
    for (int reads = 1; !Contains(reply, "program") && reads < 4 && IsOpen(); ++reads) reply = Transact("", 10);
    if (!Contains(reply, "program")) return handshakeFailed("Ovraファーム更新要求の応答がありません。");
    if (!Contains(Transact("", 10), "time:")) return handshakeFailed("Ovraファーム更新スイッチの応答(2)がありません。");
    if (!Contains(Transact("", 10), "download"))
        return handshakeFailed("Ovraファーム更新スイッチの応答(3)がありません。");
    Purge();
    if (!WriteString("@") || !Contains(Transact("", 10), "Please send S-Recode."))
        return handshakeFailed("Ovraファーム更新スイッチの応答(4)がありません。");
    return true;
}

bool CZelCom::SendFirmwareLines(const std::string& path) {
    // First pass: count the range (and refuse a file that changed into one
    // that cannot be sent since the menu procedure checked it).
    const FirmwareFileCheck check = CheckFirmwareFile(path);
    if (!check.ok) return AbortFirmware(check.message + J(kRestartLine));
    const int total = check.lineCount;

    // Second pass: the lines go out back to back; the device's only flow
    // control is the byte it has queued by every 100th line.
    FirmwareFileReader reader(path);
    if (!reader.IsOpen())
        return AbortFirmware(CannotOpen(reader, "更新ファイルが開けませんでした。(2)") + J(kRestartLine));
    Purge();
    int sent = 0;
    std::string line;
    for (;;) {
        const auto next = reader.Next(line);
        if (next == FirmwareFileReader::Result::End) break;
        if (next == FirmwareFileReader::Result::TooLong) return AbortFirmware(LineTooLong(sent + 1) + J(kRestartLine));
        if (next == FirmwareFileReader::Result::Failed)
            return AbortFirmware(Failure("更新ファイルの読み込みが中断しました。"));
        const bool last = Contains(line, "S9");
        line += '\r';
        // A line the device did not take (held beyond the write's wait, or
        // gone) ends the transfer: the next line must never follow a gap.
        if (!WriteString(line)) return AbortFirmware(Failure("更新ファイルの転送が中断しました。"));
        ++sent;
        if (last) break;
        if (sent % 100 == 0) {
            char counts[32];
            std::snprintf(counts, sizeof counts, "(%05d/%05d)", sent, total);
            FirmupStatus(J("Ovraファームを更新中・・。") + counts);
            if (m_firmupDlg) {
                m_firmupDlg->SetLineCounts(sent, total);
                m_firmupDlg->SetProgress(std::min(100, static_cast<int>(sent * 100LL / total)));
            }
            PumpMessages();
            // The device queues its byte once it has taken the 100th line.
            // Allow it one timeout unit to arrive: on Linux a finished write
            // may still be on its way to the device.
            std::string mark;
            bool got = ReadChar(mark);
            for (int poll = 0; !got && poll < 100 && IsOpen(); ++poll) {
                // A 1 ms poll that ends as soon as the byte is there.
                WaitForInput(1);
                got = ReadChar(mark);
            }
            if (!got) return AbortFirmware(Failure("更新ファイルの転送が中断しました。"));
        }
        PumpMessages();
        if (m_cancel) return false; // the progress window has told the user
    }
    return true;
}

bool CZelCom::AwaitFlashWrite() {
    // No answer after the transfer: the device is in an unknown state.
    auto abortAndClose = [this](const std::string& message) {
        AbortFirmware(message);
        Close();
        return false;
    };

    // The device writes its flash and then resets itself.
    bool complete = false;
    for (int j = 1; j <= 30 && IsOpen(); ++j) {
        if (Contains(Transact("", 10), "Complete")) {
            complete = true;
            break;
        }
        char count[16];
        std::snprintf(count, sizeof count, "(%02d)", j);
        FirmupStatus(J("Ovraファームを書き込み中・・。") + count);
        PumpMessages();
    }
    if (!complete) return abortAndClose(Failure("更新データの書き込み応答(1)がありません。"));
    if (!Contains(Transact("", 2), "reset")) return abortAndClose(Failure("更新データの書き込み応答(2)がありません。"));
    FirmupStatus(J("Ovraファーム更新完了。"));
    Ui().ShowStatus(J("Ovraファーム更新完了。"), false);
    return true;
}
