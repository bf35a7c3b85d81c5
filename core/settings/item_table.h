#pragma once
#include <string>

#include "core/device/item_index.h"

namespace settings {

// One slot of the device's settings table as the PC names it. Section, key
// and default are CP932; section and key are empty for the 20 slots the PC
// does not name (8, 17, 26, 35, 38, 47, 50..63).
struct ItemName {
    std::string section;
    std::string key;
    std::string defaultValue;
};

// The name of slot `index` (0..63).
const ItemName& ItemNameOf(int index);
// True when the slot has a section and a key.
bool IsNamedItem(int index);

// The three password slots (dial-up 2, SMTP 23, POP 34), whose values are
// never shown: the rule of the slots' index, which the device link's
// progress texts follow too.
using ::IsPasswordItem;

} // namespace settings
