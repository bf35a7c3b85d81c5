// The dialog templates group their radio buttons as desktop/radio_groups.h
// says: Windows reads a group from the templates, from a control with
// WS_GROUP up to the next one, and clears the others of a group on a click.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <vector>

#include "desktop/radio_groups.h"
#include "tests/support/fixtures/window_texts_table.h"
#include "tests/win32/dialog_template.h"

namespace {

bool IsRadio(const TemplateControl& c) {
    const DWORD type = c.style & BS_TYPEMASK;
    return lstrcmpiW(c.className.c_str(), L"Button") == 0 && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

TEST(RadioGroups, TemplatesGroupTheRadioButtonsAsTheTableSays) {
    std::set<int> dialogs;
    for (const auto& window : WindowTextsTable()) dialogs.insert(window.dialog);
    for (const RadioGroup& group : RadioGroups()) dialogs.insert(group.dialog);
    for (int dialog : dialogs) {
        SCOPED_TRACE(dialog);
        const auto t = LoadDialogTemplate(dialog);
        ASSERT_TRUE(t.has_value());
        std::vector<std::vector<int>> groups;
        bool groupStarts = true;
        for (const TemplateControl& c : t->controls) {
            if (c.style & WS_GROUP) groupStarts = true;
            if (!IsRadio(c)) continue;
            EXPECT_EQ(c.style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTORADIOBUTTON)) << c.id << " checks itself";
            if (groupStarts) groups.emplace_back();
            groups.back().push_back(c.id);
            groupStarts = false;
        }
        std::vector<std::vector<int>> expected;
        for (const RadioGroup& group : RadioGroups())
            if (group.dialog == dialog) expected.push_back(group.buttons);
        EXPECT_EQ(groups, expected);
    }
}

} // namespace
