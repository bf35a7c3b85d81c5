#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/device/item_index.h"
#include "core/settings/table_check.h"

class CZelCom;
class IUserInterface;

namespace settings {

enum class SendResult {
    Sent,         // the device confirmed every line and the end, and (checking) holds the table sent
    ReadFailed,   // the table needed reading first and could not be read; nothing written (user told)
    Inconsistent, // the reads before the write did not agree; nothing written (message: to tell)
    Unsendable,   // a value cannot go on the line; nothing sent (user told which)
    BackupFailed, // the table the device held could not be backed up; nothing sent (user told why)
    WriteFailed,  // the bulk write failed part way or at its end (user not told)
    Unverified,   // the device took the write but does not hold what was sent, or could not be
                  // read back (message: to tell, naming every slot that differs), or the user
                  // stopped before it restarted and was read back (message: to tell, with the backup)
};

// What a bulk write came to. `message` is the text (CP932) the front still
// has to show for Inconsistent and Unverified; for the other results it is
// empty (told already, or the front's own words for WriteFailed).
struct SendOutcome {
    SendOutcome() = default;
    SendOutcome(SendResult r, std::string text = {}) : result(r), message(std::move(text)) {}

    SendResult result = SendResult::WriteFailed;
    std::string message;
    TableCheck check;       // Unverified: what reading the table back found
    std::string backupPath; // the backup taken before the write (UTF-8); empty when none was
    bool operator==(SendResult other) const { return result == other; }
    bool operator!=(SendResult other) const { return result != other; }
};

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
SendOutcome SendTableToDevice(CZelCom& com, IUserInterface& ui, const std::string (&values)[kItemCount],
                              const StepReport& onStep = {});

// Sends `table` as it stands, all 64 slots, after a successful bulk read of
// this run (the caller's part): checks every value, saves the device copy
// (the table the device holds) as a backup, and only then sends "wrsetup".
// After the device's "OK" it waits for the device's restart (its idle line)
// and, checking, reads the table back (CheckWrittenTable): every slot that
// differs is named in the message (Unverified).
// The device copy is left untouched unless the write starts; then it holds
// the table sent (checking: the table read back). After a failed write the
// device holds an unknown mix, so the next write reads the table again first.
SendOutcome WriteWholeTable(CZelCom& com, IUserInterface& ui, const std::string (&table)[kItemCount],
                            const StepReport& onStep = {});

// Why `value` cannot be sent, as the tail of a message; empty when it can.
std::string UnsendableReason(const std::string& value);

} // namespace settings
