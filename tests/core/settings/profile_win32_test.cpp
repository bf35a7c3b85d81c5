// The per-user profile in the registry (Windows only).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/platform/codepage.h"
#include "core/settings/profile.h"

namespace {

TEST(UserProfileWin32, ReadsStringsFromTheProgramsRegistryKey) {
    // The registry holds UTF-16: written here with the wide calls, so that
    // the reads are shown not to depend on the system's code page.
    const std::string program = "OvraTest-" + std::to_string(GetCurrentProcessId());
    const std::wstring section = L"Software\\ZEL\\" + std::wstring(program.begin(), program.end()) + L"\\その他の設定";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, section.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring wideText = L"山田　太郎\uFF5E"; // the tilde as a Windows input method types it
    RegSetValueExW(key, L"送信元名前", 0, REG_SZ, reinterpret_cast<const BYTE*>(wideText.c_str()),
                   static_cast<DWORD>((wideText.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
    const DWORD number = 3;
    RegSetValueExW(key, L"number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    const std::string text = J("山田　太郎〜"); // CP932 (the tilde is 0x8160), as the core keeps every value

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
