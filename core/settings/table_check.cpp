/*
 * Reads the device's settings table until reads agree, checks a written table against what was
 * sent, and builds the CP932 messages that report those checks. ReadTableUntilAgreed runs
 * ReadUntilAgreed over single ReadAllSettings calls, then leaves the device copy holding the
 * agreed table or marks it unread. CheckWrittenTable uses the same loop with the sent table as the
 * expected answer and lists every slot that differs. FailedCheckText turns that result, worded
 * through a CheckWords set, into the report.
 */
#include "core/settings/table_check.h"

#include <cstdio>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"
#include "core/settings/item_table.h"

namespace settings {
namespace {

bool ReadTable(CZelCom& com, Table& table) {
    // A failed read leaves `table` as it was; on success the answer is the whole device copy.
    if (!com.ReadAllSettings()) return false;
    table = com.m_values;
    return true;
}

// After the reads the device copy holds the agreed table, or is marked unread.
AgreedRead ReadTableUntilAgreed(CZelCom& com, Table& table, const Table* expected) {
    const AgreedRead read = ReadUntilAgreed(
        [&com](Table& answer) { return ReadTable(com, answer); }, table, expected);
    // Any outcome but Agreed clears m_bValuesRead, so an unchecked write later reads the table
    // again instead of trusting this copy.
    com.m_bValuesRead = read == AgreedRead::Agreed;
    if (com.m_bValuesRead) com.m_values = table;
    return read;
}

} // namespace

AgreedRead ReadAgreedTable(CZelCom& com) {
    Table table;
    return ReadTableUntilAgreed(com, table, nullptr);
}

AgreedRead ReadCheckedTable(CZelCom& com) {
    // Without checking, one ReadAllSettings decides, so this path never gives Inconsistent.
    if (com.m_bVerifyWrites) return ReadAgreedTable(com);
    return com.ReadAllSettings() ? AgreedRead::Agreed : AgreedRead::Failed;
}

namespace {

// "[15] その他の設定/着信ベル回数: " with the two values, passwords as "*".
std::string SlotLine(const SlotMismatch& mismatch, const std::string& before, const std::string& between) {
    char tag[8];
    // %02d pads the slot to two digits: slot 5 gives "[05]".
    std::snprintf(tag, sizeof tag, "[%02d]", mismatch.index);
    std::string line = tag;
    // A slot the PC does not name keeps the bare tag, with no section or key.
    if (IsNamedItem(mismatch.index)) {
        const ItemName& n = ItemNameOf(mismatch.index);
        line += " " + n.section + "/" + n.key;
    }
    // A password slot shows "*" for both values, so the report never prints it.
    const bool hide = IsPasswordItem(mismatch.index);
    return line + ": " + before + (hide ? "*" : mismatch.sent) + between + (hide ? "*" : mismatch.held);
}

} // namespace

std::string MismatchLine(const SlotMismatch& mismatch) { return SlotLine(mismatch, "sent ", ", device holds "); }

std::string MismatchLineJapanese(const SlotMismatch& mismatch) {
    return SlotLine(mismatch, J("送った値 "), J("／Ovraの値 "));
}

namespace {

// Only ovractl shows these words.
std::string TerminalBackupNote(const std::string& backupPath) {
    return J("書き込む前の設定はバックアップ ") + backupPath + J(" に保存されています（ovractl settings restore で戻せます）。");
}

} // namespace

const CheckWords kTerminalCheckWords = {MismatchLine, TerminalBackupNote};

TableCheck CheckWrittenTable(CZelCom& com, const Table& sent) {
    Table held;
    TableCheck check;
    check.read = ReadTableUntilAgreed(com, held, &sent);
    // A failed or inconsistent read back returns with `mismatches` empty; `read` alone tells what
    // went wrong.
    if (check.read != AgreedRead::Agreed) return check;
    for (int k = 0; k < kItemCount; ++k)
        if (held[k] != sent[k]) check.mismatches.push_back({k, sent[k], held[k]});
    return check;
}

std::string InconsistentReadText() {
    return J("Ovraから読み出した設定が読み出すたびに異なったため、設定を書き込みませんでした。\r\n"
             "Ovraとの接続を確認して、もう一度やり直してください。");
}

std::string InconsistentTableText() {
    return J("Ovraから読み出した設定が読み出すたびに異なったため、使いませんでした。\r\n"
             "Ovraとの接続を確認して、もう一度やり直してください。");
}

std::string UnreadTableText(AgreedRead read) {
    // Every outcome other than Inconsistent, Agreed included, gives the could-not-read text.
    return read == AgreedRead::Inconsistent ? InconsistentTableText() : J("Ovraから設定を読み出せませんでした。");
}

std::string FailedCheckText(const TableCheck& check, const std::string& backupPath, const CheckWords& words) {
    std::string text;
    switch (check.read) {
    case AgreedRead::Agreed:
        text = J("Ovraに書き込んだ設定を読み返したところ、次の項目が送った値と異なっています。");
        // Each differing slot goes on its own CRLF-separated line, worded by the front's slotLine.
        for (const SlotMismatch& m : check.mismatches) text += "\r\n" + words.slotLine(m);
        break;
    case AgreedRead::Failed:
        text = J("Ovraに書き込んだ設定を読み返せなかったため、正しく書き込まれたか確かめられませんでした。");
        break;
    case AgreedRead::Inconsistent:
        text = J("Ovraに書き込んだ設定を読み返しましたが、読み出すたびに異なったため、"
                 "正しく書き込まれたか確かめられませんでした。");
        break;
    }
    // The backup note follows whatever the read found, whenever a path is given. The path is
    // converted from UTF-8 to CP932 to match the rest of the text.
    if (!backupPath.empty()) text += "\r\n" + words.backupNote(platform::Utf8ToCp932(backupPath));
    return text;
}

} // namespace settings
