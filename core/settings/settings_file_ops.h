#pragma once
#include <string>

#include "core/device/item_index.h"
#include "core/device/user_interface.h"
#include "core/settings/table_check.h"

class CZelCom;
struct SettingsStore;

// The settings text file: an INI file with the 44 named items under their
// section and key (CP932, CR LF). Slot 38 (the serial number) and the other
// unnamed slots never go into a file.
namespace settings {

// The file dialog the three console commands share (open or save).
FileDialogSpec SettingsFileDialog(FileDialogSpec::Kind kind);

// --- The maintenance console's commands. Each works over the port the console
// --- holds open (no discovery) and returns true when it did its whole job.
// --- Stopping and restarting the console's polling is the console's part.

// Reads the device's table into the item and working values, then asks for
// a file and merges the named items into it. A failed read shows nothing.
// The settings-loaded flag is not changed.
bool SaveDeviceSettingsToFile(SettingsStore& store, CZelCom& com, IUserInterface& ui);
// Asks for a file and loads the named items from it (defaults for missing
// keys); working values := item values; sets the settings-loaded flag.
bool LoadSettingsFromFile(SettingsStore& store, IUserInterface& ui);
// Asks for a file, loads it as above and bulk-writes it to the device
// (SendTableToDevice: unnamed slots go back as the device has them). The
// store holds the file's values even when the write fails; the flag is set
// only on success. A failed check is reported in `words`.
bool TransferFileToDevice(SettingsStore& store, CZelCom& com, IUserInterface& ui,
                          const CheckWords& words = kTerminalCheckWords);

// --- Path-based forms for ovractl (port open and device identified by the
// --- caller). Failures are told through `ui`.

// "settings read FILE": bulk read, then the named items merged into FILE.
bool ReadDeviceSettingsIntoFile(CZelCom& com, IUserInterface& ui, const std::string& path);
// "settings write FILE": loads FILE (defaults for missing keys) and bulk-writes the table.
bool WriteFileSettingsToDevice(CZelCom& com, IUserInterface& ui, const std::string& path);
// The same write of values loaded already (a file's, with one device's own
// values over them). `changed`, when given, receives how many named items
// the write changes on the device, as its read before the write found them
// (-1 when that read did not happen).
bool WriteValuesToDevice(CZelCom& com, IUserInterface& ui, const Table& values, int* changed = nullptr);

// --- The pieces.

// Merges the named slots of `values` into the file at `path` (created when
// missing, other content kept). Values whose edge blanks or enclosing quotes
// the reader would drop are written in quotes. False (file untouched) with a
// message when a value cannot be stored or the file cannot be written. A new
// file is private to the user; saving into one that other users can read
// keeps its permissions and tells the user so.
bool SaveNamedValues(const Table& values, const std::string& path, IUserInterface& ui);
// Reads the named slots from the file at `path` into `values` (defaults for
// missing keys; unnamed slots untouched). False with a message when the file
// is missing or unreadable: a mistyped name must not become a table of defaults.
bool LoadNamedValues(const std::string& path, Table& values, IUserInterface& ui);

// The text to write for `value` so that reading it back gives `value`.
std::string QuoteForProfile(const std::string& value);

} // namespace settings
