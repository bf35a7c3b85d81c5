/*
 * Holds one table of radio-button groups per dialog, built on first use, and looks up the group of
 * a button.
 */
#include "desktop/radio_groups.h"

#include <algorithm>

#include "desktop/resource.h"

const std::vector<RadioGroup>& RadioGroups() {
    static const std::vector<RadioGroup> groups = {
        {IDD_LINE_SETUP1, {IDC_FAX_KIND_NUMBER, IDC_FAX_KIND_FREE}},
        {IDD_LINE_SETUP2, {IDC_RING1, IDC_RING2, IDC_RING5}},
        {IDD_LINE_SETUP2, {IDC_SPEAKER_ON, IDC_SPEAKER_OFF}},
        {IDD_SMTP_SETUP, {IDC_PORT_587}},
        {IDD_SMTP_SETUP, {IDC_PORT_25}},
    };
    return groups;
}

std::vector<int> RadioGroupOf(int dialog, int id) {
    for (const RadioGroup& group : RadioGroups())
        if (group.dialog == dialog && std::count(group.buttons.begin(), group.buttons.end(), id)) return group.buttons;
    return {};
}
