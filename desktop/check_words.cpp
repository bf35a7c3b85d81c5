#include "desktop/check_words.h"

#include "core/platform/codepage.h"

namespace {

// The path on a line of its own: a box breaks it anywhere, and the words
// around it would end up in pieces.
std::string DesktopBackupNote(const std::string& backupPath) {
    return J("書き込む前の設定は、次のバックアップに保存されています。\r\n") + backupPath +
           J("\r\n設定(O)メニューの「以前の設定に戻す...」で、この設定に戻せます。");
}

} // namespace

const settings::CheckWords kDesktopCheckWords = {settings::MismatchLineJapanese, DesktopBackupNote};

const settings::WriteWords kDesktopApplyWords = {
    &kDesktopCheckWords,
    "設定内容をＯｖｒａに適用できませんでした。\r\n"
    "Ｏｖｒａとの接続を確認し、メニュー「設定」の「設定内容の一覧表示と適用」から、"
    "もう一度「設定適用」を押してください。"};

const settings::WriteWords kDesktopRestoreWords = {
    &kDesktopCheckWords,
    "Ovraへの設定の書き込みに失敗しました。\r\nOvraとの接続を確認して、\r\nもう一度やり直してください。"};
