// The product serial number: read, write and commit, the read back, and the
// longest number the device can give back.
#include <functional>
#include <vector>

#include "core/maintenance/serial_number.h"
#include "tests/core/maintenance/maintenance_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class SerialNumberPort : public MaintenanceTest {};

TEST_F(SerialNumberPort, SerialNumberReadGivesNothingWhenTheDeviceDoesNotAnswer) {
    OpenPort();
    line.Reply("");
    EXPECT_EQ(ReadSerialNumber(com), std::nullopt);
    line.Reply("[38]=A12345\r\n");
    EXPECT_EQ(ReadSerialNumber(com), "A12345");
    line.Reply("[38]=ERROR\r\n"); // a number that really is "ERROR"
    EXPECT_EQ(ReadSerialNumber(com), "ERROR");
    EXPECT_EQ(line.Writes(), (Lines{"[38]?\r", "[38]?\r", "[38]?\r"}));
}

TEST_F(SerialNumberPort, SerialNumberIsWrittenCommittedAndReported) {
    OpenPort();
    com.m_bVerifyWrites = false; // the exchange of --no-verify: nothing is read back
    line.Device([](const std::string&) { return "OK\r\n"; });
    EXPECT_EQ(WriteSerialNumber(com, ui, ""), SerialWrite::Written);
    EXPECT_EQ(WriteSerialNumber(com, ui, std::string(92, '9')), SerialWrite::Written);
    EXPECT_EQ(line.Writes(), (Lines{"[38]=\r", "write\r", "[38]=" + std::string(92, '9') + "\r", "write\r"}));
    EXPECT_EQ(ui.Boxes(), (Lines{J("製品連番[]を書き込みました。"),
                                 J("製品連番[") + std::string(92, '9') + J("]を書き込みました。")}));
    // The next bulk write sends the new number back, not the one read before.
    EXPECT_EQ(com.m_values[kItemSerialNumber], std::string(92, '9'));
}

TEST_F(SerialNumberPort, SerialNumberThatCouldNotBeReadBackIsRefused) {
    OpenPort();
    EXPECT_EQ(WriteSerialNumber(com, ui, std::string(93, '9')), SerialWrite::TooLong);
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(ui.Boxes(), Lines{J("製品連番が長すぎます。(92バイトまで)\r\n書き込みませんでした。")});

    // A device that does not confirm: no message.
    RecordingUi u;
    line.Reply("NG\r\n");
    EXPECT_EQ(WriteSerialNumber(com, u, "A1"), SerialWrite::NotConfirmed);
    EXPECT_EQ(line.Writes(), Lines{"[38]=A1\r"});
    EXPECT_TRUE(u.Boxes().empty());
}

// A device that keeps slot 38 in `held` once "write" commits it, unless it
// keeps its old number; its answers to "[38]?" pass through `noise` (the
// n-th answer, from 1, as it arrives on the line).
struct SerialDevice {
    std::string held = "OLD-1";
    std::string pending;
    bool keepsOld = false;
    int answers = 0;
    std::function<std::string(int, std::string)> noise = [](int, std::string a) { return a; };

    std::string Answer(const std::string& l) {
        if (l == "[38]?") return noise(++answers, "[38]=" + held + "\r\n");
        if (l.rfind("[38]=", 0) == 0) {
            pending = l.substr(5);
            return "OK\r\n";
        }
        if (l == "write") {
            if (!keepsOld) held = pending;
            return "OK\r\n";
        }
        return {};
    }
};

TEST_F(SerialNumberPort, SerialNumberIsReadBackAndADifferenceNamed) {
    // The n-th answer to "[38]?" with its byte at `at` lost or doubled.
    const auto lose = [](int n, std::size_t at) {
        return [n, at](int answer, std::string a) { return answer == n ? a.erase(at, 1) : a; };
    };
    const auto twice = [](int n, std::size_t at) {
        return [n, at](int answer, std::string a) { return answer == n ? a.insert(at, 1, a[at]) : a; };
    };
    struct Case {
        const char* what;
        bool keepsOld;
        std::function<std::string(int, std::string)> noise;
        SerialWrite result;
        int reads;
        std::string box;
    };
    const std::string written = J("製品連番[SN-42]を書き込みました。");
    const Case cases[] = {
        {"taken", false, nullptr, SerialWrite::Written, 1, written},
        {"taken, first answer lost a byte", false, lose(1, 7), SerialWrite::Written, 2, written},
        {"taken, first answer doubled a byte", false, twice(1, 6), SerialWrite::Written, 2, written},
        {"kept the old number", true, nullptr, SerialWrite::Unverified, 2,
         J("製品連番[SN-42]を書き込みましたが、Ovraから読み返した値が違います。\r\n"
           "[38]: 送った値 SN-42／Ovraの値 OLD-1")},
        {"answers never agree", false, [](int n, std::string a) { return a.insert(5, std::string(n, 'x')); },
         SerialWrite::Unverified, 3,
         J("製品連番[SN-42]を書き込みましたが、Ovraから読み返せなかったため、書き込めたか確かめられませんでした。")},
    };
    for (const Case& c : cases) {
        OpenPort();
        SerialDevice device;
        device.keepsOld = c.keepsOld;
        if (c.noise) device.noise = c.noise;
        line.Device([&device](const std::string& l) { return device.Answer(l); });
        RecordingUi u;
        com.SetUserInterface(u);
        com.m_values[kItemSerialNumber] = "OLD-1";
        EXPECT_EQ(WriteSerialNumber(com, u, "SN-42"), c.result) << c.what;
        EXPECT_EQ(device.answers, c.reads) << c.what;
        EXPECT_EQ(u.Boxes(), Lines{c.box}) << c.what;
        // Only a number the device holds goes with the next bulk write.
        EXPECT_EQ(com.m_values[kItemSerialNumber], c.result == SerialWrite::Written ? "SN-42" : "OLD-1") << c.what;
        com.SetUserInterface(ui);
    }
}

} // namespace
