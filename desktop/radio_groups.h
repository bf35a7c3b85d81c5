#pragma once
#include <vector>

// The radio buttons of the program's windows, group by group, held once for
// every front: a click checks the button and clears the others of its group.
// A group of one button clears nothing (the port buttons of the mail page
// are each a group of their own, so that Tab stops at both; the page clears
// the other one). Windows reads the groups from the dialog templates
// (WS_GROUP on the first button of each, a test holds them to this table);
// the Qt front builds its button groups from it. A new window adds a row for
// each of its groups.
struct RadioGroup {
    int dialog;
    std::vector<int> buttons; // in the order the window shows them
};

const std::vector<RadioGroup>& RadioGroups();

// The group that radio button `id` of window `dialog` belongs to; empty when
// it is none.
std::vector<int> RadioGroupOf(int dialog, int id);
