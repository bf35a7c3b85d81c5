#pragma once
#include <string>
#include <vector>

#include "core/device/item_index.h"

namespace settings {

// One named item that a bulk write would change.
struct ItemChange {
    int index;
    std::string before; // CP932
    std::string after;  // CP932
};

// The named items whose value differs (byte for byte) between the device's
// table and the values a write would send, in slot order. Unnamed slots
// never differ: a write sends them back as the device has them.
std::vector<ItemChange> ChangedItems(const Table& device, const Table& next);

// "[NN] section/key: before → after" (CP932); a password shows as "*".
std::string ChangeLine(const ItemChange& change);

} // namespace settings
