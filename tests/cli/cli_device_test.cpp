// ovractl's usage, discovery, version, clock, erase/format and serial number
// against the simulated device.
#include <ctime>
#include <regex>

#include "core/device/item_index.h"
#include "tests/support/fixtures/cli_fixture.h"

namespace {

// Each case runs with a config home that knows no port and must end with exit 2, an empty stdout,
// some text on stderr and never the cannot-connect message, so every one of these command lines is
// refused before a port is probed.
TEST(CliUsage, BadCommandLinesExitTwoWithoutTouchingAnyPort) {
    SimConfigHome home; // no port at all: a probe would fail with exit 1
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"settings"},
        {"settings", "load", "x.txt"},
        {"settings", "read"},
        {"clock"},
        {"find", "extra"},
        {"find", "--all", "extra"},
        {"settings", "diff"},
        {"settings", "restore", "a", "b"},
        {"--port"},
        {"--color", "find"},
        {"decode"},
        {"serial", "set"},
        {"serial", "set", "a", "b"},
        {"serial", "set", std::string(93, '7')},                              // longer than can be read back
        {"serial", "set", std::string(47, 'x') + "ｱ" + std::string(45, 'x')}, // 93 CP932 bytes
        {"serial", "set", "A\r\nB"},
        {"serial", "set", "\xE2\x82\xAC"}, // the euro sign has no CP932 code
        {"serial", "set", "\xC2\xA5"},     // the yen sign would be stored as a backslash
        {"testmail", "--timeout"},
        {"testmail", "--timeout", "soon"},
        {"testmail", "--wait", "5"},
    };
    // Each argument is shown in brackets so that an empty argument list, or an argument with
    // blanks or line breaks, can still be read in a failure message.
    for (const auto& args : cases) {
        CliRun run;
        run.args = args;
        const CliResult r = RunOvractl(run);
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        EXPECT_EQ(r.exitCode, 2) << shown << "\n" << r.err;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err, "") << shown;
        EXPECT_EQ(r.err.find("Ovraに接続できません。"), std::string::npos) << shown;
    }
}

// The help text must contain each listed word as a substring of stdout; their order and layout are
// not checked, so "find" is already met by "find [--all]".
TEST(CliUsage, HelpNamesEveryCommand) {
    CliRun run;
    run.args = {"--help"};
    const CliResult r = RunOvractl(run);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* word : {"ports",
                             "find",
                             "version",
                             "settings dump",
                             "settings read FILE",
                             "settings write FILE",
                             "find [--all]",
                             "settings diff FILE",
                             "settings backups",
                             "settings restore [BACKUP]",
                             "/ZEL/backups/",
                             "ovractl --all settings write ZelData.txt --values devices.csv",
                             "clock set",
                             "clock get",
                             "erase",
                             "format",
                             "serial get",
                             "serial set TEXT",
                             "testmail",
                             "firmware FILE",
                             "syslog [FILE]",
                             "rescue [FILE]",
                             "decode FILE",
                             "console",
                             "--port NAME",
                             "--all",
                             "--values CSV",
                             "--json",
                             "--yes",
                             "--verbose"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// With no port configured, each command that needs a device must exit 1, print nothing on stdout
// and print exactly the cannot-connect line; the exact stderr match also shows that no
// confirmation question was printed where --yes is given.
TEST(CliNoDevice, EveryDeviceCommandSaysItCannotConnect) {
    SimConfigHome home;
    const std::vector<std::vector<std::string>> cases = {
        {"find"},
        {"version"},
        {"settings", "dump"},
        {"clock", "get"},
        {"--yes", "erase"},
        {"serial", "get"},
        {"find", "--all"},
        {"settings", "backups"},
        {"--yes", "settings", "restore"},
    };
    for (const auto& args : cases) {
        CliRun run;
        run.args = args;
        const CliResult r = RunOvractl(run);
        // The last argument names the failing case, which is enough because each case ends in a
        // different word.
        EXPECT_EQ(r.exitCode, 1) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_EQ(r.err, "Ovraに接続できません。\n") << args.back();
    }
}

// A port given with --port that does not exist adds a second line naming it as typed, for a COM
// name as well as for a path, and the exit stays 1.
TEST(CliNoDevice, ANamedPortThatIsNotThereIsSaidToBeMissing) {
    SimConfigHome home;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--port", "COM7", "find"}, "COM7 が見つかりません。"},
        {{"--port", "/dev/null/none", "version"}, "/dev/null/none が見つかりません。"},
    };
    for (const auto& [args, line] : cases) {
        CliRun run;
        run.args = args;
        const CliResult r = RunOvractl(run);
        EXPECT_EQ(r.exitCode, 1) << args[1];
        EXPECT_EQ(r.err, "Ovraに接続できません。\n" + line + "\n") << args[1];
    }
}

// One simulated device is linked as COM1: ports prints the name and slave path separated by a tab,
// find names COM1, and --port also accepts the slave path itself.
TEST_F(CliTest, PortsFindAndVersion) {
    StartDevice();
    const CliResult ports = Run({"ports"});
    EXPECT_EQ(ports.exitCode, 0);
    EXPECT_EQ(ports.out, "COM1\t" + m_sim->SlavePath() + "\n");

    const CliResult find = Run({"find"});
    EXPECT_EQ(find.exitCode, 0) << find.err;
    EXPECT_EQ(find.out, "COM1\n");
    EXPECT_EQ(find.err, "");

    const CliResult byPath = Run({"--port", m_sim->SlavePath(), "find"});
    EXPECT_EQ(byPath.exitCode, 0) << byPath.err;

    const CliResult version = Run({"version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "Version 1.3.2 (sim)\n");
    EXPECT_EQ(version.err, "");
}

// An identity reply with no version number in it makes version fail with exit 1 and its no-reply
// message, not with an empty or partial version.
TEST_F(CliTest, VersionReplyWithoutVersionFails) {
    SimConfig config = FastDevice();
    config.identity = "ZEL Ovra";
    StartDevice(config);
    const CliResult r = Run({"version"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "OvraバージョンNo要求の応答が受け取れませんでした。\n");
}

// The device's wall clock is frozen, so the clock that was set does not move on; the test takes
// the T= line actually sent, checks that it encodes the local time of the run, and expects clock
// get to print the same fields back.
TEST_F(CliTest, ClockSetSendsLocalTimeAndClockGetReadsItBack) {
    StartDevice();
    // A frozen device wall clock: the device clock then stays at what was set.
    Device().SetWallClock([] { return std::time_t{1700000000}; });
    const std::time_t before = std::time(nullptr);
    const CliResult set = Run({"clock", "set"});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.err, "時刻校正をしました。\n");

    // Only the last T= line of all received lines is kept.
    std::string sent;
    for (const auto& line : m_sim->Received())
        if (line.rfind("T=", 0) == 0) sent = line;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(sent, m, std::regex(R"(T=(\d\d),(\d\d),(\d\d),(\d\d),(\d\d),(\d\d))"))) << sent;
    std::tm tm{};
    // tm_year counts from 1900 and the line carries two year digits, so "24" gives 100 + 24 = 124,
    // that is 2024.
    tm.tm_year = 100 + std::stoi(m[1]);
    tm.tm_mon = std::stoi(m[2]) - 1;
    tm.tm_mday = std::stoi(m[3]);
    tm.tm_hour = std::stoi(m[4]);
    tm.tm_min = std::stoi(m[5]);
    tm.tm_sec = std::stoi(m[6]);
    // A value of -1 lets mktime decide whether daylight saving applies, so the sent fields are
    // read back as local time, as they were written.
    tm.tm_isdst = -1;
    const std::time_t sentTime = std::mktime(&tm);
    // The sent time has whole seconds and lies between two time() readings taken around the
    // command, so both bounds are inclusive.
    EXPECT_GE(sentTime, before);
    EXPECT_LE(sentTime, after);

    const CliResult get = Run({"clock", "get"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    // The printed date puts "20" before the two year digits and keeps the other fields exactly as
    // they were sent.
    EXPECT_EQ(get.out, "20" + m[1].str() + "/" + m[2].str() + "/" + m[3].str() + " " + m[4].str() + ":" + m[5].str() +
                           ":" + m[6].str() + "\n");
    EXPECT_EQ(get.err, "");
}

// Without --yes and without a terminal every confirmation is Cancel: the
// command ends with exit 1 and its device command is never sent.
TEST_F(CliTest, QuestionsWithoutTerminalCancel) {
    StartDevice();
    // A small firmware file is enough here: the command only has to reach its confirmation
    // question.
    WriteFileBytes(m_work.File("fw.mot"), "S00600004844521B\r\nS9030000FC\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string command;
        std::string question;
    };
    const Case cases[] = {
        {{"erase"}, "erase", "Ovraの設定値を削除します。\nよろしいですか？"},
        {{"format"}, "format", "OvraのFaxデータがすべて削除されます。\nよろしいですか？"},
        {{"testmail"}, "testmail", "メール送信の動作確認をします。\nよろしいですか？"},
        {{"firmware", m_work.File("fw.mot")}, "update", "Ovra本体のファームを書き換えます。"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.command;
        EXPECT_EQ(r.out, "") << c.command;
        EXPECT_NE(r.err.find(c.question), std::string::npos) << c.command << "\n" << r.err;
        // DeviceReceived confirms that a cancelled question never lets the device command reach
        // the simulator.
        EXPECT_FALSE(DeviceReceived(c.command)) << c.command;
    }
}

// On a terminal the question and the result go to stdout: "n" cancels with exit 1 and sends
// nothing, "y" sends erase and exits 0.
TEST_F(CliTest, OnATerminalTheQuestionIsAsked) {
    StartDevice();
    CliRun run;
    run.args = {"erase"};
    run.terminal = true;
    run.input = "n\n";
    const CliResult no = RunOvractl(run);
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_NE(no.out.find("よろしいですか？ [y/N]"), std::string::npos) << no.out;
    EXPECT_FALSE(DeviceReceived("erase"));

    run.input = "y\n";
    const CliResult yes = RunOvractl(run);
    EXPECT_EQ(yes.exitCode, 0) << yes.out;
    EXPECT_NE(yes.out.find("Ovraの設定ファイルを初期化しました。"), std::string::npos) << yes.out;
    EXPECT_TRUE(DeviceReceived("erase"));
}

TEST_F(CliTest, EraseWithYesResetsTheTable) {
    StartDevice();
    std::vector<std::string> table = Device().Table();
    // The ring count is changed first so that a reset back to the factory table can be seen in the
    // comparison below.
    table[kItemRingCount] = "9";
    Device().SetTable(table);
    const CliResult r = Run({"--yes", "erase"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "Ovraの設定ファイルを初期化しました。\n");
    EXPECT_TRUE(DeviceReceived("erase"));
    EXPECT_EQ(Device().Table(), SimFactoryTable());
}

TEST_F(CliTest, FormatWithYesErasesTheFaxData) {
    StartDevice();
    // The simulator starts with fax data stored; without it, the check after format would prove
    // nothing.
    ASSERT_TRUE(Device().FaxStored());
    const CliResult r = Run({"--yes", "format"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "OvraのFaxデータを全消去しました。\n");
    EXPECT_FALSE(Device().FaxStored());
}

// The start of the "OK" line comes in the read that ends the line before it.
TEST_F(CliTest, FormatFindsAnOkLineSplitAcrossReads) {
    SimConfig config = FastDevice();
    // splitOkLine makes the simulator send the start of the OK line in the same read that ends the
    // line before it, so the reply parser has to join the pieces across reads.
    config.splitOkLine = true;
    StartDevice(config);
    const CliResult r = Run({"--yes", "format"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "OvraのFaxデータを全消去しました。\n");
}

TEST_F(CliTest, SerialNumberSetAndGetInCp932) {
    StartDevice();
    const CliResult factory = Run({"serial", "get"});
    EXPECT_EQ(factory.exitCode, 0) << factory.err;
    EXPECT_EQ(factory.out, U(SimFactoryTable()[38]) + "\n");

    // Full-width, half-width and leading and trailing blanks must all survive: the device stores
    // the CP932 form (J) and serial get prints the same UTF-8 text back.
    const std::string serial = " ＳＮ-ｱ12 "; // full and half width, blanks kept
    const CliResult set = Run({"serial", "set", serial});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.err, "製品連番[" + serial + "]を書き込みました。\n");
    EXPECT_EQ(Device().Table()[38], J(serial.c_str()));
    EXPECT_TRUE(DeviceReceived("write"));

    const CliResult get = Run({"serial", "get"});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, serial + "\n");
}

// Characters that input methods type for a CP932 character shown in another
// form are stored as that character, as the desktop program stores them.
TEST_F(CliTest, SerialNumberTakesTheCharactersTypedForCp932Ones) {
    StartDevice();
    // The stored bytes are the CP932 codes, and the echoed text shows the characters as read back
    // from those codes, not as they were typed.
    const CliResult set = Run({"serial", "set", "A〜‖−¢£¬"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(Device().Table()[38], "A\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA");
    EXPECT_EQ(set.err, "製品連番[A～∥－￠￡￢]を書き込みました。\n");
}

// A serial number whose stored text is "ERROR" is printed like any other value, with exit 0 and an
// empty stderr.
TEST_F(CliTest, SerialNumberErrorIsAValueNotAFailure) {
    StartDevice();
    std::vector<std::string> table = Device().Table();
    table[kItemSerialNumber] = "ERROR";
    Device().SetTable(table);
    const CliResult get = Run({"serial", "get"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "ERROR\n");
    EXPECT_EQ(get.err, "");
}

} // namespace
