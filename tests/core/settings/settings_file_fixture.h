#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/platform/codepage.h"
#include "core/settings/item_table.h"
#include "core/settings/profile.h"
#include "core/settings/settings_store.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/tiny_device.h"

// UTF-8 text with "\n" -> CP932 with CR LF.
inline std::string Cp932File(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return J(crlf.c_str());
}

// The settings file commands against a device whose table holds values a
// file could get wrong, with a scratch folder.
struct FileOps : ::testing::Test {
    TinyDevice dev;
    SettingsStore store;
    TempDir dir;

    void SetUp() override {
        dev.table[kItemAttachmentName] = "";
        dev.table[kItemSmtpPassword] = " pass "; // blanks a reader would drop: kept by quoting
        dev.table[kItemSenderName] = J("山田 太郎");
        store.DefineItems(EmptyProfile());
        ASSERT_TRUE(dev.Connect());
    }
};
