// The serial number window's logic: what it opens with, what typing may
// enter, and what the write button sends.
#include <functional>

#include "core/maintenance/serial_number.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "tests/support/drivers/desktop_driver.h"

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
        line.ClearWritten();
    }
    // The item-38 texts the window wrote, with the commits.
    std::vector<std::string> Written() const {
        std::vector<std::string> out;
        for (const std::string& w : line.Writes())
            if (w.rfind("[38]=", 0) == 0 || w == "write\r") out.push_back(w);
        return out;
    }
    std::string held, pending;
    bool answers = false;
};

// The rule every page, this window and ovractl share: the wave dash that
// input methods type for CP932's 0x8160 is storable; a character CP932 lacks
// or would store as another (the euro, the yen sign as a backslash) is not.
struct StorableRow {
    const char* typed;
    const char* kept;
};
const StorableRow kStorableRows[] = {
    {"A〜B", "A〜B"},
    {"A€B", "AB"},
    {"A¥B", "AB"},
    {"‖−¢£¬", "‖−¢£¬"},
    {"製品 7", "製品 7"},
};

class SerialNoEditTyping : public SerialNoEdit, public ::testing::WithParamInterface<StorableRow> {};

TEST_P(SerialNoEditTyping, TypingTakesWhatTheDeviceCanStoreAndGiveBack) {
    const StorableRow& c = GetParam();
    SCOPED_TRACE(c.typed);
    Device("A1");
    UserScript user(windows);
    user.Then([&](Win& d) {
        Type(d, IDC_SERIAL_NO, c.typed);
        EXPECT_EQ(Text(d, IDC_SERIAL_NO), c.kept);
        Click(d, IDCANCEL);
    });
    SerialNoEditLogic window(ctx);
    EXPECT_EQ(Run(window), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Each, SerialNoEditTyping, ::testing::ValuesIn(kStorableRows));

// The longest number the device can give back whole, and not a byte more.
TEST_F(SerialNoEdit, TypingStopsAtTheLongestNumberTheDeviceGivesBackWhole) {
    Device("A1");
    UserScript user(windows);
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

struct WriteRow {
    const char* name;
    std::string stored;
    const char* typed; // null: keep what the window opened with
    const char* opened;
    std::string written; // empty: nothing written
    const char* message;
};
const WriteRow kWriteRows[] = {
    {"stored number", "A12345", nullptr, "A12345", "[38]=A12345", "製品連番[A12345]を書き込みました。"},
    {"wave dash", "A1", "A〜1", "A1", "[38]=A" + std::string("\x81\x60") + "1", "製品連番[A～1]を書き込みました。"},
    {"read fails", "", nullptr, "ERROR", "", "製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。"},
    {"read fails, typed over", "", "ERROR", "ERROR", "", "製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。"},
    {"empty", "A1", "", "A1", "[38]=", "製品連番[]を書き込みました。"},
};

class SerialNoEditWrites : public SerialNoEdit, public ::testing::WithParamInterface<WriteRow> {};

TEST_P(SerialNoEditWrites, WritesTheEditUnchangedButNeverTheErrorOfAFailedRead) {
    const WriteRow& c = GetParam();
    SCOPED_TRACE(c.name);
    Device(c.stored);
    line.ClearWritten();
    UserScript user(windows);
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
}

INSTANTIATE_TEST_SUITE_P(Each, SerialNoEditWrites, ::testing::ValuesIn(kWriteRows));

const char kNotRead[] = "製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。";

// Keys pressed in the serial number's edit, one at a time as the front hands
// them over ('\b' deletes the last character).
std::function<void(Win&)> Typed(std::string keys) {
    return [keys](Win& d) {
        std::string text = Text(d, IDC_SERIAL_NO);
        for (char k : keys) {
            if (k == '\b') {
                if (!text.empty()) text.pop_back();
            } else {
                text += k;
            }
            if (d.logic.AcceptsText(IDC_SERIAL_NO, text)) {
                d.view.SetText(IDC_SERIAL_NO, text);
                d.logic.OnEdited(d.view, IDC_SERIAL_NO);
            }
        }
    };
}

// After a failed read the edit shows "ERROR". That text tells of the
// failure: however the user edits the field, it never reaches the device
// as a serial number, while any other text does.
struct ErrorEditRow {
    const char* name;
    std::function<void(Win&)> edit; // what the user does before the button
    std::vector<std::string> sent;  // item-38 writes and commits
    std::vector<std::string> shown;
};
const ErrorEditRow kErrorEditRows[] = {
    {"untouched", nullptr, {}, {kNotRead}},
    {"a character typed and deleted", Typed("7\b"), {}, {kNotRead}},
    {"retyped letter by letter", Typed("\b\b\b\b\bERROR"), {}, {kNotRead}},
    {"replaced by typing", [](Win& d) { Type(d, IDC_SERIAL_NO, "ERROR"); }, {}, {kNotRead}},
    {"a number typed", [](Win& d) { Type(d, IDC_SERIAL_NO, "B777"); },
     {"[38]=B777\r", "write\r"}, {"製品連番[B777]を書き込みました。"}},
    {"ERROR with a blank", Typed(" "), {"[38]=ERROR \r", "write\r"}, {"製品連番[ERROR ]を書き込みました。"}},
    {"emptied", Typed("\b\b\b\b\b"), {"[38]=\r", "write\r"}, {"製品連番[]を書き込みました。"}},
};

class SerialNoEditError : public SerialNoEdit, public ::testing::WithParamInterface<ErrorEditRow> {};

TEST_P(SerialNoEditError, ErrorOfAFailedReadIsNeverWrittenWhateverWasEdited) {
    const ErrorEditRow& c = GetParam();
    SCOPED_TRACE(c.name);
    Device("");
    UserScript user(windows);
    user.Then([&](Win& d) {
        EXPECT_EQ(Text(d, IDC_SERIAL_NO), "ERROR");
        if (c.edit) c.edit(d);
        Click(d, IDC_SERIAL_WRITE);
        Click(d, IDCANCEL);
    });
    SerialNoEditLogic logic(ctx);
    EXPECT_EQ(Run(logic), IDCANCEL);
    EXPECT_EQ(Written(), c.sent);
    EXPECT_EQ(Shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Each, SerialNoEditError, ::testing::ValuesIn(kErrorEditRows));

// A device that holds the text "ERROR" has been read: the text is its
// number and is written back like any other.
TEST_F(SerialNoEdit, ErrorReadFromTheDeviceIsANumberLikeAnyOther) {
    Device("ERROR");
    UserScript user(windows);
    user.Then([&](Win& d) {
        EXPECT_EQ(Text(d, IDC_SERIAL_NO), "ERROR");
        Click(d, IDC_SERIAL_WRITE);
        Click(d, IDCANCEL);
    });
    SerialNoEditLogic logic(ctx);
    Run(logic);
    EXPECT_EQ(Written(), (std::vector<std::string>{"[38]=ERROR\r", "write\r"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"製品連番[ERROR]を書き込みました。"});
}

} // namespace
