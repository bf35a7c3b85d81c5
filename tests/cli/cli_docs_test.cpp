// What users read and type besides the programs: the manual pages must
// list the same commands and options as --help, and the bash completion must
// offer what ovractl takes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/fixtures/cli_fixture.h"
#include "tests/support/helpers/shell_output.h"

namespace {

std::string SourceFile(const std::string& relative) {
    return ReadFileBytes(std::string(OVRA_SOURCE_DIR) + "/" + relative);
}

std::string HelpOf(const std::string& program) {
    return OutputOf(std::string(OVRA_BIN_DIR) + "/" + program + " --help");
}

// The block of --help that starts with the line `title` and ends at the
// next blank line.
std::string HelpBlock(const std::string& help, const std::string& title) {
    const std::size_t start = help.find("\n" + title + "\n");
    if (start == std::string::npos) return {};
    const std::size_t end = help.find("\n\n", start + 1);
    return help.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

// The heads of --help's entries that `pattern` picks, without their
// descriptions: "  settings read FILE" -> "settings read FILE",
// "  --com N             link ..." -> "--com N".
std::vector<std::string> HelpHeads(const std::string& help, const std::regex& pattern) {
    std::vector<std::string> heads;
    for (const std::string& line : Lines(help)) {
        if (!std::regex_search(line, pattern)) continue;
        std::string head = line.substr(2);
        head = head.substr(0, head.find("  "));
        heads.push_back(head);
    }
    return heads;
}

// A roff line as text: font changes dropped, "\-" as "-".
std::string PlainRoff(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    return line;
}

// The tags of the tagged paragraphs (.TP) in the section `section` of a
// manual page, as plain text.
std::vector<std::string> ManTags(const std::string& page, const std::string& section) {
    std::vector<std::string> tags;
    bool inSection = false;
    bool tagNext = false;
    for (const std::string& line : Lines(page)) {
        if (line.rfind(".SH ", 0) == 0) inSection = line == ".SH " + section;
        if (!inSection) continue;
        if (tagNext) tags.push_back(PlainRoff(line));
        tagNext = line == ".TP";
    }
    return tags;
}

// Long options from tags such as "-y, --yes" or "--port NAME"; --help is
// left out, as not every --help describes itself.
std::vector<std::string> LongOptions(const std::vector<std::string>& tags) {
    std::vector<std::string> options;
    for (const std::string& tag : tags) {
        const std::size_t at = tag.find("--");
        if (at == std::string::npos || tag.size() == at + 2) continue; // "--" itself ends the options
        const std::string option = tag.substr(at);
        if (option != "--help") options.push_back(option);
    }
    return options;
}

TEST(ManualPages, OvractlListsTheCommandsAndOptionsOfItsHelp) {
    const std::string help = HelpOf("ovractl");
    const std::string page = SourceFile("docs/man/ovractl.1");
    ASSERT_NE(help, "");
    ASSERT_NE(page, "");
    const std::vector<std::string> commands = HelpHeads(HelpBlock(help, "Commands:"), std::regex("^  [a-z]"));
    EXPECT_GE(commands.size(), 18u);
    EXPECT_EQ(ManTags(page, "COMMANDS"), commands);
    EXPECT_EQ(LongOptions(ManTags(page, "OPTIONS")), LongOptions(HelpHeads(help, std::regex("^  -"))));
}

TEST(ManualPages, OvraSimListsTheOptionsOfItsHelp) {
    const std::string help = HelpOf("ovra-sim");
    const std::string page = SourceFile("docs/man/ovra-sim.1");
    ASSERT_NE(help, "");
    const std::vector<std::string> options = LongOptions(HelpHeads(help, std::regex("^  --")));
    EXPECT_GE(options.size(), 20u);
    EXPECT_EQ(LongOptions(ManTags(page, "OPTIONS")), options);
}

TEST(ManualPages, EveryProgramHasOneWithTheSections) {
    for (const char* name : {"ovractl", "ovra-sim", "OvraWin"}) {
        const std::string page = SourceFile(std::string("docs/man/") + name + ".1");
        for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH FILES",
                                    ".SH EXIT STATUS", ".SH EXAMPLES", ".SH SEE ALSO"})
            EXPECT_NE(page.find(std::string(section) + "\n"), std::string::npos) << name << ": " << section;
    }
}

// The completion as bash runs it for the words typed so far (the last one
// is the word being completed); what it offers, sorted.
class Completion : public ::testing::Test {
protected:
    Completion() {
        WriteFileBytes(m_work.File("complete.sh"),
                       "source \"$1\"; shift\n"
                       "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMPREPLY=()\n"
                       "_ovractl\n"
                       "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    }

    std::vector<std::string> Offered(const std::vector<std::string>& words) {
        std::string command = "cd '" + m_work.Path() + "' && PATH='" + OVRA_BIN_DIR + "':\"$PATH\" bash complete.sh '" +
                              OVRA_SOURCE_DIR + "/packaging/ovractl.bash-completion'";
        for (const std::string& w : words) command += " '" + w + "'";
        std::vector<std::string> offered;
        for (const std::string& line : Lines(OutputOf(command)))
            if (!line.empty()) offered.push_back(line);
        std::sort(offered.begin(), offered.end());
        return offered;
    }

    SimConfigHome m_home;
    TempDir m_work;
};

TEST_F(Completion, OffersCommandsOptionsPortsAndFiles) {
    // A port folder with COM7, and files to complete.
    std::filesystem::create_directories(m_home.Dir() + "/ZEL/ports");
    std::filesystem::create_symlink("/dev/null", m_home.Dir() + "/ZEL/ports/COM7");
    std::filesystem::create_directory(m_work.File("logs"));
    WriteFileBytes(m_work.File("logs/a.bin"), "");
    WriteFileBytes(m_work.File("logs/a.txt"), "");
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {{"ovractl", "se"}, {"serial", "settings"}},
        {{"ovractl", "--yes", "cl"}, {"clock"}},
        {{"ovractl", "clock", ""}, {"get", "set"}},
        {{"ovractl", "serial", "s"}, {"set"}},
        {{"ovractl", "--p"}, {"--port"}},
        {{"ovractl", "--no"}, {"--no-verify"}},
        {{"ovractl", "--no-verify", "settings", "w"}, {"write"}},
        {{"ovractl", "--port", ""}, {"COM7"}},
        {{"ovractl", "--port", "=", "CO"}, {"COM7"}},
        {{"ovractl", "--port", "COM7", "fi"}, {"find", "firmware"}},
        {{"ovractl", "--", "ver"}, {"version"}},
        {{"ovractl", "testmail", "-"}, {"--timeout"}},
        {{"ovractl", "testmail", "--timeout", ""}, {}},
        {{"ovractl", "decode", "logs/"}, {"logs/a.bin", "logs/a.txt"}},
        {{"ovractl", "syslog", "logs/a.b"}, {"logs/a.bin"}},
        {{"ovractl", "settings", "write", "lo"}, {"logs"}},
        {{"ovractl", "--a"}, {"--all"}},
        {{"ovractl", "--values", "lo"}, {"logs"}},
        {{"ovractl", "--all", "settings", "diff", "x.txt", "--values", "lo"}, {"logs"}},
        {{"ovractl", "settings", "write", "x.txt", "-"}, {"--values"}},
        {{"ovractl", "decode", "logs/a.bin", ""}, {}},
        {{"ovractl", "serial", "set", ""}, {}},
        {{"ovractl", "find", ""}, {}},
    };
    for (const Case& c : cases) {
        std::string typed;
        for (const auto& w : c.words) typed += "[" + w + "]";
        EXPECT_EQ(Offered(c.words), c.offered) << typed;
    }
}

TEST_F(Completion, OffersEveryCommandAndOptionOfTheHelp) {
    const std::string help = HelpOf("ovractl");
    std::vector<std::string> firstWords, options, subcommands;
    for (const std::string& head : HelpHeads(help, std::regex("^  [a-z]"))) {
        std::istringstream words(head);
        std::string first, second;
        words >> first >> second;
        firstWords.push_back(first);
        if (first == "settings") subcommands.push_back(second);
    }
    for (const std::string& head : HelpHeads(help, std::regex("^  -")))
        options.push_back(head.substr(0, head.find(' ')));
    for (auto* list : {&firstWords, &options, &subcommands}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    EXPECT_EQ(Offered({"ovractl", ""}), firstWords);
    EXPECT_EQ(Offered({"ovractl", "-"}), options);
    EXPECT_EQ(Offered({"ovractl", "settings", ""}), subcommands);
}

} // namespace
