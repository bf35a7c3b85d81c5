// The settings-file engine beside the system's own profile functions
// (GetPrivateProfileStringA, WritePrivateProfileStringA): built only for
// Windows, run under Wine by scripts/test-windows with the Japanese code page.
#include "core/platform/codepage.h"
#include "core/settings/private_profile.h"
#include "tests/core/settings/profile_read_cases.h"
#include "tests/support/helpers/files.h"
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

// Each case in a file of its own: the system keeps the files it read last
// and may not look at a file rewritten within the same second.
TEST(PrivateProfileBesideTheSystem, ReadsGiveWhatTheSystemGives) {
    ASSERT_EQ(GetACP(), 932u) << "run with the Japanese code page (LC_ALL=ja_JP.UTF-8 under Wine)";
    TempDir dir;
    int n = 0;
    for (const ProfileReadCase& c : ProfileReadCases()) {
        const std::string path = dir.File("profile" + std::to_string(++n) + ".ini");
        WriteFileBytes(path, c.file);
        const std::string section = J(c.section), key = J(c.key);
        EXPECT_EQ(EngineRead(section, key, c.defaultValue, path), c.expected) << c.name;
        if (!c.systemDiffers) {
            EXPECT_EQ(SystemRead(section, key, c.defaultValue, path), c.expected) << c.name;
        }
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
