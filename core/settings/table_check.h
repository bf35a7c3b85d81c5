#pragma once
#include <string>
#include <vector>

#include "core/device/agreed_read.h"
#include "core/device/item_index.h"

class CZelCom;

// The checks around a bulk write. The device link has no checksums: a byte
// dropped or doubled on the line inside a value still makes a well-formed
// item line. So the table whose unnamed slots go back to the device is read
// until two reads agree, and after the write the device's table is read back
// and compared with what was sent, slot by slot.
namespace settings {

// Reads the device's table until two reads give the same 64 values (a third
// read settles one disagreement; see ReadUntilAgreed). On Agreed the device
// copy (m_values) holds that table and m_bValuesRead is true; otherwise
// m_bValuesRead is false and the device copy must not be used.
AgreedRead ReadAgreedTable(CZelCom& com);

// The table read to be saved or shown (a dump, a settings file, the
// desktop's start-up load): checking (CZelCom::m_bVerifyWrites), as
// ReadAgreedTable; without, one read. On Agreed the device copy holds it.
AgreedRead ReadCheckedTable(CZelCom& com);

// A slot the device holds otherwise than it was sent.
struct SlotMismatch {
    int index;
    std::string sent; // CP932
    std::string held; // CP932
};

// "[15] その他の設定/着信ベル回数: sent 5, device holds 2" (CP932); "[38]" alone
// for a slot the PC does not name; passwords as "*". ovractl's wording.
std::string MismatchLine(const SlotMismatch& mismatch);
// The same in Japanese: "[15] その他の設定/着信ベル回数: 送った値 5／Ovraの値 2".
std::string MismatchLineJapanese(const SlotMismatch& mismatch);

// How a front words the report of a failed check: each slot that differs,
// and where the table the write replaced was saved (`backupPath` CP932)
// and how its user puts it back.
struct CheckWords {
    std::string (*slotLine)(const SlotMismatch&);
    std::string (*backupNote)(const std::string& backupPath);
};
// ovractl's: MismatchLine, and its own restore command.
extern const CheckWords kTerminalCheckWords;

// What reading the table back after a write found.
struct TableCheck {
    AgreedRead read = AgreedRead::Failed; // Agreed: `mismatches` tells the rest
    std::vector<SlotMismatch> mismatches; // in slot order
    bool Passed() const { return read == AgreedRead::Agreed && mismatches.empty(); }
};

// Reads the device's table back (the device must be ready again after its
// restart) and compares it with `sent`. One read that equals `sent` is
// enough; a read that differs is asked again, so that line noise on the way
// back is not blamed on the device.
TableCheck CheckWrittenTable(CZelCom& com, const Table& sent);

// The messages (CP932) of the checks, as the fronts show them.
// Before a write: the reads did not agree, nothing was written.
std::string InconsistentReadText();
// A read to save or show: the reads did not agree, nothing was taken.
std::string InconsistentTableText();
// Why ReadCheckedTable gave no table: InconsistentTableText or "could not read".
std::string UnreadTableText(AgreedRead read);
// After a write: what the check found, then where the table it replaced was
// saved (`backupPath`, UTF-8, may be empty).
std::string FailedCheckText(const TableCheck& check, const std::string& backupPath,
                            const CheckWords& words = kTerminalCheckWords);

} // namespace settings
