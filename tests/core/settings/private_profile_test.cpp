/*
 * Checks the settings-file engine. PrivateProfileFile::Parse takes a file's bytes, GetString
 * answers a read, WriteString edits the held bytes and Bytes returns them, while the free
 * GetPrivateProfileString and WritePrivateProfileString do the same on a path. Reads run the
 * shared ProfileReadCases and hand-written layouts. A write must change only the line it touches
 * and keep the file's line ends, BOM, encoding and every other line. A read, or a refused write,
 * must leave Bytes as parsed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "core/platform/codepage.h"
#include "core/settings/private_profile.h"
#include "tests/core/settings/profile_read_cases.h"
#include "tests/support/helpers/files.h"

using settings::PrivateProfileFile;

namespace {

// Returns the literal unchanged, so the test bytes stay UTF-8 as written in the source and can be
// joined with + to a BOM given as a char array.
std::string U8(const char* s) { return s; }

TEST(PrivateProfileRead, FollowsTheOldPlatformRules) {
    for (const ProfileReadCase& c : ProfileReadCases()) {
        PrivateProfileFile file;
        file.Parse(c.file);
        EXPECT_EQ(file.GetString(J(c.section), J(c.key), c.defaultValue), c.expected) << c.name;
    }
}

TEST(PrivateProfileRead, CutNeverSplitsADoubleByteCharacter) {
    // 2100 double-byte characters make 4200 bytes, more than a read returns, so the value must be
    // cut.
    std::string kanji;
    for (int i = 0; i < 2100; ++i) kanji += J("漢");
    PrivateProfileFile file;
    file.Parse("[s]\r\nk=x" + kanji + "\r\n");
    const std::string v = file.GetString("s", "k", "");
    EXPECT_EQ(v, "x" + kanji.substr(0, 4094)); // 4095 bytes: "x" and 2047 characters
}

// One write and its result: the file's bytes before, the section, key and value written, and the
// whole file expected afterwards.
struct MergeCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

TEST(PrivateProfileWrite, ChangesOnlyWhatItWrites) {
    // A comment line, a section of its own and a value with trailing blanks, placed before several
    // cases; each write must leave these bytes exactly as they were.
    const std::string foreign = J("; 自分用のメモ\r\n[独自]\r\nメモ = そのまま  \r\n\r\n");
    // A replaced line keeps the key as spelled in the file, here smtp認証id, but loses the blanks
    // around '='. A new key goes after the last non-blank line of its section, before any blank
    // line. A new section goes after the last line, which first gets a line end if it lacked one.
    // The file's own line end, BOM and UTF-8 encoding are kept.
    const MergeCase cases[] = {
        {"replace keeps the rest", foreign + J("[接続設定]\r\nDNS1=1.1.1.1\r\nsmtp認証id = old\r\nSMTP=x\r\n"),
         "接続設定", "SMTP認証ID", J("新"), foreign + J("[接続設定]\r\nDNS1=1.1.1.1\r\nsmtp認証id=新\r\nSMTP=x\r\n")},
        {"replace first of duplicates", J("[s]\r\nk=1\r\n[s]\r\nk=2\r\n"), "s", "k", "9",
         J("[s]\r\nk=9\r\n[s]\r\nk=2\r\n")},
        {"new key after last key of its section", J("[s]\r\na=1\r\n; b follows\r\n\r\n[t]\r\nc=3\r\n"), "s", "k", "v",
         J("[s]\r\na=1\r\n; b follows\r\nk=v\r\n\r\n[t]\r\nc=3\r\n")},
        {"new key in empty section", J("[s]\r\n\r\n[t]\r\n"), "s", "k", "v", J("[s]\r\nk=v\r\n\r\n[t]\r\n")},
        {"new section at the end", foreign + J("[s]\r\na=1\r\n"), "その他の設定", "着信ベル回数", "3",
         foreign + J("[s]\r\na=1\r\n[その他の設定]\r\n着信ベル回数=3\r\n")},
        {"new section after a blank line", J("[s]\r\na=1\r\n\r\n"), "t", "k", "", J("[s]\r\na=1\r\n\r\n[t]\r\nk=\r\n")},
        {"last line without end", J("[s]\r\na=1"), "t", "k", "v", J("[s]\r\na=1\r\n[t]\r\nk=v\r\n")},
        {"new key after last line without end", J("[s]\r\na=1"), "s", "k", "v", J("[s]\r\na=1\r\nk=v\r\n")},
        {"empty file", "", "s", "k", "v", J("[s]\r\nk=v\r\n")},
        {"LF-only file keeps LF", J("[s]\na=1\n"), "s", "k", "v", J("[s]\na=1\nk=v\n")},
        {"UTF-8 file keeps BOM and encoding", "\xEF\xBB\xBF" + U8("[メール設定]\r\n送信元名前=山田\r\n"), "メール設定",
         "送信元名前", J("鈴木"), "\xEF\xBB\xBF" + U8("[メール設定]\r\n送信元名前=鈴木\r\n")},
        {"UTF-8 file without BOM gets UTF-8 lines", U8("[メモ]\nあ=い\n"), "接続設定", "SMTP", "x",
         U8("[メモ]\nあ=い\n[接続設定]\nSMTP=x\n")},
    };
    // Each case parses into a fresh PrivateProfileFile, so nothing written in one case is seen by
    // the next.
    for (const MergeCase& c : cases) {
        PrivateProfileFile file;
        file.Parse(c.before);
        ASSERT_TRUE(file.WriteString(J(c.section), J(c.key), c.value)) << c.name;
        EXPECT_EQ(file.Bytes(), c.after) << c.name;
    }
}

// One call on a file: a read gives `expected` as its result, a write
// succeeds and leaves `expected` as the file's bytes.
struct Call {
    enum Kind { Read, Write } kind;
    const char* section; // UTF-8, passed as CP932
    const char* key;
    std::string text; // the read's default or the written value (CP932)
};
// Defaults to "dflt", so most cases name only the section and key, and a miss shows as "dflt".
Call Read(const char* section, const char* key, std::string defaultValue = "dflt") {
    return {Call::Read, section, key, std::move(defaultValue)};
}
Call Write(const char* section, const char* key, std::string value) {
    return {Call::Write, section, key, std::move(value)};
}

struct CallCase {
    const char* name;
    std::string before;
    Call call;
    std::string expected;
};

TEST(PrivateProfileCalls, LayoutsWrittenByHandAnswerAsOnTheOldPlatform) {
    // 5000 bytes, longer than a value may be, to show that the default is cut at 4095 bytes like a
    // value.
    const std::string longDefault(5000, 'x');
    std::string kanji;
    for (int i = 0; i < 2100; ++i) kanji += J("漢");
    const CallCase cases[] = {
        // A new section follows the last line, with no blank line between.
        {"new section after the last section", J("[a]\r\nk1=v1\r\n"), Write("new", "k", "v"),
         J("[a]\r\nk1=v1\r\n[new]\r\nk=v\r\n")},
        {"new section after lines outside any section", J("k=1\r\n"), Write("s", "k", "v"), J("k=1\r\n[s]\r\nk=v\r\n")},
        {"new section after a last line without end", J("[a]\r\nk1=v1"), Write("new", "k", "v"),
         J("[a]\r\nk1=v1\r\n[new]\r\nk=v\r\n")},
        // Section lines: up to the last ']', blanks around the name dropped.
        {"blanks inside the brackets", J("[ spaced ]\r\nk=1\r\n"), Read("spaced", "k"), "1"},
        {"name up to the last ]", J("[x]y]\r\nk=1\r\n"), Read("x]y", "k"), "1"},
        {"indented with blanks inside", J("[t]\r\nk=0\r\n   [indented ]\r\nk=1\r\n"), Read("indented", "k"), "1"},
        {"blanks only: the empty name", J("[s]\r\nk=1\r\n[ ]\r\nk=2\r\n"), Read("", "k"), "2"},
        {"[ without ] keeps the section going", J("[s]\r\n[no end\r\n;k=1\r\n"), Read("s", ";k"), "1"},
        {"write into a spaced section", J("[ sp ]\r\nk=1\r\n"), Write("sp", "k", "2"), J("[ sp ]\r\nk=2\r\n")},
        // Names in the call are trimmed.
        {"read with blanks around the names", J("[s]\r\nkey1=v\r\n"), Read(" s ", " key1 "), "v"},
        {"write with blanks around the names", J("[s]\r\nkey1=v\r\n"), Write(" s ", "\tkey1 ", "w"),
         J("[s]\r\nkey1=w\r\n")},
        {"new lines get the trimmed names", "", Write(" new ", " k ", "v"), J("[new]\r\nk=v\r\n")},
        // Every non-blank line of a section is a key line.
        {"; line is a key", J("[s]\r\n;key=commented\r\n"), Read("s", ";key"), "commented"},
        {"write replaces a ; key", J("[s]\r\n;key=old\r\n"), Write("s", ";key", "new"), J("[s]\r\n;key=new\r\n")},
        {"new key after a closing ; line", J("[s]\r\na=1\r\n;note\r\n\r\n[t]\r\n"), Write("s", "k", "v"),
         J("[s]\r\na=1\r\n;note\r\nk=v\r\n\r\n[t]\r\n")},
        {"bare key is the first of its name", J("[s]\r\nflag\r\nflag=1\r\n"), Read("s", "flag"), "dflt"},
        {"bare key replaced in place", J("[s]\r\nflag\r\nx=1\r\n"), Write("s", "flag", "on"),
         J("[s]\r\nflag=on\r\nx=1\r\n")},
        {"new key after a closing bare key", J("[s]\r\nflag\r\n\r\n[t]\r\n"), Write("s", "k", "v"),
         J("[s]\r\nflag\r\nk=v\r\n\r\n[t]\r\n")},
        // The default: trailing blanks dropped, cut like a value.
        {"default loses trailing blanks", J("[s]\r\n"), Read("s", "k", "  d \t "), "  d"},
        {"default of a bare key too", J("[s]\r\nk\r\n"), Read("s", "k", "d "), "d"},
        {"default cut at 4095", "", Read("s", "k", longDefault), longDefault.substr(0, 4095)},
        {"default cut between characters", "", Read("s", "k", "x" + kanji), "x" + kanji.substr(0, 4094)},
    };
    for (const CallCase& c : cases) {
        PrivateProfileFile file;
        file.Parse(c.before);
        const Call& call = c.call;
        // A read must also leave the file's bytes exactly as parsed; a write must succeed before
        // its bytes are compared.
        if (call.kind == Call::Read) {
            EXPECT_EQ(file.GetString(J(call.section), J(call.key), call.text), c.expected) << c.name;
            EXPECT_EQ(file.Bytes(), c.before) << c.name;
        } else {
            ASSERT_TRUE(file.WriteString(J(call.section), J(call.key), call.text)) << c.name;
            EXPECT_EQ(file.Bytes(), c.expected) << c.name;
        }
    }
}

TEST(PrivateProfileWrite, RefusesWhatWouldBreakTheFile) {
    PrivateProfileFile file;
    file.Parse(J("[s]\r\nk=1\r\n"));
    // Each of these writes returns false: a value holding a line break or NUL, or a section or key
    // that is empty, blank once trimmed, or holds a line break. The check after the last call
    // shows that none of them altered the file.
    EXPECT_FALSE(file.WriteString("s", "k", "a\r\nb=2"));
    EXPECT_FALSE(file.WriteString("s", "k", std::string("a\0b", 3)));
    EXPECT_FALSE(file.WriteString("", "k", "v"));
    EXPECT_FALSE(file.WriteString("s", "", "v"));
    EXPECT_FALSE(file.WriteString(" ", "k", "v"));
    EXPECT_FALSE(file.WriteString("s", " \t", "v"));
    EXPECT_FALSE(file.WriteString("s\n", "k", "v"));
    EXPECT_EQ(file.Bytes(), J("[s]\r\nk=1\r\n"));
}

TEST(PrivateProfileFileAccess, CreatesReadsAndMergesFiles) {
    TempDir dir;
    // A long path: no 259-character limit.
    std::string folder = dir.Path();
    // Each folder name is 80 d's and a digit; four of them, with separators and the file name,
    // lift the path past 300 bytes, as the assertion below checks.
    for (int i = 0; i < 4; ++i) folder = dir.MakeSubdir(folder, std::string(80, 'd') + std::to_string(i));
    const std::string path = folder + "/ZelData.txt";
    ASSERT_GT(path.size(), 300u);

    // No file exists yet, so the read falls back to the default, trimmed of its trailing blank to
    // "d".
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "d ", path), "d");
    ASSERT_TRUE(settings::WritePrivateProfileString("s", "k", "v", path));
    ASSERT_TRUE(settings::WritePrivateProfileString("s", "j", "w", path));
    // The first write creates the file with CR LF line ends, and the second adds j after k in the
    // same section.
    EXPECT_EQ(ReadFileBytes(path), "[s]\r\nk=v\r\nj=w\r\n");
    // Section and key match in either ASCII case, so "S" and "J" find s and j.
    EXPECT_EQ(settings::GetPrivateProfileString("S", "J", "d", path), "w");

    // A folder in place of the file cannot be read: an error, not defaults.
    PrivateProfileFile file;
    platform::FileReason error;
    // Load returns false when the path is a folder and fills error with a reason.
    EXPECT_FALSE(file.Load(folder, &error));
    EXPECT_FALSE(error.Empty());
    // The path-based calls fail as well: the write returns false, and the read gives the trimmed
    // default.
    EXPECT_FALSE(settings::WritePrivateProfileString("s", "k", "v", folder));
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "d ", folder), "d");
}

} // namespace
