// The product serial number: read, write and commit, and the longest number
// the device can give back.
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
    line.Device([](const std::string&) { return "OK\r\n"; });
    EXPECT_TRUE(WriteSerialNumber(com, ui, ""));
    EXPECT_TRUE(WriteSerialNumber(com, ui, std::string(92, '9')));
    EXPECT_EQ(line.Writes(), (Lines{"[38]=\r", "write\r", "[38]=" + std::string(92, '9') + "\r", "write\r"}));
    EXPECT_EQ(ui.Boxes(), (Lines{J("製品連番[]を書き込みました。"),
                                 J("製品連番[") + std::string(92, '9') + J("]を書き込みました。")}));
    // The next bulk write sends the new number back, not the one read before.
    EXPECT_EQ(com.m_values[kItemSerialNumber], std::string(92, '9'));
}

TEST_F(SerialNumberPort, SerialNumberThatCouldNotBeReadBackIsRefused) {
    OpenPort();
    EXPECT_FALSE(WriteSerialNumber(com, ui, std::string(93, '9')));
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(ui.Boxes(), Lines{J("製品連番が長すぎます。(92バイトまで)\r\n書き込みませんでした。")});

    // A device that does not confirm: no message.
    RecordingUi u;
    line.Reply("NG\r\n");
    EXPECT_FALSE(WriteSerialNumber(com, u, "A1"));
    EXPECT_EQ(line.Writes(), Lines{"[38]=A1\r"});
    EXPECT_TRUE(u.Boxes().empty());
}

} // namespace
