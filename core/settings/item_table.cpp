#include "core/settings/item_table.h"

#include <array>

#include "core/device/zel_com.h"
#include "core/platform/codepage.h"

namespace settings {
namespace {

struct Row {
    int index;
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Written in UTF-8 here; the program uses them as CP932 bytes.
const Row kRows[] = {
    {0, "接続設定", "アクセスポイント電話番号", ""},
    {1, "接続設定", "接続アカウント名", ""},
    {2, "接続設定", "接続パスワード", ""},
    {3, "メール設定", "送信元メールアドレス", ""},
    {4, "メール設定", "送信先メールアドレス1", ""},
    {5, "メール設定", "添付ファイル名", ""},
    {6, "お知らせメール設定", "定期報告メールON/OFF", "0"},
    {7, "お知らせメール設定", "定期報告先メールアドレス", ""},
    {9, "お知らせ電話設定", "お知らせ電話ON/OFF", "0"},
    {10, "お知らせ電話設定", "お知らせ電話番号", ""},
    {11, "障害通知電話設定", "障害通知電話ON/OFF", "0"},
    {12, "障害通知電話設定", "お知らせと障害電話番号同一", "0"},
    {13, "障害通知電話設定", "障害通知電話番号", ""},
    {14, "その他の設定", "モニタスピーカーON/OFF", "0"},
    {15, "その他の設定", "着信ベル回数", "1"},
    {16, "その他の設定", "回線種別", "0"},
    {18, "接続設定", "DNS1", ""},
    {19, "接続設定", "DNS2", ""},
    {20, "接続設定", "SMTP", ""},
    {21, "接続設定", "SMTP認証有り", "0"},
    {22, "接続設定", "SMTP認証ID", ""},
    {23, "接続設定", "SMTP認証Pass", ""},
    {24, "メール設定", "送信元名前", ""},
    {25, "FAXメール転送設定", "FAXメール転送ON/OFF", "0"},
    {27, "お知らせメール設定", "お知らせ時刻(時)", "0"},
    {28, "お知らせメール設定", "お知らせ時刻(分)", "0"},
    {29, "メール設定", "送信先メールアドレス2", ""},
    {30, "接続設定", "SMTPポート番号", ""},
    {31, "接続設定", "POPサーバー", ""},
    {32, "接続設定", "POPポート番号", ""},
    {33, "接続設定", "POP認証ID", ""},
    {34, "接続設定", "POP認証Pass", ""},
    {36, "その他の設定", "FAX-ID", ""},
    {37, "接続設定", "プロバイダ名", ""},
    {39, "お知らせメール設定", "月曜指定", "0"},
    {40, "お知らせメール設定", "火曜指定", "0"},
    {41, "お知らせメール設定", "水曜指定", "0"},
    {42, "お知らせメール設定", "木曜指定", "0"},
    {43, "お知らせメール設定", "金曜指定", "0"},
    {44, "お知らせメール設定", "土曜指定", "0"},
    {45, "お知らせメール設定", "日曜指定", "0"},
    {46, "メール設定", "送信先メールアドレス1サブ", ""},
    {48, "その他の設定", "FAX-ID種別", "0"},
    {49, "その他の設定", "FAX-IDフリー", ""},
};

const std::array<ItemName, kItemCount>& Table() {
    static const std::array<ItemName, kItemCount> table = [] {
        std::array<ItemName, kItemCount> t{};
        for (const Row& r : kRows) t[r.index] = {J(r.section), J(r.key), r.defaultValue};
        return t;
    }();
    return table;
}

} // namespace

const ItemName& ItemNameOf(int index) { return Table().at(static_cast<std::size_t>(index)); }

bool IsNamedItem(int index) {
    const ItemName& n = ItemNameOf(index);
    return !n.section.empty() && !n.key.empty();
}

bool IsPasswordItem(int index) { return CZelCom::IsPasswordItem(index); }

} // namespace settings
