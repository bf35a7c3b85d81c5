#include "core/maintenance/fax_rescue.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "core/device/file_dialog_row.h"
#include "core/maintenance/file_reason.h"
#include "core/maintenance/line_text.h"
#include "core/maintenance/transfer_window.h"
#include "core/platform/codepage.h"
#include "core/platform/safe_file.h"

std::string ProposedFaxName(const std::string& hisLine) {
    std::string field;
    std::string stamp;
    std::size_t pos = 0;
    int commas = 0;
    while (commas < 5 && (pos = hisLine.find(',', pos)) != std::string::npos) {
        ++pos;
        ++commas;
    }
    if (commas == 5) {
        const std::size_t end = hisLine.find(',', pos);
        if (end != std::string::npos) field = hisLine.substr(pos, end - pos);
        const std::size_t open = hisLine.find('(', pos);
        if (open != std::string::npos) {
            const std::size_t dot = hisLine.find('.', open + 1);
            if (dot != std::string::npos) stamp = hisLine.substr(open + 1, dot - open - 1);
        }
    }
    const std::string date = stamp.substr(0, std::min<std::size_t>(6, stamp.size()));
    const std::string time = stamp.size() > 6 ? stamp.substr(6, 6) : std::string();
    std::string name = "ovra_" + field + "_20" + date + "_" + time + ".tiff";
    // The parts come from the device: a '/' or '\' would point the save into
    // another folder (the second on Windows, where ':' names a stream of the
    // file and *?"<>| are no part of a name), and control characters make a
    // name no one can type. The second byte of a double-byte character may be
    // a '\' and stays: the character is kept whole.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto u = static_cast<unsigned char>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (platform::IsCp932LeadByte(u) && platform::IsCp932TrailByte(next)) {
            ++i;
            continue;
        }
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", name[i])) name[i] = '_';
    }
    return name;
}

std::optional<long> ParseFileLength(const std::string& field) {
    if (field.empty()) return std::nullopt;
    long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kMaxFaxImageBytes) return std::nullopt;
    }
    return value;
}

FileDialogSpec FaxRescueDialog(const std::string& proposedName) {
    return FileDialogOf(
        {FileDialogSpec::Kind::Save, "受信データの格納ファイルを指定。",
         "TIFFファイル(*.tiff)|*.tiff|全てのファイル(*.*)|*.*||", "tif", FileDialogSpec::StartFolder::Desktop},
        proposedName);
}

namespace {

// The rest of the history is let go by until the device falls silent, but
// not for longer than this: a device that never stops talking must not hold
// the rescue (its length line is then refused, see ParseFileLength).
constexpr std::uint64_t kHistoryLimitMs = 60000;

// The image ends after one second of silence; a device that streams on
// without end is cut off after this much time plus one millisecond per two
// bytes announced (a line four times slower than 115200 baud still makes it).
constexpr std::uint64_t kImageBaseLimitMs = 60000;

// The bytes of a line from ReadLineCrLf before its CR LF, zero bytes kept.
std::string LineField(const char* line, int length) {
    std::string field(line, static_cast<std::size_t>(length > 0 ? length : 0));
    if (!field.empty() && field.back() == '\r') field.pop_back();
    return field;
}

} // namespace

std::string QueryProposedFaxName(CZelCom& com) {
    com.WriteString("his\r");
    char line[CCom::kLineBufferSize];
    int length = 0;
    line[0] = '\0';
    std::string first;
    if (com.ReadLineCrLf(line, length)) first = LineText(line, sizeof line);
    const std::uint64_t deadline = com.Clock().TickMs() + kHistoryLimitMs;
    while (com.Clock().TickMs() < deadline && com.ReadLineCrLf(line, length, deadline)) {}
    return ProposedFaxName(first);
}

std::string ImageProgressText(long long received, long expected) {
    const long long percent = expected > 0 ? std::min(100LL, received * 100 / expected) : 100;
    char text[120];
    std::snprintf(text, sizeof text, "受信 %lld バイト／全体 %ld バイト (%lld%%)", received, expected, percent);
    return J(text);
}

FaxRescueResult RunFaxRescue(CZelCom& com, IUserInterface& ui) {
    FaxRescueResult result;
    if (!com.Connect()) {
        result.outcome = FaxRescueResult::Outcome::NoDevice;
        return result;
    }
    const std::string name = QueryProposedFaxName(com);
    if (!com.IsOpen()) {
        ui.Message(J("Ovraが接続されていません。"));
        result.outcome = FaxRescueResult::Outcome::NoDevice;
        return result;
    }
    const auto path = ui.ChooseFile(FaxRescueDialog(name));
    if (!path) return result;
    return RescueFaxTo(com, ui, *path);
}

FaxRescueResult RescueFaxTo(CZelCom& com, IUserInterface& ui, const std::string& path) {
    FaxRescueResult result;
    result.path = path;
    // A file chosen to be replaced is; one that appears under the name
    // while the image comes in is not.
    const auto existing = platform::PathExists(path) ? platform::ExistingFile::Replace : platform::ExistingFile::Keep;
    TransferWindow window(ui);
    auto fail = [&](FaxRescueResult::Outcome outcome, const std::string& message) {
        window.FailWhileOpen(message);
        result.outcome = outcome;
        return result;
    };
    platform::SafeFileWriter out;
    auto finish = [&](FaxRescueResult::Outcome outcome, const std::string& message) {
        // A received fax is private: the user hears of a file others can read.
        window.CloseAndTell(
            out.TargetReadableByOthers() && outcome != FaxRescueResult::Outcome::FileError
                ? message + "\r\n" +
                      ReadableByOthersWarning(platform::Utf8ToCp932(path), J("受信したFAXの画像が含まれています。"))
                : message);
        result.outcome = outcome;
        return result;
    };

    com.Purge();
    com.WriteString("fileread\r");
    char line[CCom::kLineBufferSize];
    int length = 0;
    line[0] = '\0';
    auto stopped = [&] {
        window.Close();
        result.outcome = FaxRescueResult::Outcome::Stopped;
        return result;
    };
    if (!com.ReadLineCrLf(line, length)) {
        if (com.StopRequested()) return stopped();
        return fail(FaxRescueResult::Outcome::NoData, J("有効なFAXデータがありません"));
    }
    const std::string first = LineText(line, sizeof line);
    if (first.find("file none") != std::string::npos)
        return fail(FaxRescueResult::Outcome::NoData, J("有効なFAXデータがありません"));
    // Only a whole number is a length: "1\0852" is no more 1 than "NG" is 0.
    const auto expected = ParseFileLength(LineField(line, length));
    if (!expected)
        return fail(FaxRescueResult::Outcome::BadLength,
                    J("Ovraから受け取ったデータ長が正しくないため、救出できませんでした。"));
    result.expected = *expected;

    // The image goes into a new file beside the chosen one, which takes its
    // place at the end (a cut image too, as it is told below); a failed save
    // leaves an older file as it was.
    if (!out.Begin(path, existing))
        return fail(FaxRescueResult::Outcome::FileError, WithReason("受信データが保存できません", out.Reason()));
    // Blocks go to the file as they come, until the device falls silent. Once
    // the announced length is there, the next block must find silence: bytes
    // beyond the length mean a byte doubled (or a stray one) somewhere in the
    // image, and the block that carries the total past it is the last one
    // written. What follows is let go by until silence.
    const std::uint64_t deadline =
        com.Clock().TickMs() + kImageBaseLimitMs + static_cast<std::uint64_t>(result.expected) / 2;
    bool timedOut = false;
    char block[CCom::kBlockSize];
    for (;;) {
        if (com.Clock().TickMs() >= deadline) {
            timedOut = true;
            break;
        }
        const int n = com.ReadBlock(block, deadline);
        if (n <= 0) break;
        if (result.overlong) continue;
        out.Write(block, static_cast<std::size_t>(n));
        result.bytesWritten += n;
        result.overlong = result.bytesWritten > result.expected;
        window.Progress(ImageProgressText(result.bytesWritten, result.expected));
    }
    if (com.StopRequested()) {
        out.Abandon();
        return stopped();
    }
    if (!out.Commit())
        return finish(FaxRescueResult::Outcome::FileError, WithReason("受信データが保存できません", out.Reason()));

    result.complete = !timedOut && result.bytesWritten == result.expected;
    if (result.complete)
        return finish(FaxRescueResult::Outcome::Rescued, J("救出に成功し、指定のフォルダに tiff形式で保存しました。"));

    const char* why = result.overlong ? "受信データが通知された長さを超えたため"
                      : timedOut      ? "受信データが終わらないため"
                      : com.IsOpen()  ? "受信データが途中で途切れたため"
                                      : "Ovraとの通信が途中で切れたため";
    char text[400];
    std::snprintf(text, sizeof text,
                  "%s、救出が完了しませんでした。(受信 %lld バイト／全体 %ld バイト)\r\n"
                  "受信できた分を指定のフォルダに保存しましたが、ファイルが壊れている可能性があります。",
                  why, result.bytesWritten, result.expected);
    return finish(FaxRescueResult::Outcome::Incomplete, J(text));
}
