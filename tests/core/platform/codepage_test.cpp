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

// What the device can store: the characters CP932 holds, those that input
// methods type for a CP932 character shown in another form (with the bytes
// that character has), and nothing that would reach the device as a
// look-alike or a '?'.
TEST(Codepage, StorableTextsAreThoseWithACp932Form) {
    struct Case {
        const char* utf8;
        const char* cp932; // what Utf8ToCp932 gives
        bool storable;
    };
    const Case cases[] = {
        {"", "", true},
        {"A12345 ?", "A12345 ?", true}, // a question mark of the text's own
        {"\\~", "\\~", true},
        {"ｱ①Ⅰ㈱", "\xB1\x87\x40\x87\x54\x87\x8A", true},
        {"～∥－￠￡￢", "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA", true},
        // Typed for the same characters, stored as their bytes.
        {"〜", "\x81\x60", true},
        {"‖", "\x81\x61", true},
        {"−", "\x81\x7C", true},
        {"¢", "\x81\x91", true},
        {"£", "\x81\x92", true},
        {"¬", "\x81\xCA", true},
        {"A〜B", "A\x81\x60" "B", true},
        // No CP932 form: each byte of the character becomes a '?'.
        {"€", "???", false},
        {"😀", "????", false},
        {"𠀋", "????", false},
        {"한", "???", false},
        {"é", "??", false},
        {"A☺B", "A???B", false},
        // Look-alikes CP932 would read back as other characters.
        {"¥", "??", false},
        {"‾", "???", false},
        {"—", "???", false}, // U+2014; CP932's dash is U+2015
        // Not UTF-8 at all.
        {"A\xFF", "A?", false},
        {"\xE3\x81", "??", false},
        {"\xE3\x41\x42", "?AB", false}, // a lead byte keeps what follows
        {"\xC0\xAF", "??", false},       // an overlong slash
        {"\xED\xA0\x80", "???", false}, // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(platform::IsStorableText(c.utf8), c.storable) << c.utf8;
    }
}

} // namespace
