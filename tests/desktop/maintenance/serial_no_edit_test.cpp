// The product serial number window's rules against the fake view: what the
// edit shows at opening, and which texts the button sends.
#include "core/device/item_index.h"
#include "desktop/maintenance/serial_no_edit.h"
#include "tests/support/desktop_driver.h"

using namespace desktoptest;

namespace {

class SerialNoEdit : public DesktopTest {
protected:
    // A device holding `stored` as item 38 (nullopt: it gives no answer to
    // the read) and confirming every write.
    void Device(std::optional<std::string> stored) {
        line.Device([stored](const std::string& cmd) -> std::string {
            if (cmd == "[38]?") return stored ? "[38]=" + *stored + "\r\n" : std::string();
            if (cmd.rfind("[38]=", 0) == 0 || cmd == "write") return "OK\r\n";
            return {};
        });
        Plug();
        ASSERT_TRUE(com.Open("COM1"));
        line.ClearWritten();
    }
    // The item-38 lines the window sent (the read and the writes).
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const std::string& w : line.Writes())
            if (w.rfind("[38]", 0) == 0 || w == "write\r") out.push_back(w);
        return out;
    }
};

const char kNotRead[] = "製品連番が読み出せませんでした。\r\n書き込む製品連番を入力してください。";

// After a failed read the edit shows "ERROR". That text tells of the
// failure: however the user edits the field, it never reaches the device
// as a serial number, while any other text does.
TEST_F(SerialNoEdit, ErrorOfAFailedReadIsNeverWrittenWhateverWasEdited) {
    struct Case {
        const char* name;
        std::function<void(Win&)> edit; // what the user does before the button
        std::vector<std::string> sent;  // after the read
        std::vector<std::string> shown;
    };
    const auto typed = [](std::string keys) {
        return [keys](Win& d) {
            std::string text = Text(d, IDC_SERIAL_NO);
            for (char k : keys) {
                if (k == '\b') {
                    if (!text.empty()) text.pop_back();
                } else {
                    text += k;
                }
                // One keystroke at a time, as the front hands them over.
                if (d.logic.AcceptsText(IDC_SERIAL_NO, text)) {
                    d.view.SetText(IDC_SERIAL_NO, text);
                    d.logic.OnEdited(d.view, IDC_SERIAL_NO);
                }
            }
        };
    };
    const Case cases[] = {
        {"untouched", nullptr, {}, {kNotRead}},
        {"a character typed and deleted", typed("7\b"), {}, {kNotRead}},
        {"retyped letter by letter", typed("\b\b\b\b\bERROR"), {}, {kNotRead}},
        {"replaced by typing", [](Win& d) { Type(d, IDC_SERIAL_NO, "ERROR"); }, {}, {kNotRead}},
        {"a number typed", [](Win& d) { Type(d, IDC_SERIAL_NO, "B777"); },
         {"[38]=B777\r", "write\r"}, {"製品連番[B777]を書き込みました。"}},
        {"ERROR with a blank", typed(" "), {"[38]=ERROR \r", "write\r"}, {"製品連番[ERROR ]を書き込みました。"}},
        {"emptied", typed("\b\b\b\b\b"), {"[38]=\r", "write\r"}, {"製品連番[]を書き込みました。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Device(std::nullopt);
        UserScript user;
        user.Then([&](Win& d) {
            EXPECT_EQ(Text(d, IDC_SERIAL_NO), "ERROR");
            if (c.edit) c.edit(d);
            Click(d, IDC_SERIAL_WRITE);
            Click(d, IDCANCEL);
        });
        SerialNoEditLogic logic(ctx);
        EXPECT_EQ(Run(logic), IDCANCEL);
        std::vector<std::string> sent = {"[38]?\r"};
        sent.insert(sent.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(Sent(), sent);
        EXPECT_EQ(Shown(), c.shown);
    }
}

// A device that holds the text "ERROR" has been read: the text is its
// number and is written back like any other.
TEST_F(SerialNoEdit, ErrorReadFromTheDeviceIsANumberLikeAnyOther) {
    Device(std::string("ERROR"));
    UserScript user;
    user.Then([&](Win& d) {
        EXPECT_EQ(Text(d, IDC_SERIAL_NO), "ERROR");
        Click(d, IDC_SERIAL_WRITE);
        Click(d, IDCANCEL);
    });
    SerialNoEditLogic logic(ctx);
    Run(logic);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"[38]?\r", "[38]=ERROR\r", "write\r"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"製品連番[ERROR]を書き込みました。"});
}

} // namespace
