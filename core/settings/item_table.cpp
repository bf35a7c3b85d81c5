/*
 * Builds the names and defaults the PC gives the device's settings slots, once, from a list of
 * rows written in UTF-8 and passed through J. Table() fills a function-local static array on its
 * first call, and every later call returns that same array. Slots no row lists keep empty texts,
 * which IsNamedItem reads as unnamed. ItemNameOf and IsNamedItem are the only ways out of this
 * file, and both index the table by slot.
 */
#include "core/settings/item_table.h"

#include <array>

#include "core/platform/codepage.h"

namespace settings {
namespace {

// One named slot as it is written in source: `index` is the slot it fills, and the three texts are
// UTF-8.
struct Row {
    int index;
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Written in UTF-8 here; the program uses them as CP932 bytes.
const Row kRows[] = {
    {kItemAccessPointNumber, "接続設定", "アクセスポイント電話番号", ""},
    {kItemDialUpAccount, "接続設定", "接続アカウント名", ""},
    {kItemDialUpPassword, "接続設定", "接続パスワード", ""},
    {kItemSenderAddress, "メール設定", "送信元メールアドレス", ""},
    {kItemForwardAddress1, "メール設定", "送信先メールアドレス1", ""},
    {kItemAttachmentName, "メール設定", "添付ファイル名", ""},
    {kItemReportOn, "お知らせメール設定", "定期報告メールON/OFF", "0"},
    {kItemReportAddress, "お知らせメール設定", "定期報告先メールアドレス", ""},
    {kItemNoticeCallOn, "お知らせ電話設定", "お知らせ電話ON/OFF", "0"},
    {kItemNoticeCallNumber, "お知らせ電話設定", "お知らせ電話番号", ""},
    {kItemFailureCallOn, "障害通知電話設定", "障害通知電話ON/OFF", "0"},
    {kItemFailureCallSameNumber, "障害通知電話設定", "お知らせと障害電話番号同一", "0"},
    {kItemFailureCallNumber, "障害通知電話設定", "障害通知電話番号", ""},
    {kItemSpeaker, "その他の設定", "モニタスピーカーON/OFF", "0"},
    {kItemRingCount, "その他の設定", "着信ベル回数", "1"},
    {kItemLineKind, "その他の設定", "回線種別", "0"},
    {kItemDns1, "接続設定", "DNS1", ""},
    {kItemDns2, "接続設定", "DNS2", ""},
    {kItemSmtpServer, "接続設定", "SMTP", ""},
    {kItemSmtpAuth, "接続設定", "SMTP認証有り", "0"},
    {kItemSmtpAccount, "接続設定", "SMTP認証ID", ""},
    {kItemSmtpPassword, "接続設定", "SMTP認証Pass", ""},
    {kItemSenderName, "メール設定", "送信元名前", ""},
    {kItemForwardOn, "FAXメール転送設定", "FAXメール転送ON/OFF", "0"},
    {kItemReportHour, "お知らせメール設定", "お知らせ時刻(時)", "0"},
    {kItemReportMinute, "お知らせメール設定", "お知らせ時刻(分)", "0"},
    {kItemNotifyAddress, "メール設定", "送信先メールアドレス2", ""},
    {kItemSmtpPort, "接続設定", "SMTPポート番号", ""},
    {kItemPopServer, "接続設定", "POPサーバー", ""},
    {kItemPopPort, "接続設定", "POPポート番号", ""},
    {kItemPopAccount, "接続設定", "POP認証ID", ""},
    {kItemPopPassword, "接続設定", "POP認証Pass", ""},
    {kItemFaxId, "その他の設定", "FAX-ID", ""},
    {kItemProviderName, "接続設定", "プロバイダ名", ""},
    {kItemReportMonday, "お知らせメール設定", "月曜指定", "0"},
    {kItemReportTuesday, "お知らせメール設定", "火曜指定", "0"},
    {kItemReportWednesday, "お知らせメール設定", "水曜指定", "0"},
    {kItemReportThursday, "お知らせメール設定", "木曜指定", "0"},
    {kItemReportFriday, "お知らせメール設定", "金曜指定", "0"},
    {kItemReportSaturday, "お知らせメール設定", "土曜指定", "0"},
    {kItemReportSunday, "お知らせメール設定", "日曜指定", "0"},
    {kItemForwardAddress2, "メール設定", "送信先メールアドレス1サブ", ""},
    {kItemFaxIdKind, "その他の設定", "FAX-ID種別", "0"},
    {kItemFaxIdFree, "その他の設定", "FAX-IDフリー", ""},
};

// A function-local static is built on first use, so callers in other files never see an unfilled
// table, whatever their static initialisation order.
const std::array<ItemName, kItemCount>& Table() {
    static const std::array<ItemName, kItemCount> table = [] {
        std::array<ItemName, kItemCount> t{};
        // A slot no row names stays value-initialised, with all three strings empty. The default
        // is copied without conversion; every default above is empty or ASCII digits.
        for (const Row& r : kRows) t[r.index] = {J(r.section), J(r.key), r.defaultValue};
        return t;
    }();
    return table;
}

} // namespace

// at() throws std::out_of_range for an index outside the table. A negative index also throws,
// because the cast turns -1 into the largest size_t.
const ItemName& ItemNameOf(int index) { return Table().at(static_cast<std::size_t>(index)); }

// Every row above has both a section and a key, so this is true exactly for the slots some row
// lists.
bool IsNamedItem(int index) {
    const ItemName& n = ItemNameOf(index);
    return !n.section.empty() && !n.key.empty();
}

} // namespace settings
