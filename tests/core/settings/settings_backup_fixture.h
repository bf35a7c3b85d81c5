#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/platform/codepage.h"
#include "core/settings/settings_backup.h"
#include "tests/state_home.h"
#include "tests/support/helpers/files.h"
#include "tests/support/fakes/tiny_device.h"

// The local time of a backup's stamp.
inline std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    VirtualClock clock;
    clock.SetLocalTime(year, month, day, hour, minute, second);
    return clock.LocalTime();
}

// A table whose values the settings file could easily get wrong: blanks at
// the edges, quotes, "=", empty values and double-byte text, in named and
// unnamed slots alike.
inline void TrickyTable(Table& table) {
    for (int k = 0; k < 64; ++k) table[k] = "v" + std::to_string(k);
    table[0] = " lead";
    table[1] = "trail ";
    table[2] = "\"quoted\"";
    table[23] = "pa=ss";
    table[36] = "";
    table[24] = J("山田 太郎");
    table[38] = "SN-0042";
    table[8] = "'single'";
    table[50] = "";
    table[55] = J("装置専用 ");
}

// Backups into a state folder of the test's own.
class Backups : public ::testing::Test {
protected:
    std::vector<std::string> Names(const std::string& serial) {
        std::vector<std::string> names;
        for (const auto& b : settings::ListBackups(serial)) names.push_back(b.name);
        return names;
    }
    std::string Write(const Table& table, const std::tm& when) {
        std::string path;
        EXPECT_TRUE(settings::WriteBackup(table, when, m_ui, &path));
        return path;
    }

    TempDir m_state;
    ScopedStateHome m_home{m_state.Path()};
    RecordingUi m_ui;
};
