/*
 * Lists the named items that a bulk write would change, in slot order, and words each one as a
 * CP932 report line. ChangeLine hides password values behind "*".
 */
#include "core/settings/table_diff.h"

#include <cstdio>

#include "core/platform/codepage.h"
#include "core/settings/item_table.h"

namespace settings {

std::vector<ItemChange> ChangedItems(const Table& device, const Table& next) {
    std::vector<ItemChange> changes;
    for (int k = 0; k < kItemCount; ++k)
        if (IsNamedItem(k) && device[k] != next[k]) changes.push_back({k, device[k], next[k]});
    return changes;
}

std::string ChangeLine(const ItemChange& change) {
    char tag[8];
    // The tag carries its trailing space: slot 7 gives "[07] ".
    std::snprintf(tag, sizeof tag, "[%02d] ", change.index);
    const ItemName& n = ItemNameOf(change.index);
    const bool hide = IsPasswordItem(change.index);
    return tag + n.section + "/" + n.key + ": " + (hide ? "*" : change.before) + J(" → ") + (hide ? "*" : change.after);
}

} // namespace settings
