// The per-user profile in the registry (Windows only).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/platform/codepage.h"
#include "core/settings/profile.h"

namespace {

TEST(UserProfileWin32, ReadsStringsFromTheProgramsRegistryKey) {
    const std::string program = "OvraTest-" + std::to_string(GetCurrentProcessId());
    const std::string section = "Software\\ZEL\\" + program + "\\" + J("その他の設定");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, section.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string text = J("山田　太郎");
    RegSetValueExA(key, J("送信元名前").c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegSetValueExA(key, "empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    const DWORD number = 3;
    RegSetValueExA(key, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);

    const auto profile = settings::OpenUserProfile(program);
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"その他の設定", "送信元名前", text}, {"その他の設定", "empty", ""},
        {"その他の設定", "number", "dflt"}, // not text
        {"その他の設定", "missing", "dflt"},  {"メール設定", "送信元名前", "dflt"},
    };
    for (const Case& c : cases) EXPECT_EQ(profile->GetString(J(c.section), J(c.key), "dflt"), c.expected) << c.key;

    // A program that never stored anything reads every default.
    EXPECT_EQ(settings::OpenUserProfile(program + "-none")->GetString("s", "k", "dflt"), "dflt");
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\ZEL\\" + program).c_str());
}

} // namespace
