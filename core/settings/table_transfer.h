#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/device/item_index.h"
#include "core/settings/table_check.h"

class CZelCom;
class IUserInterface;

namespace settings {

enum class SendResult {
    Sent,         // the device confirmed every line and the end, and (checking) holds the table sent
    ReadFailed,   // the table needed reading first and could not be read; nothing written (user told)
    Inconsistent, // the reads before the write did not agree; nothing written (user not told)
    Unsendable,   // a value cannot go on the line; nothing sent (user told which)
    BackupFailed, // the table the device held could not be backed up; nothing sent (user told why)
    WriteFailed,  // the bulk write failed part way or at its end (user not told)
    Unverified,   // the device took the write but does not hold what was sent, or could not be
                  // read back, or the user stopped before it restarted and was read back (user not told)
};

// What a bulk write came to. What the write has not told the user yet,
// TellWriteOutcome tells.
struct SendOutcome {
    SendOutcome() = default;
    SendOutcome(SendResult r) : result(r) {}

    SendResult result = SendResult::WriteFailed;
    TableCheck check;       // Unverified: what reading the table back found
    bool stopped = false;   // Unverified: the user stopped before the restart and the read back
    int changed = -1;       // SendTableToDevice: the named items the write changes on the device, as
                            // the read before it found; -1 when that read did not happen
    std::string backupPath; // the backup taken before the write (UTF-8); empty when none was
    bool operator==(SendResult other) const { return result == other; }
    bool operator!=(SendResult other) const { return result != other; }
};

// How a caller words the outcome of a bulk write where callers differ on
// purpose: the report of a failed check with the way back to the backup,
// and a table that did not reach the device whole (UTF-8; null: not told).
struct WriteWords {
    const CheckWords* check;
    const char* writeFailed;
};
// ovractl's: kTerminalCheckWords, "Ovraへの設定の書き込みに失敗しました。".
extern const WriteWords kTerminalWriteWords;

// Tells the user what `outcome` came to where the write has not told them
// yet: reads before it that did not agree, a failed check (naming every slot
// that differs) or a stop before the check (naming the backup), a failed
// write. True when the device took the table.
bool TellWriteOutcome(const SendOutcome& outcome, IUserInterface& ui, const WriteWords& words);

// A write the device took whole, then stopped by the user before the
// device's restart and the read back: says so and names the backup (CP932).
std::string StoppedAfterWriteText(const std::string& backupPath, const CheckWords& words = kTerminalCheckWords);

// The steps of a bulk write, as it reaches each: a window waiting on it
// tells the user which one is running.
enum class WriteStep {
    Reading,    // the table read before the write
    Writing,    // the table on its way
    Restarting, // the device restarts with the new table
    Checking,   // the table read back
};
using StepReport = std::function<void(WriteStep)>;

// The one bulk write of the whole table (apply, console file transfer,
// ovractl settings write), over the port already open and identified.
// The named slots get `values`; the unnamed ones (the serial number in 38
// and the device's own slots) go back as the device holds them.
//
// Checking (CZelCom::m_bVerifyWrites, the default): the table is read right
// before the write until two reads agree (ReadAgreedTable); when they do
// not, nothing is written (Inconsistent). Without checking it is read only
// when no bulk read has succeeded in this run yet. A read that fails writes
// nothing (ReadFailed, told). A value longer than CZelCom::kMaxBulkValue or
// holding CR, LF or a zero byte stops everything before the device is asked
// anything, with a message naming its section and key. Then WriteWholeTable.
SendOutcome SendTableToDevice(CZelCom& com, IUserInterface& ui, const Table& values, const StepReport& onStep = {});

// Sends `table` as it stands, all 64 slots, after a successful bulk read of
// this run (the caller's part): checks every value, saves the device copy
// (the table the device holds) as a backup, and only then sends "wrsetup".
// After the device's "OK" it waits for the device's restart (its idle line)
// and, checking, reads the table back (CheckWrittenTable): a slot that
// differs makes it Unverified, with every such slot in `check`.
// The device copy is left untouched unless the write starts; then it holds
// the table sent (checking: the table read back). After a failed write the
// device holds an unknown mix, so the next write reads the table again first.
SendOutcome WriteWholeTable(CZelCom& com, IUserInterface& ui, const Table& table, const StepReport& onStep = {});

// Why `value` cannot be sent, as the tail of a message; empty when it can.
std::string UnsendableReason(const std::string& value);

} // namespace settings
