#pragma once
#include "core/settings/table_transfer.h"

class CZelCom;
class IUserInterface;
struct SettingsStore;

namespace settings {

// The apply of the settings pages, after discovery: the device clock set to
// the PC's, then the working values of the named items written over the
// device's own slots (SendTableToDevice: the backup, the reads that must
// agree, the restart wait, the read back) and committed to the item values
// (SettingsStore::CommitWorkValues) only when the device took them, so that
// a failed apply keeps its change marks and can be repeated. `words` is the
// caller's wording of a table that did not reach the device and of a failed
// check; `onStep` hears each step of the write. True when the device took
// the table.
bool ApplySettings(SettingsStore& store, CZelCom& com, IUserInterface& ui, const WriteWords& words,
                   const StepReport& onStep = {});

} // namespace settings
