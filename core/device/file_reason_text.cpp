/*
 * Turns a platform::FileReason into one Japanese sentence built with J(), chosen by the reason's
 * kind. The too-large and too-long kinds put the reason's byte limit into the sentence, and the
 * Other kind gets a generic system-error sentence carrying the reason's error code.
 */
#include "core/device/file_reason_text.h"

#include "core/platform/codepage.h"

std::string FileReasonText(const platform::FileReason& reason) {
    using Kind = platform::FileReason::Kind;
    // None gives an empty text. Other breaks out of the switch, as does any value outside the
    // listed kinds, so both reach the last line with reason.code.
    switch (reason.kind) {
    case Kind::None: return {};
    case Kind::Missing: return J("ファイルまたはフォルダーが見つかりません。");
    case Kind::Folder: return J("ファイルではなくフォルダーです。");
    case Kind::NotFile: return J("通常のファイルではありません。");
    case Kind::TooLarge: return J("ファイルが大きすぎます（") + std::to_string(reason.limit) + J("バイトまで）。");
    case Kind::LineTooLong: return J("長すぎる行があります（1行") + std::to_string(reason.limit) + J("バイトまで）。");
    case Kind::OthersLink: return J("他のユーザーのシンボリックリンクです。");
    case Kind::OthersFile: return J("他のユーザーのファイルを指すシンボリックリンクです。");
    case Kind::DanglingLink: return J("シンボリックリンクの先にファイルがありません。");
    case Kind::ChangedLink: return J("読み取る間にシンボリックリンクが変わりました。");
    case Kind::TooManyLinks: return J("シンボリックリンクが多重になりすぎています。");
    case Kind::Exists: return J("同じ名前のファイルがすでにあります。");
    case Kind::NameTooLong: return J("ファイル名が長すぎます。");
    case Kind::Denied: return J("アクセスが拒否されました。");
    case Kind::DiskFull: return J("ディスクの空き容量が足りません。");
    case Kind::ReadOnly: return J("読み取り専用のため書き込めません。");
    case Kind::InUse: return J("他のプログラムが使用中です。");
    case Kind::Other: break;
    }
    return J("システムのエラーです（エラー番号 ") + std::to_string(reason.code) + J("）。");
}
