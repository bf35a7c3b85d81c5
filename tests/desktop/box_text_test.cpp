// A box's long lines break after a comma or a full stop, never leaving a
// few characters ("した。") on a line of their own.
#include <gtest/gtest.h>

#include "desktop/box_text.h"

namespace {

// Each case gives an input and what BreakBoxText should turn it into. Breaks are inserted as CR LF
// after 、, 。 or, in the check-report case, ／.
TEST(BoxText, LongLinesBreakAfterACommaOrAFullStop) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"short lines stay", "時刻校正をしました。", "時刻校正をしました。"},
        {"a long sentence in three",
         "Ovraに書き込んだ設定を読み返しましたが、読み出すたびに異なったため、正しく書き込まれたか確かめられませんでした。",
         "Ovraに書き込んだ設定を読み返しましたが、\r\n読み出すたびに異なったため、\r\n"
         "正しく書き込まれたか確かめられませんでした。"},
        {"each line on its own, CR LF kept",
         "時刻を設定しましたが、Ovraの時刻がPCの時刻と3600秒ずれています。\r\n時計の内容は 2031/03/07 08:05:03 です。",
         "時刻を設定しましたが、\r\nOvraの時刻がPCの時刻と3600秒ずれています。\r\n時計の内容は 2031/03/07 08:05:03 です。"},
        {"two sentences on one line", "時刻校正をしました。Ovraの時刻がPCの時刻と3600秒ずれています。",
         "時刻校正をしました。\r\nOvraの時刻がPCの時刻と3600秒ずれています。"},
        {"a slot of the check's report between its two values",
         "[15] その他の設定/着信ベル回数: 送った値 5／Ovraの値 2",
         "[15] その他の設定/着信ベル回数: 送った値 5／\r\nOvraの値 2"},
        {"a path has nowhere to break",
         "/home/user/.local/state/ZEL/backups/OV2024-001234/2026-12-13_18-52-19-with-a-long-name.txt",
         "/home/user/.local/state/ZEL/backups/OV2024-001234/2026-12-13_18-52-19-with-a-long-name.txt"},
    };
    // CR LF already in the text is kept, and each line is broken on its own. A path with no comma
    // or full stop stays on one line however long it is.
    for (const auto& c : cases) EXPECT_EQ(BreakBoxText(c.text), c.shown) << c.name;
}

} // namespace
