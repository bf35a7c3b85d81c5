// The file types of a file dialog, read from the filter string the
// procedures give it; both desktop fronts build their dialogs' lists from it.
#include <gtest/gtest.h>

#include "core/device/file_filter.h"
#include "core/platform/codepage.h"

// Found by argument-dependent lookup, as FileFilter is a global type.
static bool operator==(const FileFilter& a, const FileFilter& b) {
    return a.name == b.name && a.patterns == b.patterns;
}
static void PrintTo(const FileFilter& f, std::ostream* out) {
    *out << f.name << " {";
    for (const std::string& p : f.patterns) *out << " " << p;
    *out << " }";
}

namespace {

TEST(FileFilter, EntriesAreThePairsUpToTheEmptyName) {
    using Filters = std::vector<FileFilter>;
    const struct {
        const char* filter; // UTF-8 here, CP932 to the parser
        Filters expected;
    } cases[] = {
        {"Ovraファーム(*.mot)|*.mot|全てのファイル(*.*)|*.*||",
         {{"Ovraファーム(*.mot)", {"*.mot"}}, {"全てのファイル(*.*)", {"*.*"}}}},
        {"設定ファイル| *.ini ;*.txt;;|", {{"設定ファイル", {"*.ini", "*.txt"}}}},
        {" TIFF (*.tif) |*.tif|", {{"TIFF (*.tif)", {"*.tif"}}}},
        {"ログ(*.bin)|*.bin||余分|*.x|", {{"ログ(*.bin)", {"*.bin"}}}},
        // An entry without patterns is left out, and the list goes on.
        {"空|; |テキスト|*.txt||", {{"テキスト", {"*.txt"}}}},
        {"テキスト|*.txt|名前だけ", {{"テキスト", {"*.txt"}}}},
        {"名前だけ", {}},
        {"", {}},
        // "ポ" ends with the byte of '|' in CP932: it stays one character.
        {"レポート(*.txt)|*.txt|ポ|*.ポ||", {{"レポート(*.txt)", {"*.txt"}}, {"ポ", {"*.ポ"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ParseFileFilter(J(c.filter)), c.expected);
    }
}

} // namespace
