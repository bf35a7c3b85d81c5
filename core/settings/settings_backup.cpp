#include "core/settings/settings_backup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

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
    if (!AllDigits(parts.stamp.substr(0, 8)) || parts.stamp[8] != '-' || !AllDigits(parts.stamp.substr(9)))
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

std::vector<Listed> ListedBackups(const std::string& serial) {
    const std::string serialName = BackupSerialName(serial);
    std::vector<Listed> found;
    std::error_code ec;
    for (fs::directory_iterator it(fs::u8path(BackupFolder()), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().u8string();
        const auto parts = ParseBackupName(name, serialName);
        std::error_code fileError;
        if (!parts || !it->is_regular_file(fileError)) continue;
        found.push_back({{name, it->path().u8string(), StampTime(parts->stamp)}, *parts});
    }
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) {
        if (a.parts.stamp != b.parts.stamp) return a.parts.stamp > b.parts.stamp;
        return a.parts.sequence > b.parts.sequence;
    });
    return found;
}

// The backup file's bytes: the named items as the settings file has them,
// then the unnamed slots. Empty when a value cannot be stored in the file.
std::string BackupBytes(const std::string (&table)[64]) {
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

// The first name of the stamp that is not taken yet.
fs::path FreeBackupPath(const std::string& folder, const std::string& base) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        const fs::path path = fs::u8path(folder + base + (n > 1 ? "-" + std::to_string(n) : "") + ".txt");
        if (!fs::exists(path, ec)) return path;
    }
}

void RemoveOldBackups(const std::string& serial) {
    const std::vector<Listed> backups = ListedBackups(serial);
    std::error_code ec;
    for (std::size_t i = kBackupsKept; i < backups.size(); ++i) fs::remove(fs::u8path(backups[i].file.path), ec);
}

std::string ShownSerial(const std::string& serial) { return serial.empty() ? J("（なし）") : serial; }

} // namespace

std::string UnnamedSection() { return J("名前のない項目"); }

std::string BackupFolder() { return platform::ZelStateDir() + "backups/"; }

std::string BackupSerialName(const std::string& serial) {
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
    return name.empty() ? "no-serial" : name;
}

std::vector<BackupFile> ListBackups(const std::string& serial) {
    std::vector<BackupFile> files;
    for (const Listed& listed : ListedBackups(serial)) files.push_back(listed.file);
    return files;
}

bool WriteBackup(const std::string (&table)[64], const std::tm& now, IUserInterface& ui, std::string* path) {
    const std::string folder = BackupFolder();
    const auto fail = [&](const std::string& why) {
        ui.Message(J("設定のバックアップを保存できないため、設定を書き込みませんでした。\r\n") +
                   platform::Utf8ToCp932(folder) + "\r\n" + why);
        return false;
    };
    const std::string bytes = BackupBytes(table);
    if (bytes.empty()) return fail(J("Ovraの設定値に改行などの保存できない文字が含まれています。"));

    std::error_code ec;
    fs::create_directories(fs::u8path(folder), ec);
    if (ec) return fail(platform::Utf8ToCp932(ec.message()));
    // Backups hold passwords: the folder is the owner's alone.
    fs::permissions(fs::u8path(folder), fs::perms::owner_all, ec);

    const fs::path file = FreeBackupPath(folder, BackupSerialName(table[kItemSerialNumber]) + "_" + Stamp(now));
    std::string error;
    // A new file, the user's alone, written whole or not at all.
    if (!platform::WriteFileSafely(file.u8string(), bytes, &error)) return fail(platform::Utf8ToCp932(error));
    if (path) *path = file.u8string();
    RemoveOldBackups(table[kItemSerialNumber]);
    return true;
}

bool BackupTable::HasSerial() const { return present[kItemSerialNumber]; }

const std::string& BackupTable::Serial() const { return values[kItemSerialNumber]; }

bool ReadBackup(const std::string& path, BackupTable& backup, IUserInterface& ui) {
    if (!LoadNamedValues(path, backup.values, ui)) return false;
    const IniFileProfile file(path);
    // A value never holds a line feed, so it marks a key that is not there.
    const std::string missing = "\n";
    for (int k = 0; k < kItemCount; ++k) {
        if (IsNamedItem(k)) continue;
        const std::string value = file.GetString(UnnamedSection(), SlotKey(k), missing);
        backup.present[k] = value != missing;
        if (backup.present[k]) backup.values[k] = value;
    }
    return true;
}

void RestoredTable(const BackupTable& backup, const std::string (&device)[64], std::string (&table)[64],
                   bool& wholeTable) {
    wholeTable = backup.HasSerial() && backup.Serial() == device[kItemSerialNumber];
    for (int k = 0; k < kItemCount; ++k) {
        const bool fromBackup = IsNamedItem(k) || (wholeTable && backup.present[k]);
        table[k] = fromBackup ? backup.values[k] : device[k];
    }
}

bool RestoreBackup(CZelCom& com, IUserInterface& ui, const std::string& path) {
    if (!com.ReadAllSettings()) {
        ui.Message(J("Ovraから設定を読み出せませんでした。"));
        return false;
    }
    const std::string& serial = com.m_values[kItemSerialNumber];
    std::string chosen = path;
    if (chosen.empty()) {
        const std::vector<BackupFile> backups = ListBackups(serial);
        if (backups.empty()) {
            ui.Message(J("このOvra（製品連番 ") + ShownSerial(serial) + J("）のバックアップがありません。\r\n") +
                       platform::Utf8ToCp932(BackupFolder()));
            return false;
        }
        chosen = backups.front().path;
    }
    BackupTable backup;
    if (!ReadBackup(chosen, backup, ui)) return false;

    std::string table[kItemCount];
    bool wholeTable = false;
    RestoredTable(backup, com.m_values, table, wholeTable);
    if (!wholeTable)
        ui.Message((backup.HasSerial() ? J("このバックアップは別のOvra（製品連番 ") + ShownSerial(backup.Serial()) +
                                             J("）のものです。")
                                       : J("このファイルには製品連番がありません。")) +
                   J("\r\n名前のある設定項目だけを戻し、このOvraの製品連番と名前のない項目はそのままにします。"));
    const std::string name = platform::Utf8ToCp932(fs::u8path(chosen).filename().u8string());
    if (!ui.AskOkCancel(J("Ovraの設定を ") + name + J(" の内容に戻します。\r\nよろしいですか？"))) return false;

    const SendResult result = WriteWholeTable(com, ui, table);
    if (result == SendResult::WriteFailed) ui.Message(J("Ovraへの設定の書き込みに失敗しました。"));
    if (result != SendResult::Sent) return false;
    ui.Message(J("Ovraの設定を ") + name + J(" の内容に戻しました。"));
    return true;
}

} // namespace settings
