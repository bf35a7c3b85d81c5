#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "core/settings/table_diff.h"

class CZelCom;
class IUserInterface;

// Backups of the device's table, taken before every bulk write so that a
// wrong file or a wrong click can be undone.
//
// A backup is a settings text file: the 44 named items in their sections, as
// "save the device's settings to a file" writes them, and one more section,
// kUnnamedSection, with the 20 unnamed slots under their two-digit index
// ("38" is the serial number), so that a restore gives back the whole table.
// It lies in BackupFolder() as "<serial>_<YYYYmmdd-HHMMSS>.txt" (local time;
// "-2", "-3", ... before ".txt" for a second backup within one second, each
// name claimed in one step so that no backup ever replaces another), is
// readable by its owner only, and the newest kBackupsKept of each device stay.
// A device's backups are the files of this user, written by no one else,
// that carry its serial number in kUnnamedSection; the name only narrows the
// search. The folder is the user's alone: a link, a file or another user's
// folder in its place (or in place of ZEL/ above it) is refused.
namespace settings {

constexpr int kBackupsKept = 50;

// "名前のない項目" as CP932.
std::string UnnamedSection();

// ${XDG_STATE_HOME:-~/.local/state}/ZEL/backups/, ending with '/'.
std::string BackupFolder();

// The serial number (CP932) as it stands in backup names: printable ASCII
// as it is, every other byte (blanks, control characters, double-byte
// text, characters that file names on some systems cannot hold, '%', '~'
// and a leading dot) as "%XX", so that two serial numbers never share a
// name; "no-serial" when empty. A name longer than 64 bytes is cut and ends
// in "~" and a check sum of the whole number.
std::string BackupSerialName(const std::string& serial);

struct BackupFile {
    std::string name; // file name (UTF-8)
    std::string path; // full path
    std::tm time{};   // local time of the backup, from its name
};

// The backups of the device whose serial number is `serial`, newest first;
// none when the folder is refused.
std::vector<BackupFile> ListBackups(const std::string& serial);
// Why the backup folder is refused (a link, a file or another user's folder
// in its place or in ZEL's), CP932; empty when it is fine or not there yet.
std::string BackupFolderRefusal();

// Saves `table` (the device's 64 values) as a new backup stamped `now`,
// through a temporary file, then removes that device's backups beyond the
// newest kBackupsKept. False, after telling the user why, when it cannot be
// saved; `path` receives the new file's path on success.
bool WriteBackup(const Table& table, const std::tm& now, IUserInterface& ui, std::string* path = nullptr);

// A backup (or any settings text file) as a table: the named items (defaults
// for missing keys) and, where the file has them, the unnamed slots.
struct BackupTable {
    Table values;
    bool present[64] = {}; // the file has a key line for slot k (empty values too)
    bool HasSerial() const;
    const std::string& Serial() const;
};
// False, after telling the user why, when the file is missing or unreadable.
bool ReadBackup(const std::string& path, BackupTable& backup, IUserInterface& ui);

// The table a restore of `backup` sends to a device that holds `device`: the
// whole backup when it carries the device's own serial number; otherwise its
// named items with the device's unnamed slots (`wholeTable` false). A slot
// the file does not hold keeps the device's value.
void RestoredTable(const BackupTable& backup, const Table& device, Table& table, bool& wholeTable);

// A restore of one backup worked out before anything is sent: the table it
// sends (RestoredTable) and the named items that would change on the device.
struct RestorePlan {
    Table table;
    bool wholeTable = false;
    std::vector<ItemChange> changes;
};
RestorePlan PlanRestore(const BackupTable& backup, const Table& device);

// The device's table as a restore needs it, into the device copy: when
// checking, read until two reads agree, since the device's own slots may go
// back from it. False after telling the user.
bool ReadTableForRestore(CZelCom& com, IUserInterface& ui);

// "This device has no backup" for the serial number `serial` (CP932).
std::string NoBackupText(const std::string& serial);

// The file a restore of `argument` takes: a name without a folder is a file
// of BackupFolder() (never one of the current folder); a path stays as given.
std::string RestorePath(const std::string& argument);

// "ovractl settings restore": over the port already open and identified,
// reads the device's table, takes the backup at `path` (empty: this device's
// newest; any other file only when it is a regular file of this user that no
// one else may write, holding at least one slot of the table), says when it
// is another device's, asks for confirmation and writes it (the table it
// replaces is backed up first). True when the device took it; every failure
// is told to the user with its reason.
bool RestoreBackup(CZelCom& com, IUserInterface& ui, const std::string& path);

} // namespace settings
