// The serial number window's logic: what it opens with, what typing may
// enter, and what the write button sends.
#include "core/maintenance/serial_number.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "tests/support/desktop_driver.h"

using namespace desktoptest;

namespace {

class SerialNoEdit : public DesktopTest {
protected:
    // A device holding `stored` as item 38 ("": no answer to the read until
    // a number is written); it keeps what "write" commits.
    void Device(const std::string& stored) {
        Plug();
        held = stored;
        answers = !stored.empty();
        line.Device([this](const std::string& cmd) -> std::string {
            if (cmd == "[38]?") return answers ? "[38]=" + held + "\r\n" : std::string();
            if (cmd.rfind("[38]=", 0) == 0) pending = cmd.substr(5);
            if (cmd == "write") {
                held = pending;
                answers = true;
            }
            if (cmd.rfind("[38]=", 0) == 0 || cmd == "write") return "OK\r\n";
            return {};
        });
        ASSERT_TRUE(com.Open("COM1"));
    }
    std::string held, pending;
    bool answers = false;
};

// The rule every page, this window and ovractl share: the wave dash that
// input methods type for CP932's 0x8160 is storable; a character CP932 lacks
// or would store as another (the euro, the yen sign as a backslash) is not.
TEST_F(SerialNoEdit, TypingTakesWhatTheDeviceCanStoreAndGiveBack) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"A〜B", "A〜B"},
        {"A€B", "AB"},
        {"A¥B", "AB"},
        {"‖−¢£¬", "‖−¢£¬"},
        {"製品 7", "製品 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        Device("A1");
        UserScript user;
        user.Then([&](Win& d) {
            Type(d, IDC_SERIAL_NO, c.typed);
            EXPECT_EQ(Text(d, IDC_SERIAL_NO), c.kept);
            Click(d, IDCANCEL);
        });
        SerialNoEditLogic window(ctx);
        EXPECT_EQ(Run(window), IDCANCEL);
        com.Close();
    }
    // The longest number the device can give back whole, and not a byte more.
    SetUp();
    Device("A1");
    UserScript user;
    user.Then([](Win& d) {
        Type(d, IDC_SERIAL_NO, std::string(kMaxSerialNumberBytes + 5, '7'));
        EXPECT_EQ(Text(d, IDC_SERIAL_NO), std::string(kMaxSerialNumberBytes, '7'));
        // A double-byte character counts 2 of them.
        std::string wide;
        for (std::size_t i = 0; i < kMaxSerialNumberBytes / 2 + 1; ++i) wide += "番";
        Type(d, IDC_SERIAL_NO, wide);
        EXPECT_EQ(platform::Utf8ToCp932(Text(d, IDC_SERIAL_NO)).size(), kMaxSerialNumberBytes);
        Click(d, IDCANCEL);
    });
    SerialNoEditLogic window(ctx);
    Run(window);
}

TEST_F(SerialNoEdit, WritesTheEditUnchangedButNeverTheErrorOfAFailedRead) {
    struct Case {
        const char* name;
        std::string stored;
        const char* typed; // null: keep what the window opened with
        const char* opened;
        std::string written; // empty: nothing written
        const char* message;
    };
    const Case cases[] = {
        {"stored number", "A12345", nullptr, "A12345", "[38]=A12345", "製品連番[A12345]を書き込みました。"},
        {"wave dash", "A1", "A〜1", "A1", "[38]=A" + std::string("\x81\x60") + "1", "製品連番[A～1]を書き込みました。"},
        {"read fails", "", nullptr, "ERROR", "", "製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。"},
        {"read fails, typed over", "", "ERROR", "ERROR", "[38]=ERROR", "製品連番[ERROR]を書き込みました。"},
        {"empty", "A1", "", "A1", "[38]=", "製品連番[]を書き込みました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Device(c.stored);
        line.ClearWritten();
        UserScript user;
        user.Then([&](Win& d) {
            EXPECT_EQ(Text(d, IDC_SERIAL_NO), c.opened);
            if (c.typed) Type(d, IDC_SERIAL_NO, c.typed);
            Click(d, IDOK); // Enter does nothing
            EXPECT_TRUE(d.IsOpen());
            Click(d, IDC_SERIAL_WRITE);
            EXPECT_TRUE(d.IsOpen()) << "the window stays after writing";
            Click(d, IDCANCEL);
        });
        SerialNoEditLogic window(ctx);
        EXPECT_EQ(Run(window), IDCANCEL);
        const bool wrote = line.Written().find("[38]=") != std::string::npos;
        EXPECT_EQ(wrote, !c.written.empty());
        if (wrote) {
            EXPECT_NE(line.Written().find(c.written + "\r"), std::string::npos) << line.Written();
        }
        EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
        com.Close();
    }
}

} // namespace
