// The settings-file engine beside the system's own profile functions
// (GetPrivateProfileStringA, WritePrivateProfileStringA): built only for
// Windows, run under Wine by scripts/test-windows with the Japanese code page.
#include "core/platform/codepage.h"
#include "core/settings/private_profile.h"
#include "tests/support/files.h"
// after the engine's header: windows.h names the system's calls like ours
#include <windows.h>
#undef GetPrivateProfileString
#undef WritePrivateProfileString

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string SystemRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                       const std::string& path) {
    std::vector<char> buffer(settings::PrivateProfileFile::kMaxValue + 1);
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path.c_str());
    return std::string(buffer.data(), n);
}

std::string EngineRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                       const std::string& path) {
    return settings::GetPrivateProfileString(section, key, defaultValue, path);
}

struct ReadCase {
    const char* name;
    std::string file;
    const char* section; // UTF-8, looked up as CP932
    const char* key;
    const char* defaultValue;
    // Where Wine parts from the engine on a rule the engine keeps as the
    // old platform had it: why the case is not compared.
    const char* wineDiffers = nullptr;
};

TEST(PrivateProfileBesideTheSystem, ReadsGiveWhatTheSystemGives) {
    ASSERT_EQ(GetACP(), 932u) << "run with the Japanese code page (LC_ALL=ja_JP.UTF-8 under Wine)";
    const std::string longValue(5000, 'x');
    std::string kanji;
    for (int i = 0; i < 2100; ++i) kanji += J("漢");
    const ReadCase cases[] = {
        {"plain", J("[接続設定]\r\nSMTP=mail.example.jp\r\n"), "接続設定", "SMTP", "dflt"},
        {"ascii case of key", J("[接続設定]\r\nsmtp認証id=user\r\n"), "接続設定", "SMTP認証ID", "dflt"},
        {"ascii case of section", J("[fax-id]\r\nA=1\r\n"), "FAX-ID", "a", "dflt"},
        {"trail byte is not a letter", J("[s]\r\nア=1\r\n"), "s", "ヂ", "dflt"},
        {"trail byte looks like ]", J("[ゾーン]\r\nk=2\r\n"), "ゾーン", "k", "dflt"},
        {"trail byte looks like \\", J("[s]\r\nソ=表\r\n"), "s", "ソ", "dflt"},
        {"blanks around", J("[s]\r\n \t key \t=  spaced value \t\r\n"), "s", "key", "dflt"},
        {"double quotes", J("[s]\r\nk= \" a b \" \r\n"), "s", "k", "dflt"},
        {"single quotes", J("[s]\r\nk='x'\r\n"), "s", "k", "dflt"},
        {"unmatched quotes kept", J("[s]\r\nk=\"x'\r\n"), "s", "k", "dflt"},
        {"lone quote kept", J("[s]\r\nk=\"\r\n"), "s", "k", "dflt"},
        {"only one pair removed", J("[s]\r\nk=\"\"x\"\"\r\n"), "s", "k", "dflt"},
        {"equals in value", J("[s]\r\nk=a=b\r\n"), "s", "k", "dflt"},
        {"empty value", J("[s]\r\nk=\r\n"), "s", "k", "dflt"},
        {"missing key", J("[s]\r\nother=1\r\n"), "s", "k", "dflt"},
        {"missing section", J("[t]\r\nk=1\r\n"), "s", "k", "dflt"},
        {"empty file", "", "s", "k", "dflt"},
        {"first key wins", J("[s]\r\nk=1\r\nK=2\r\n"), "s", "k", "dflt"},
        {"commented key not found", J("[s]\r\n;k=1\r\n"), "s", "k", "dflt"},
        {"indented section", J("[t]\r\nk=0\r\n   [s]\r\nk=1\r\n"), "s", "k", "dflt"},
        {"before first section", J("k=1\r\n[s]\r\n"), "s", "k", "dflt"},
        {"LF only", J("[a]\nx=0\n[s]\nk=lf\n"), "s", "k", "dflt"},
        {"last line without end", J("[s]\r\nk=end"), "s", "k", "dflt"},
        {"key of next section", J("[s]\r\n[t]\r\nk=1\r\n"), "s", "k", "dflt"},
        {"value cut at 4095", J("[s]\r\nk=") + longValue + "\r\n", "s", "k", "dflt"},
        {"cut keeps whole characters", "[s]\r\nk=x" + kanji + "\r\n", "s", "k", "dflt"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + std::string("[その他の設定]\r\n着信ベル回数=3\r\n"), "その他の設定",
         "着信ベル回数", "dflt"},
        {"CP932 value", J("[メール設定]\r\n送信元名前=山田　太郎\r\n"), "メール設定", "送信元名前", "dflt"},
        {"empty default", J("[s]\r\n"), "s", "k", ""},
        {"first section wins", J("[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n"), "s", "j", "dflt"},
        {"bare key reads as default", J("[s]\r\nflag\r\n"), "s", "flag", "dflt"},
        {"# line is a key", J("[s]\r\n#hkey=hashed\r\n"), "s", "#hkey", "dflt"},
        {"[ without ] is no key", J("[s]\r\n[k=1\r\n"), "s", "[k", "dflt",
         "Wine reads a '[' line without ']' as a key; Windows reads it as neither"},
        {"[ without ] starts no section", J("[s]\r\n[t\r\nk=1\r\n"), "s", "k", "dflt"},
        {"section name to the last ]", J("[ a]b ]\r\nk=1\r\n"), "a]b", "k", "dflt"},
        {"trimmed call names", J("[s]\r\nk=1\r\n"), " s ", " k ", "dflt"},
        {"default trimmed", J("[s]\r\n"), "s", "k", "dflt  "},
        {"UTF-8 without BOM", std::string("[メール設定]\n送信元名前=山田\n"), "メール設定", "送信元名前", "dflt",
         "the engine recognises UTF-8 files as Linux editors write them; the system reads CP932"},
    };
    TempDir dir;
    const std::string path = dir.File("profile.ini");
    for (const ReadCase& c : cases) {
        WriteFileBytes(path, c.file);
        const std::string section = J(c.section), key = J(c.key);
        if (c.wineDiffers) continue;
        EXPECT_EQ(EngineRead(section, key, c.defaultValue, path), SystemRead(section, key, c.defaultValue, path))
            << c.name;
    }
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
};

TEST(PrivateProfileBesideTheSystem, WritesReadBackAsTheSystemsOwn) {
    ASSERT_EQ(GetACP(), 932u) << "run with the Japanese code page (LC_ALL=ja_JP.UTF-8 under Wine)";
    // Wine writes the whole file anew on every write: the cases are ones
    // where that cannot show in the bytes.
    const WriteCase cases[] = {
        {"new file", "", "接続設定", "SMTP", "mail.example.jp"},
        {"replace", J("[s]\r\nk=1\r\n"), "s", "k", "9"},
        {"replace in another case", J("[接続設定]\r\nsmtp認証id=old\r\n"), "接続設定", "SMTP認証ID", "新"},
        {"new key after the last key", J("[s]\r\na=1\r\n"), "s", "k", "v"},
        {"new key in the first section", J("[s]\r\na=1\r\n[t]\r\nb=2\r\n"), "s", "k", "v"},
        {"CP932 value with trail bytes like \\ and ]", J("[s]\r\na=1\r\n"), "s", "k", "ソ表ゾーン"},
        {"empty value", J("[s]\r\nk=1\r\n"), "s", "k", ""},
        {"new section at the end", J("[s]\r\na=1\r\n"), "その他の設定", "着信ベル回数", "3"},
    };
    TempDir dir;
    const std::string ours = dir.File("engine.ini");
    const std::string theirs = dir.File("system.ini");
    for (const WriteCase& c : cases) {
        WriteFileBytes(ours, c.before);
        WriteFileBytes(theirs, c.before);
        const std::string section = J(c.section), key = J(c.key), value = J(c.value);
        ASSERT_TRUE(settings::WritePrivateProfileString(section, key, value, ours)) << c.name;
        ASSERT_TRUE(WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), theirs.c_str())) << c.name;
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str()); // flushes the system's cache
        EXPECT_EQ(ReadFileBytes(ours), ReadFileBytes(theirs)) << c.name;
        // Each file read back by both readers gives the written value.
        for (const std::string& file : {ours, theirs}) {
            EXPECT_EQ(EngineRead(section, key, "dflt", file), value) << c.name << " " << file;
            EXPECT_EQ(SystemRead(section, key, "dflt", file), value) << c.name << " " << file;
        }
    }
}

} // namespace
