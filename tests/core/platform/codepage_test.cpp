#include <gtest/gtest.h>

#include "core/platform/codepage.h"

namespace {

TEST(Codepage, RoundTripsRealTexts) {
    struct Case {
        const char* utf8;
        const char* cp932;
    };
    const Case cases[] = {
        {"C:\\ovra\\~backup", "C:\\ovra\\~backup"}, // not yen sign and overline
        {"～", "\x81\x60"},
        {"ｱ①", "\xB1\x87\x40"},
        {"RING 待機中・・・", "RING \x91\xD2\x8B\x40\x92\x86\x81\x45\x81\x45\x81\x45"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_TRUE(platform::IsValidCp932(c.cp932)) << c.utf8;
    }
    // The wave dash that Linux input methods type is the same character.
    EXPECT_EQ(J("〜"), "\x81\x60");
}

TEST(Codepage, BytesThatDoNotConvertBecomeQuestionMarks) {
    struct Case {
        const char* cp932;
        const char* utf8;
    };
    const Case cases[] = {
        {"A\xFF"
         "B",
         "A?B"},
        {"\x81\x20x", "? x"}, // a lead byte without its trail keeps what follows
        {"ok\x82", "ok?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8);
        EXPECT_FALSE(platform::IsValidCp932(c.cp932));
    }
}

} // namespace
