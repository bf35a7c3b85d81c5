#pragma once
// Reads of a settings file as the old platform's profile functions answer
// them. The engine's tests check every answer; the Windows build checks
// them against the system's own functions too.
#include <string>
#include <vector>

#include "core/platform/codepage.h"

struct ProfileReadCase {
    const char* name;
    std::string file;    // file bytes
    const char* section; // UTF-8, looked up as CP932
    const char* key;
    std::string expected; // CP932
    const char* defaultValue = "dflt";
    // Why the system's own answer is not compared, where Wine parts from
    // Windows or the engine keeps a rule of its own.
    const char* systemDiffers = nullptr;
};

inline std::vector<ProfileReadCase> ProfileReadCases() {
    const std::string longValue(5000, 'x');
    std::string kanji;
    for (int i = 0; i < 2100; ++i) kanji += J("漢");
    return {
        {"plain", J("[接続設定]\r\nSMTP=mail.example.jp\r\n"), "接続設定", "SMTP", "mail.example.jp"},
        {"ascii case of key", J("[接続設定]\r\nsmtp認証id=user\r\n"), "接続設定", "SMTP認証ID", "user"},
        {"ascii case of section", J("[fax-id]\r\nA=1\r\n"), "FAX-ID", "a", "1"},
        // ア is 0x83 0x41, ヂ 0x83 0x61: second bytes 'A' and 'a', not letters.
        {"trail byte is not a letter", J("[s]\r\nア=1\r\n"), "s", "ヂ", "dflt"},
        // ゾ is 0x83 0x5D: its second byte looks like ']'.
        {"trail byte looks like ]", J("[ゾーン]\r\nk=2\r\n"), "ゾーン", "k", "2"},
        {"blanks around", J("[s]\r\n \t key \t=  spaced value \t\r\n"), "s", "key", "spaced value"},
        {"double quotes", J("[s]\r\nk= \" a b \" \r\n"), "s", "k", " a b "},
        {"single quotes", J("[s]\r\nk='x'\r\n"), "s", "k", "x"},
        {"unmatched quotes kept", J("[s]\r\nk=\"x'\r\n"), "s", "k", "\"x'"},
        {"lone quote kept", J("[s]\r\nk=\"\r\n"), "s", "k", "\""},
        {"only one pair removed", J("[s]\r\nk=\"\"x\"\"\r\n"), "s", "k", "\"x\""},
        {"equals in value", J("[s]\r\nk=a=b\r\n"), "s", "k", "a=b"},
        {"empty value", J("[s]\r\nk=\r\n"), "s", "k", ""},
        {"missing key", J("[s]\r\nother=1\r\n"), "s", "k", "dflt"},
        {"missing section", J("[t]\r\nk=1\r\n"), "s", "k", "dflt"},
        {"empty file", "", "s", "k", "dflt"},
        {"first section wins", J("[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n"), "s", "j", "dflt"},
        {"first key wins", J("[s]\r\nk=1\r\nK=2\r\n"), "s", "k", "1"},
        {"commented key not found", J("[s]\r\n;k=1\r\n"), "s", "k", "dflt"},
        {"# line is a key", J("[s]\r\n#hkey=hashed\r\n"), "s", "#hkey", "hashed"},
        {"bare key reads as default", J("[s]\r\nflag\r\n"), "s", "flag", "dflt"},
        {"[ without ] is no key", J("[s]\r\n[k=1\r\n"), "s", "[k", "dflt", "dflt",
         "Wine reads a '[' line without ']' as a key; Windows reads it as neither"},
        {"[ without ] starts no section", J("[s]\r\n[t\r\nk=1\r\n"), "s", "k", "1"},
        {"indented section", J("[t]\r\nk=0\r\n   [s]\r\nk=1\r\n"), "s", "k", "1"},
        {"before first section", J("k=1\r\n[s]\r\n"), "s", "k", "dflt"},
        {"LF only", J("[a]\nx=0\n[s]\nk=lf\n"), "s", "k", "lf"},
        {"last line without end", J("[s]\r\nk=end"), "s", "k", "end"},
        {"key of next section", J("[s]\r\n[t]\r\nk=1\r\n"), "s", "k", "dflt"},
        {"value cut at 4095", J("[s]\r\nk=") + longValue + "\r\n", "s", "k", longValue.substr(0, 4095)},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + std::string("[その他の設定]\r\n着信ベル回数=3\r\n"), "その他の設定",
         "着信ベル回数", "3"},
        {"UTF-8 without BOM", std::string("[メール設定]\n送信元名前=山田\n"), "メール設定", "送信元名前", J("山田"),
         "dflt", "the engine recognises UTF-8 files as Linux editors write them; the system reads CP932"},
        {"CP932 value", J("[メール設定]\r\n送信元名前=山田　太郎\r\n"), "メール設定", "送信元名前", J("山田　太郎")},
        // ソ is 0x83 0x5C: its second byte looks like a backslash.
        {"trail byte looks like \\", J("[s]\r\nソ=表\r\n"), "s", "ソ", J("表")},
        {"cut keeps whole characters", "[s]\r\nk=x" + kanji + "\r\n", "s", "k", "x" + kanji.substr(0, 4094)},
        {"section name to the last ]", J("[ a]b ]\r\nk=1\r\n"), "a]b", "k", "1"},
        {"trimmed call names", J("[s]\r\nk=1\r\n"), " s ", " k ", "1"},
        {"empty default", J("[s]\r\n"), "s", "k", "", ""},
        {"default trimmed", J("[s]\r\n"), "s", "k", "dflt", "dflt  "},
    };
}
