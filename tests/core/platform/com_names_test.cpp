// COM names as the user gives them.
#include <string>

#include <gtest/gtest.h>

#include "core/platform/com_names.h"

using platform::ComNumber;

namespace {

// Only "COM" in any letter case, followed by a number from 1 to 99 with no leading zero and
// nothing after it, gives a number; every other name gives 0, so "COM03" and "COM3:" both give 0.
TEST(ComNumber, AcceptsOnlyComNamesOf1To99) {
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"COM1", 1},  {"COM7", 7},   {"COM99", 99}, {"com3", 3},  {"Com12", 12},
        {"COM0", 0},  {"COM100", 0}, {"COM", 0},    {"COM03", 0}, {"COM 3", 0},
        {"COM3:", 0}, {"COM-1", 0},  {"LPT1", 0},   {"", 0},      {"/dev/ttyACM0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ComNumber(c.name), c.number) << c.name;
}

} // namespace
