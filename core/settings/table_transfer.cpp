#include "core/settings/table_transfer.h"

#include <cstdio>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/settings_backup.h"
#include "core/settings/table_diff.h"

namespace settings {
namespace {

// The wait for each line of the device's restart, as the apply has it.
constexpr int kRestartUnits = 100;

// "[接続設定] SMTP認証Pass", or "[38]" for a slot the PC does not name.
std::string ItemLabel(int index) {
    const ItemName& n = ItemNameOf(index);
    if (IsNamedItem(index)) return "[" + n.section + "] " + n.key;
    char tag[8];
    std::snprintf(tag, sizeof tag, "[%02d]", index);
    return J("項目") + tag;
}

// Shows why slot `index` cannot be sent when it cannot; true when it can.
bool CheckSendable(IUserInterface& ui, int index, const std::string& value) {
    const std::string reason = UnsendableReason(value);
    if (reason.empty()) return true;
    ui.Message(J("設定値をOvraへ送れません。\r\n") + ItemLabel(index) + reason);
    return false;
}

SendResult ReportReadFailure(IUserInterface& ui) {
    ui.Message(J("Ovraから現在の設定を読み出せなかったため、設定を書き込みませんでした。"));
    return SendResult::ReadFailed;
}

} // namespace

const WriteWords kTerminalWriteWords = {&kTerminalCheckWords, "Ovraへの設定の書き込みに失敗しました。"};

bool TellWriteOutcome(const SendOutcome& outcome, IUserInterface& ui, const WriteWords& words) {
    switch (outcome.result) {
    case SendResult::Sent: return true;
    case SendResult::Inconsistent: ui.Message(InconsistentReadText()); break;
    case SendResult::Unverified:
        ui.Message(outcome.stopped ? StoppedAfterWriteText(outcome.backupPath, *words.check)
                                   : FailedCheckText(outcome.check, outcome.backupPath, *words.check));
        break;
    case SendResult::WriteFailed:
        if (words.writeFailed) ui.Message(J(words.writeFailed));
        break;
    case SendResult::ReadFailed:
    case SendResult::Unsendable:
    case SendResult::BackupFailed: break; // told why nothing was written
    }
    return false;
}

std::string StoppedAfterWriteText(const std::string& backupPath, const CheckWords& words) {
    return J("設定はすべてOvraへ送り、Ovraが受け取りましたが、中止したため、"
             "Ovraの再起動と書き込んだ設定は確かめていません。\r\n") +
           words.backupNote(platform::Utf8ToCp932(backupPath));
}

std::string UnsendableReason(const std::string& value) {
    switch (CZelCom::CheckBulkValue(value)) {
    case CZelCom::BulkValueFault::None: break;
    case CZelCom::BulkValueFault::LineEnd: return J("の値に改行などの使用できない文字が含まれています。");
    case CZelCom::BulkValueFault::TooLong:
        return J("の値が長すぎます（") + std::to_string(value.size()) + J("バイト）。\r\n") +
               std::to_string(CZelCom::kMaxBulkValue) + J("バイト以内にしてください。");
    }
    return {};
}

SendOutcome SendTableToDevice(CZelCom& com, IUserInterface& ui, const Table& values, const StepReport& onStep) {
    // The caller's values first, so that a bad one costs no device traffic.
    for (int k = 0; k < kItemCount; ++k)
        if (IsNamedItem(k) && !CheckSendable(ui, k, values[k])) return {SendResult::Unsendable};

    // Unnamed slots are only ever sent back as read: before the first read
    // of this run the device copy holds empty strings there, and sending
    // them would blank the serial number and the device's own slots. A read
    // damaged on the line would write the damage back for good, so, checking,
    // the table is read afresh until two reads agree.
    if (onStep) onStep(WriteStep::Reading);
    if (com.m_bVerifyWrites) {
        switch (ReadAgreedTable(com)) {
        case AgreedRead::Agreed: break;
        case AgreedRead::Failed: return {ReportReadFailure(ui)};
        case AgreedRead::Inconsistent: return {SendResult::Inconsistent};
        }
    } else if (!com.m_bValuesRead && !com.ReadAllSettings()) {
        return {ReportReadFailure(ui)};
    }

    Table table;
    for (int k = 0; k < kItemCount; ++k) table[k] = IsNamedItem(k) ? values[k] : com.m_values[k];
    const int changed = static_cast<int>(ChangedItems(com.m_values, values).size());
    SendOutcome outcome = WriteWholeTable(com, ui, table, onStep);
    outcome.changed = changed;
    return outcome;
}

SendOutcome WriteWholeTable(CZelCom& com, IUserInterface& ui, const Table& table, const StepReport& onStep) {
    auto reach = [&onStep](WriteStep step) {
        if (onStep) onStep(step);
    };
    for (int k = 0; k < kItemCount; ++k)
        if (!CheckSendable(ui, k, table[k])) return {SendResult::Unsendable};

    SendOutcome outcome;
    if (!WriteBackup(com.m_values, com.Clock().LocalTime(), ui, &outcome.backupPath))
        return {SendResult::BackupFailed};
    ui.ShowStatus(J("設定のバックアップを保存しました：") + platform::Utf8ToCp932(outcome.backupPath), false);

    reach(WriteStep::Writing);
    for (int k = 0; k < kItemCount; ++k) com.m_values[k] = table[k];
    if (!com.WriteAllSettings()) {
        com.m_bValuesRead = false;
        outcome.result = SendResult::WriteFailed;
        return outcome;
    }
    ui.ShowStatus(J("設定を転送しました。"), false);
    // The device restarts with the new table and listens again once it has
    // said it is idle.
    reach(WriteStep::Restarting);
    com.WaitForLine(J("RING 待機中・・・"), kRestartUnits, true);
    if (com.StopRequested()) {
        // The device has the whole table: the stop only cut short the wait
        // for its restart and the read back.
        outcome.result = SendResult::Unverified;
        outcome.stopped = true;
        return outcome;
    }
    ui.ShowStatus(J("Ovraの再起動が完了しました。"), false);
    outcome.result = SendResult::Sent;
    if (!com.m_bVerifyWrites) return outcome;

    reach(WriteStep::Checking);
    outcome.check = CheckWrittenTable(com, table);
    if (!outcome.check.Passed()) outcome.result = SendResult::Unverified;
    return outcome;
}

} // namespace settings
