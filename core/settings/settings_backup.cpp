#include "core/settings/settings_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/device/file_reason_text.h"
#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/platform/safe_file.h"
#include "core/platform/user_paths.h"
#include "core/settings/item_table.h"
#include "core/settings/private_profile.h"
#include "core/settings/profile.h"
#include "core/settings/settings_file_ops.h"
#include "core/settings/table_transfer.h"

// Paths are UTF-8 on every system: fs::u8path takes them, u8string() gives them back.
namespace fs = std::filesystem;

namespace settings {
namespace {

constexpr std::size_t kMaxSerialName = 64;
constexpr std::size_t kStampLength = 15; // YYYYmmdd-HHMMSS
constexpr int kMaxSequence = 999999;     // "-999999" at most within one second
constexpr const char* kNoSerial = "no-serial";
// ZEL/backups/: the two folders of the program's own below the state folder.
constexpr int kOwnFolders = 2;

std::string SlotKey(int index) {
    char key[8];
    std::snprintf(key, sizeof key, "%02d", index);
    return key;
}

std::string Stamp(const std::tm& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A stamp of digits that names a moment that exists: no 13th month, no
// 30 February, no 25th hour (a leap second's 60 is one).
bool IsPossibleStamp(const std::string& stamp) {
    const auto field = [&](std::size_t at, std::size_t length) { return std::stoi(stamp.substr(at, length)); };
    const int year = field(0, 4), month = field(4, 2), day = field(6, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    return field(9, 2) < 24 && field(11, 2) < 60 && field(13, 2) <= 60;
}

// A backup name of the device named `serialName`, taken apart: the stamp
// and the number of the backup within its second (1 without a suffix).
struct NameParts {
    std::string stamp;
    int sequence = 1;
};
std::optional<NameParts> ParseBackupName(const std::string& name, const std::string& serialName) {
    const std::string prefix = serialName + "_";
    const std::string suffix = ".txt";
    if (name.size() < prefix.size() + kStampLength + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    NameParts parts;
    parts.stamp = rest.substr(0, kStampLength);
    if (!AllDigits(parts.stamp.substr(0, 8)) || parts.stamp[8] != '-' || !AllDigits(parts.stamp.substr(9)) ||
        !IsPossibleStamp(parts.stamp))
        return std::nullopt;
    if (rest.size() > kStampLength) {
        const std::string number = rest.substr(kStampLength + 1);
        if (rest[kStampLength] != '-' || !AllDigits(number) || number.size() > 6) return std::nullopt;
        parts.sequence = std::stoi(number);
    }
    return parts;
}

std::tm StampTime(const std::string& stamp) {
    std::tm t{};
    const auto field = [&](std::size_t at, std::size_t length) { return std::stoi(stamp.substr(at, length)); };
    t.tm_year = field(0, 4) - 1900;
    t.tm_mon = field(4, 2) - 1;
    t.tm_mday = field(6, 2);
    t.tm_hour = field(9, 2);
    t.tm_min = field(11, 2);
    t.tm_sec = field(13, 2);
    return t;
}

struct Listed {
    BackupFile file;
    NameParts parts;
};

// The name the serial number had in backups of earlier versions: UTF-8 with
// unsafe characters made '_' and cut at 64 bytes. Their files still list.
std::string EarlierSerialName(const std::string& serial) {
    const std::string utf8 = platform::Cp932ToUtf8(serial);
    std::string name;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (name.size() + length > kMaxSerialName) break;
        if (length > 1) {
            name += utf8.substr(i, length);
        } else {
            const bool unsafe =
                c <= ' ' || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr || (c == '.' && name.empty());
            name += unsafe ? '_' : static_cast<char>(c);
        }
        i += length;
    }
    return name.empty() ? kNoSerial : name;
}

// The value of `key` in `section`, or nothing when the file has no such key
// line (a key with an empty value is there). Two reads with different
// defaults tell them apart: a value in the file comes back the same both
// times.
std::optional<std::string> ValueIfPresent(const PrivateProfileFile& file, const std::string& section,
                                          const std::string& key) {
    const std::string first = file.GetString(section, key, "\x01<");
    const std::string second = file.GetString(section, key, "\x01>");
    if (first != second) return std::nullopt;
    return first;
}

// The serial number a backup file carries, when it carries one.
std::optional<std::string> SerialInFile(const std::string& path) {
    PrivateProfileFile file;
    if (!file.Load(path) || !file.Exists()) return std::nullopt;
    return ValueIfPresent(file, UnnamedSection(), SlotKey(kItemSerialNumber));
}

// The backups of the device `serial`, newest first: files named after it
// (as now or as earlier versions named them), of this user and written by
// no one else, that carry that very serial number. Names alone cannot tell
// every two devices apart (a cut long number, a name of an earlier
// version); the number inside the file can.
std::vector<Listed> ListedBackups(const std::string& serial) {
    std::vector<Listed> found;
    if (!platform::CheckPrivateFolder(BackupFolder(), kOwnFolders).Ok()) return found;
    const std::string serialNames[] = {BackupSerialName(serial), EarlierSerialName(serial)};
    std::error_code ec;
    for (fs::directory_iterator it(fs::u8path(BackupFolder()), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        std::optional<NameParts> parts;
        for (const std::string& serialName : serialNames)
            if (!parts) parts = ParseBackupName(name, serialName);
        const std::string path = it->path().u8string();
        if (!parts || !platform::IsOwnFile(path) || SerialInFile(path) != serial) continue;
        found.push_back({{name, path, StampTime(parts->stamp)}, *parts});
    }
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) {
        if (a.parts.stamp != b.parts.stamp) return a.parts.stamp > b.parts.stamp;
        return a.parts.sequence > b.parts.sequence;
    });
    return found;
}

// Why the backup folder cannot be used ("" when it can), CP932.
std::string FolderRefusal(const platform::FolderCheck& check) {
    using Refusal = platform::FolderCheck::Refusal;
    const std::string folder = platform::Utf8ToCp932(check.folder);
    switch (check.refusal) {
    case Refusal::None: return {};
    case Refusal::Link: return folder + J(" はシンボリックリンクです。フォルダーを自分で作り直してください。");
    case Refusal::NotFolder: return folder + J(" はフォルダーではありません。");
    case Refusal::OtherOwner: return folder + J(" は他のユーザーのフォルダーです。");
    case Refusal::Failed: return FileReasonText(check.reason);
    }
    return {};
}

// The backup file's bytes: the named items as the settings file has them,
// then the unnamed slots. Empty when a value cannot be stored in the file.
std::string BackupBytes(const Table& table) {
    PrivateProfileFile file;
    file.Parse({});
    for (int k = 0; k < kItemCount; ++k) {
        if (!IsNamedItem(k)) continue;
        const ItemName& n = ItemNameOf(k);
        if (!file.WriteString(n.section, n.key, QuoteForProfile(table[k]))) return {};
    }
    for (int k = 0; k < kItemCount; ++k)
        if (!IsNamedItem(k) && !file.WriteString(UnnamedSection(), SlotKey(k), QuoteForProfile(table[k]))) return {};
    return file.Bytes();
}

// Removes the device's backups beyond the newest kBackupsKept. The stamps
// come from the PC's clock, which may have been ahead when older backups were
// written (a restored virtual machine): stamps later than `now` cannot be
// newer than the backup just made, so they count as the oldest. The backup
// just made (`madePath`) and those of the last hour are never removed.
void RemoveOldBackups(const std::string& serial, const std::string& madePath, const std::tm& now) {
    std::vector<Listed> backups = ListedBackups(serial);
    const std::string nowStamp = Stamp(now);
    std::tm hourAgo = now;
    hourAgo.tm_sec -= 3600;
    hourAgo.tm_isdst = -1;
    std::mktime(&hourAgo);
    const std::string hourAgoStamp = Stamp(hourAgo);
    const auto future = [&](const Listed& b) { return b.parts.stamp > nowStamp; };
    std::stable_partition(backups.begin(), backups.end(), [&](const Listed& b) { return !future(b); });
    std::error_code ec;
    for (std::size_t i = kBackupsKept; i < backups.size(); ++i) {
        const Listed& b = backups[i];
        const bool lastHour = !future(b) && b.parts.stamp > hourAgoStamp;
        if (lastHour || b.file.path == madePath) continue;
        fs::remove(fs::u8path(b.file.path), ec);
    }
}

// True when `path` lies in the backup folder (under any spelling).
bool IsInBackupFolder(const std::string& path) {
    std::error_code ec;
    const fs::path parent = fs::u8path(path).parent_path();
    return fs::equivalent(parent.empty() ? fs::path(".") : parent, fs::u8path(BackupFolder()), ec);
}

// Why a file named for a restore is not taken ("" when it is), CP932.
std::string ForeignFileRefusal(const std::string& path) {
    switch (platform::CheckOwnFile(path)) {
    case platform::OwnFile::Own: return {};
    case platform::OwnFile::NotRegular:
        return J("このファイルはシンボリックリンクか、普通のファイルではないため、戻しません。");
    case platform::OwnFile::OtherOwner: return J("このファイルは他のユーザーのものなので、戻しません。");
    case platform::OwnFile::WritableByOthers:
        return J("このファイルは他のユーザーも書き換えられるため、戻しません。");
    }
    return {};
}

std::string ShownSerial(const std::string& serial) { return serial.empty() ? J("（なし）") : serial; }

} // namespace

std::string UnnamedSection() { return J("名前のない項目"); }

std::string BackupFolder() { return platform::ZelStateDir() + "backups/"; }

std::string RestorePath(const std::string& argument) {
    return fs::u8path(argument).has_parent_path() ? argument : BackupFolder() + argument;
}

std::string BackupSerialName(const std::string& serial) {
    if (serial.empty()) return kNoSerial;
    std::string name;
    for (std::size_t i = 0; i < serial.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(serial[i]);
        const bool plain = c > ' ' && c < 0x7F && std::strchr("/\\:*?\"<>|%~", c) == nullptr && !(c == '.' && i == 0);
        if (plain) {
            name += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    // The empty serial number's name stays free for it alone.
    if (name == kNoSerial) name = "no%2Dserial";
    if (name.size() <= kMaxSerialName) return name;
    // Too long for a file name: the start, cut between two characters, and
    // a check sum of the whole. Such names can be shared; the serial number
    // inside each file tells them apart.
    std::size_t cut = kMaxSerialName - 9;
    while (cut > 0 && (name[cut - 1] == '%' || (cut > 1 && name[cut - 2] == '%'))) --cut;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : serial) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char sum[16];
    std::snprintf(sum, sizeof sum, "~%08X", static_cast<unsigned>(hash));
    return name.substr(0, cut) + sum;
}

std::string BackupFolderRefusal() {
    const platform::FolderCheck check = platform::CheckPrivateFolder(BackupFolder(), kOwnFolders);
    if (check.Ok() || check.refusal == platform::FolderCheck::Refusal::Failed) return {};
    return J("設定のバックアップのフォルダーを使えません。\r\n") + FolderRefusal(check);
}

std::vector<BackupFile> ListBackups(const std::string& serial) {
    std::vector<BackupFile> files;
    for (const Listed& listed : ListedBackups(serial)) files.push_back(listed.file);
    return files;
}

bool WriteBackup(const Table& table, const std::tm& now, IUserInterface& ui, std::string* path) {
    const std::string folder = BackupFolder();
    const auto fail = [&](const std::string& why) {
        ui.Message(J("設定のバックアップを保存できないため、設定を書き込みませんでした。\r\n") +
                   platform::Utf8ToCp932(folder) + "\r\n" + why);
        return false;
    };
    const std::string bytes = BackupBytes(table);
    if (bytes.empty()) return fail(J("Ovraの設定値に改行などの保存できない文字が含まれています。"));

    // Backups hold passwords: the folders are the owner's alone, and one
    // that is a link or another user's is not written into.
    const platform::FolderCheck check = platform::MakePrivateFolder(folder, kOwnFolders);
    if (!check.Ok()) return fail(FolderRefusal(check));

    // Each backup its own name, claimed in one step: two writes in one
    // second (two devices with one serial number, say) never replace each
    // other's backup, the second takes the next number.
    const std::string base = folder + BackupSerialName(table[kItemSerialNumber]) + "_" + Stamp(now);
    for (int n = 1; n <= kMaxSequence; ++n) {
        const std::string file = base + (n > 1 ? "-" + std::to_string(n) : "") + ".txt";
        if (platform::PathExists(file)) continue;
        // A new file, the user's alone, written whole or not at all.
        platform::SafeFileWriter writer;
        if (writer.Begin(file, platform::ExistingFile::Keep) && writer.Write(bytes) && writer.Commit()) {
            if (path) *path = file;
            RemoveOldBackups(table[kItemSerialNumber], file, now);
            return true;
        }
        if (!writer.TargetExists()) return fail(FileReasonText(writer.Reason()));
    }
    return fail(FileReasonText({platform::FileReason::Kind::Exists}));
}

bool BackupTable::HasSerial() const { return present[kItemSerialNumber]; }

const std::string& BackupTable::Serial() const { return values[kItemSerialNumber]; }

bool ReadBackup(const std::string& path, BackupTable& backup, IUserInterface& ui) {
    if (!LoadNamedValues(path, backup.values, ui)) return false;
    PrivateProfileFile file;
    file.Load(path);
    for (int k = 0; k < kItemCount; ++k) {
        const bool named = IsNamedItem(k);
        const auto value = named ? ValueIfPresent(file, ItemNameOf(k).section, ItemNameOf(k).key)
                                 : ValueIfPresent(file, UnnamedSection(), SlotKey(k));
        backup.present[k] = value.has_value();
        if (value && !named) backup.values[k] = *value;
    }
    return true;
}

void RestoredTable(const BackupTable& backup, const Table& device, Table& table, bool& wholeTable) {
    wholeTable = backup.HasSerial() && backup.Serial() == device[kItemSerialNumber];
    // A slot the file does not hold keeps what the device has: nothing is
    // blanked for want of a line.
    for (int k = 0; k < kItemCount; ++k) {
        const bool fromBackup = backup.present[k] && (IsNamedItem(k) || wholeTable);
        table[k] = fromBackup ? backup.values[k] : device[k];
    }
}

RestorePlan PlanRestore(const BackupTable& backup, const Table& device) {
    RestorePlan plan;
    RestoredTable(backup, device, plan.table, plan.wholeTable);
    plan.changes = ChangedItems(device, plan.table);
    return plan;
}

bool ReadTableForRestore(CZelCom& com, IUserInterface& ui) {
    // The device's own slots may go back from this read: checking, it is
    // taken only when two reads agree.
    const AgreedRead read = ReadCheckedTable(com);
    if (read == AgreedRead::Agreed) return true;
    ui.Message(read == AgreedRead::Inconsistent ? InconsistentReadText() : J("Ovraから設定を読み出せませんでした。"));
    return false;
}

std::string NoBackupText(const std::string& serial) {
    return J("このOvra（製品連番 ") + ShownSerial(serial) + J("）のバックアップがありません。\r\n") +
           platform::Utf8ToCp932(BackupFolder());
}

bool RestoreBackup(CZelCom& com, IUserInterface& ui, const std::string& path) {
    if (!ReadTableForRestore(com, ui)) return false;
    const std::string& serial = com.m_values[kItemSerialNumber];
    const platform::FolderCheck folder = platform::CheckPrivateFolder(BackupFolder(), kOwnFolders);
    std::string chosen = path;
    if (chosen.empty() && !BackupFolderRefusal().empty()) {
        ui.Message(BackupFolderRefusal());
        return false;
    }
    if (!chosen.empty()) {
        // Whatever a restore takes goes to the device whole: only a file that
        // no one but this user can have put there as it is.
        const std::string refusal = IsInBackupFolder(chosen) && !folder.Ok() ? BackupFolderRefusal()
                                                                             : ForeignFileRefusal(chosen);
        if (!refusal.empty()) {
            ui.Message(refusal + "\r\n" + platform::Utf8ToCp932(chosen));
            return false;
        }
    }
    if (chosen.empty()) {
        const std::vector<BackupFile> backups = ListBackups(serial);
        if (backups.empty()) {
            ui.Message(NoBackupText(serial));
            return false;
        }
        chosen = backups.front().path;
    }
    BackupTable backup;
    if (!ReadBackup(chosen, backup, ui)) return false;
    if (std::none_of(std::begin(backup.present), std::end(backup.present), [](bool present) { return present; })) {
        ui.Message(J("このファイルにはOvraの設定がひとつもないため、戻しません。\r\n") + platform::Utf8ToCp932(chosen));
        return false;
    }

    const RestorePlan plan = PlanRestore(backup, com.m_values);
    if (!plan.wholeTable)
        ui.Message((backup.HasSerial() ? J("このバックアップは別のOvra（製品連番 ") + ShownSerial(backup.Serial()) +
                                             J("）のものです。")
                                       : J("このファイルには製品連番がありません。")) +
                   J("\r\n名前のある設定項目だけを戻し、このOvraの製品連番と名前のない項目はそのままにします。"));
    const std::string name = platform::Utf8ToCp932(fs::u8path(chosen).filename().u8string());
    if (!ui.AskOkCancel(J("Ovraの設定を ") + name + J(" の内容に戻します。\r\nよろしいですか？"))) return false;

    if (!TellWriteOutcome(WriteWholeTable(com, ui, plan.table), ui, kTerminalWriteWords)) return false;
    ui.Message(J("Ovraの設定を ") + name + J(" の内容に戻しました。"));
    return true;
}

} // namespace settings
