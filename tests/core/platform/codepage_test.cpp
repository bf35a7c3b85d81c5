#include <gtest/gtest.h>

#include "core/platform/codepage.h"

#include <map>

#include "core/platform/codepage_one_way.h"

namespace {

// A text and its CP932 bytes.
struct Texts {
    const char* utf8;
    const char* cp932;
};

TEST(Codepage, RoundTripsRealTexts) {
    const Texts cases[] = {
        {"C:\\ovra\\~backup", "C:\\ovra\\~backup"}, // not yen sign and overline
        {"～", "\x81\x60"},
        {"ｱ①", "\xB1\x87\x40"},
        {"RING 待機中・・・", "RING \x91\xD2\x8B\x40\x92\x86\x81\x45\x81\x45\x81\x45"},
    };
    for (const Texts& c : cases) {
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

// The one rule of well-formed UTF-8, which the conversions, the terminal
// and the JSON documents all follow, the same on both systems.
TEST(Codepage, Utf8CharactersAreWellFormedOnes) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t length; // of the character at 0; 0: none starts there
    };
    const Case cases[] = {
        {"ASCII", "A", 1},
        {"a zero byte", std::string("\0", 1), 1},
        {"two bytes", "\xC3\xA9", 2},
        {"three bytes", "\xE3\x81\x82", 3},
        {"four bytes", "\xF0\x9F\x98\x80", 4},
        {"U+FFFE, a noncharacter but well formed", "\xEF\xBF\xBE", 3},
        {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF", 4},
        {"a stray trail byte", "\x80", 0},
        {"an overlong slash", "\xC0\xAF", 0},
        {"an overlong three-byte form", "\xE0\x80\xAF", 0},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", 0},
        {"a surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"a five-byte form", "\xF8\x88\x80\x80\x80", 0},
        {"cut off by the end", "\xE3\x81", 0},
        {"a lead byte before ASCII", "\xE3\x41\x42", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Utf8CharacterLength(c.text, 0), c.length);
        EXPECT_EQ(platform::IsValidUtf8(c.text), c.length == c.text.size());
        EXPECT_EQ(platform::IsValidUtf8("ok " + c.text + " ok"), c.length == c.text.size());
    }
    EXPECT_TRUE(platform::IsValidUtf8(""));
}

TEST(Codepage, LeadAndTrailBytesOfCp932) {
    struct Case {
        unsigned char byte;
        bool lead;
        bool trail;
    };
    const Case cases[] = {
        {0x3F, false, false}, {0x40, false, true}, {0x5C, false, true},  {0x7E, false, true},  {0x7F, false, false},
        {0x80, false, true},  {0x81, true, true},  {0x9F, true, true},   {0xA0, false, true},  {0xDF, false, true},
        {0xE0, true, true},   {0xFC, true, true},  {0xFD, false, false}, {0xFF, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsCp932LeadByte(c.byte), c.lead) << int(c.byte);
        EXPECT_EQ(platform::IsCp932TrailByte(c.byte), c.trail) << int(c.byte);
    }
}

// The walk both systems share, over a system that knows a few characters
// and gives one of them as a look-alike.
TEST(Codepage, TheWalkTakesOnlyWhatReadsBackAsTheSameCharacter) {
    struct FewCharacters : platform::detail::Cp932Characters {
        std::map<std::string, std::string> there{{"\xE3\x81\x82", "\x82\xA0"}, // あ
                                                 {"\xC2\xA5", "\x5C"}};        // ¥ as a backslash
        std::map<std::string, std::string> back{{"\x82\xA0", "\xE3\x81\x82"}, {"\x5C", "\x5C"}};
        bool ToCp932(const char* utf8, std::size_t size, std::string& cp932) override {
            const auto found = there.find(std::string(utf8, size));
            if (found == there.end()) return false;
            cp932 = found->second;
            return true;
        }
        bool ToUtf8(const std::string& cp932, std::string& utf8) override {
            const auto found = back.find(cp932);
            if (found == back.end()) return false;
            utf8 = found->second;
            return true;
        }
    } system;
    const Texts cases[] = {
        {"A\xE3\x81\x82"
         "B",
         "A\x82\xA0"
         "B"},                        // ASCII as it is, the character the system has
        {"\xC2\xA5", "??"},           // a look-alike: one '?' per byte
        {"\xE2\x82\xAC", "???"},      // none at all
        {"\xE3\x80\x9C", "\x81\x60"}, // a one-way character: the table, not the system
        {"\xE3\x81", "??"},           // not UTF-8: one '?' per stray byte
    };
    for (const Texts& c : cases) EXPECT_EQ(platform::detail::WalkUtf8ToCp932(c.utf8, system), c.cp932) << c.utf8;
}

} // namespace
