#pragma once
#include <string>

#include "core/device/item_index.h"

class CZelCom;
class IUserInterface;

namespace settings {

enum class SendResult {
    Sent,         // the device confirmed every line and the end
    ReadFailed,   // the table needed reading first and could not be read; nothing written (user told)
    Unsendable,   // a value cannot go on the line; nothing sent (user told which)
    BackupFailed, // the table the device held could not be backed up; nothing sent (user told why)
    WriteFailed,  // the bulk write failed part way or at its end (user not told)
};

// The one bulk write of the whole table (apply, console file transfer,
// ovractl settings write), over the port already open and identified.
// The named slots get `values`; the unnamed ones (the serial number in 38
// and the device's own slots) go back as the device reported them in this
// run: when no bulk read has succeeded yet, the table is read first, and if
// that fails nothing is written. A value longer than CZelCom::kMaxBulkValue
// or holding CR, LF or a zero byte stops everything before "wrsetup" with a
// message naming its section and key. Then WriteWholeTable.
SendResult SendTableToDevice(CZelCom& com, IUserInterface& ui, const std::string (&values)[kItemCount]);

// Sends `table` as it stands, all 64 slots, after a successful bulk read of
// this run (the caller's part): checks every value, saves the device copy
// (the table the device holds) as a backup, and only then sends "wrsetup".
// The device copy is left untouched unless the write starts; then it holds
// the table sent. After a failed write the device holds an unknown mix, so
// the next write reads the table again first.
SendResult WriteWholeTable(CZelCom& com, IUserInterface& ui, const std::string (&table)[kItemCount]);

// Why `value` cannot be sent, as the tail of a message; empty when it can.
std::string UnsendableReason(const std::string& value);

} // namespace settings
