#pragma once
#include <cstdio>
#include <string>

// "[07]": an item index as it goes on the wire.
inline std::string Tag(int k) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "[%02d]", k);
    return tag;
}
