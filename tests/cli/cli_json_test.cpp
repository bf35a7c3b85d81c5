// ovractl --json: every document parses as JSON and has the keys its
// example in ovractl(1) has.
#include <cstdio>
#include <utility>

#include "tests/support/fixtures/cli_fixture.h"
#include "tests/support/helpers/shell_output.h"

namespace {

// What the checker says of each (section, document), one line each.
std::string CheckedAgainstManual(const std::vector<std::pair<std::string, std::string>>& documents,
                                 const TempDir& work) {
    std::string command = std::string("python3 '") + OVRA_SOURCE_DIR + "/tests/cli/json/json_keys.py' '" +
                          OVRA_SOURCE_DIR + "/docs/man/ovractl.1'";
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string path = work / ("document" + std::to_string(i) + ".json");
        WriteFileBytes(path, documents[i].second);
        command += " '" + documents[i].first + "' '" + path + "'";
    }
    return OutputOf(command);
}

TEST_F(CliTest, JsonDocumentsHaveTheKeysOfTheManual) {
    StartDevice();
    ASSERT_EQ(Run({"settings", "read", m_work / "common.txt"}).exitCode, 0);
    WriteFileBytes(m_work / "ring.txt", ReadFileBytes(m_work / "common.txt"));
    ASSERT_EQ(Run({"--yes", "settings", "write", m_work / "common.txt"}).exitCode, 0); // a backup to list
    // A value with a byte CP932 cannot convert, and control characters.
    auto table = Device().Table();
    table[0] = "\x85\x40\x1b]0;x\x07";
    Device().SetTable(table);

    struct Case {
        const char* section;
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {"ports", {"ports"}, 0},
        {"find", {"find"}, 0},
        {"find --all", {"find", "--all"}, 0},
        {"version", {"version"}, 0},
        {"settings dump", {"settings", "dump"}, 0},
        {"settings diff", {"settings", "diff", m_work / "common.txt"}, 1},
        {"settings backups", {"settings", "backups"}, 0},
        {"clock get", {"clock", "get"}, 0},
        {"serial get", {"serial", "get"}, 0},
        {"several devices", {"--all", "version"}, 0},
        {"error", {"--port", "COM77", "version"}, 1},
    };
    std::vector<std::pair<std::string, std::string>> documents;
    std::string expected;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--json");
        const CliResult r = Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.section << "\n" << r.err;
        documents.emplace_back(c.section, r.out);
        expected += std::string(c.section) + ": ok\n";
    }
    EXPECT_EQ(CheckedAgainstManual(documents, m_work), expected);
}

TEST_F(CliTest, JsonKeepsDeviceTextThatDoesNotConvertAsEscapes) {
    StartDevice();
    auto table = Device().Table();
    table[0] = "\x85\x40\x1b]0;x\x07\x82\xa0";
    Device().SetTable(table);
    const CliResult r = Run({"--json", "settings", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 0x85 0x40 has no character in CP932; ESC and BEL are JSON escapes; あ converts.
    EXPECT_NE(r.out.find(R"("value":"\\x85@\u001b]0;x\u0007あ")"), std::string::npos) << r.out;
    // Options after the command, and --json where no document exists.
    EXPECT_EQ(Run({"settings", "dump", "--json"}).out, r.out);
    EXPECT_EQ(Run({"--json", "erase"}).exitCode, 2);
}

} // namespace
