#include "core/settings/table_transfer.h"

#include <cstdio>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/settings_backup.h"

namespace settings {
namespace {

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

} // namespace

std::string UnsendableReason(const std::string& value) {
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return J("の値に改行などの使用できない文字が含まれています。");
    if (value.size() > CZelCom::kMaxBulkValue)
        return J("の値が長すぎます（") + std::to_string(value.size()) + J("バイト）。\r\n") +
               std::to_string(CZelCom::kMaxBulkValue) + J("バイト以内にしてください。");
    return {};
}

SendResult SendTableToDevice(CZelCom& com, IUserInterface& ui, const std::string (&values)[kItemCount]) {
    // The caller's values first, so that a bad one costs no device traffic.
    for (int k = 0; k < kItemCount; ++k)
        if (IsNamedItem(k) && !CheckSendable(ui, k, values[k])) return SendResult::Unsendable;

    // Unnamed slots are only ever sent back as read: before the first read
    // of this run the device copy holds empty strings there, and sending
    // them would blank the serial number and the device's own slots.
    if (!com.m_bValuesRead && !com.ReadAllSettings()) {
        ui.Message(J("Ovraから現在の設定を読み出せなかったため、設定を書き込みませんでした。"));
        return SendResult::ReadFailed;
    }

    std::string table[kItemCount];
    for (int k = 0; k < kItemCount; ++k) table[k] = IsNamedItem(k) ? values[k] : com.m_values[k];
    return WriteWholeTable(com, ui, table);
}

SendResult WriteWholeTable(CZelCom& com, IUserInterface& ui, const std::string (&table)[64]) {
    for (int k = 0; k < kItemCount; ++k)
        if (!CheckSendable(ui, k, table[k])) return SendResult::Unsendable;

    std::string backup;
    if (!WriteBackup(com.m_values, com.Clock().LocalTime(), ui, &backup)) return SendResult::BackupFailed;
    ui.ShowStatus(J("設定のバックアップを保存しました：") + platform::Utf8ToCp932(backup), false);

    for (int k = 0; k < kItemCount; ++k) com.m_values[k] = table[k];
    if (com.WriteAllSettings()) return SendResult::Sent;
    com.m_bValuesRead = false;
    return SendResult::WriteFailed;
}

} // namespace settings
