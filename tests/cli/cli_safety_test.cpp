// ovractl as a careful Linux tool: device text that cannot drive the
// terminal, passwords kept out of verbose output, no silent replacing of
// output files, odd input files refused, lock files of other programs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/platform/codepage.h"
#include "tests/support/fixtures/cli_fixture.h"

namespace {

namespace fs = std::filesystem;

bool HasRawControl(const std::string& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) return true;
    }
    return false;
}

// The device answers "?" and "T?" with a retitle, a clear-screen and a DEL
// after the text; the terminal sees them as \xNN, in results and messages.
TEST(CliSafety, DeviceTextShowsItsControlCharactersAsEscapes) {
    SimProcess sim({"--terminal-escapes"});
    ASSERT_TRUE(sim.Ready()) << sim.Error();
    const std::string shown = " \\x1b]0;ovra-sim\\x07\\x1b[2J\\x7f\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"version"}, {"clock", "get"}}) {
        SCOPED_TRACE(args.front());
        CliRun run;
        run.args = args;
        const CliResult r = RunOvractl(run);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_FALSE(HasRawControl(r.out)) << r.out;
        EXPECT_FALSE(HasRawControl(r.err)) << r.err;
        ASSERT_GE(r.out.size(), shown.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - shown.size()), shown);
    }
}

// What ovractl repeats of its own input (paths, arguments, lines of a
// command file) cannot drive the terminal either: control characters, and
// bytes that are not UTF-8 (a lone 0x9b is the C1 CSI), appear as \xNN.
TEST_F(CliTest, PathsArgumentsAndFileLinesShowTheirControlCharactersAsEscapes) {
    StartDevice();
    const std::string title = "\x1b]0;pwned\x07";
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string input;
        std::string shown; // in stderr
        int exitCode;
    } cases[] = {
        // The console tells and goes on with the next line.
        {"a console line the device cannot take", {"console"}, title + "\xF0\x9F\x98\x80\n",
         "\"\\x1b]0;pwned\\x07\xF0\x9F\x98\x80\" has characters the device cannot store (CP932)", 0},
        {"a missing file", {"settings", "write", title + ".txt"}, "", "\\x1b]0;pwned\\x07.txt: ", 1},
        {"a missing firmware file", {"--yes", "firmware", title + ".mot"}, "", "\\x1b]0;pwned\\x07.mot", 1},
        {"an unknown option", {"--\x1b[2J"}, "", "unknown option --\\x1b[2J", 2},
        {"an unknown command", {"\x9b" "2J"}, "", "unknown command '\\x9b2J'", 2},
        {"a serial number the device cannot take", {"serial", "set", "\x07\xE2\x98\x83"}, "", "\\x07", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CliResult r = Run(c.args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_FALSE(HasRawControl(r.err)) << r.err;
        EXPECT_EQ(r.err.find("\x9b" "2J"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, VerboseOutputLeavesOutTheThreePasswords) {
    StartDevice();
    const std::string path = m_work.File("secrets.txt");
    WriteFileBytes(path, J("[接続設定]\r\n接続パスワード=conn-secret\r\nSMTP認証Pass=smtp-secret\r\n"
                           "POP認証Pass=pop-secret\r\nSMTP=smtp.example.jp\r\n"));
    const CliResult r = Run({"--verbose", "settings", "write", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("アイテム[20]=smtp.example.jpを書き込み"), std::string::npos) << r.err;
    for (const char* secret : {"conn-secret", "smtp-secret", "pop-secret"}) {
        EXPECT_EQ(r.err.find(secret), std::string::npos) << secret;
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
    }
    // They reached the device all the same.
    EXPECT_EQ(Device().Table()[2], "conn-secret");
    EXPECT_EQ(Device().Table()[23], "smtp-secret");
    EXPECT_EQ(Device().Table()[34], "pop-secret");
}

// A script run twice must not lose its first output: without --force an
// existing file is refused before the device is asked for anything.
TEST_F(CliTest, AnExistingOutputFileIsReplacedOnlyWithForce) {
    StartDevice();
    const std::string log = m_work.File("log.bin");
    const std::string fax = m_work.File("ovra_0312345678_20240131_235959.tiff"); // the default name
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string existing;    // the file that must survive
        std::string deviceAsked; // the command the device must not get without --force
    } cases[] = {
        {"syslog FILE", {"syslog", log}, log, "logread"},
        {"rescue, default name", {"rescue"}, fax, "fileread"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFileBytes(c.existing, "precious");
        ::chmod(c.existing.c_str(), 0644);
        const CliResult refused = Run(c.args);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(" exists; --force replaces it"), std::string::npos) << refused.err;
        EXPECT_EQ(ReadFileBytes(c.existing), "precious");
        EXPECT_FALSE(DeviceReceived(c.deviceAsked));

        std::vector<std::string> forced = c.args;
        forced.insert(forced.begin(), "--force");
        const CliResult replaced = Run(forced);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
        EXPECT_NE(ReadFileBytes(c.existing), "precious");
        EXPECT_EQ(fs::status(c.existing).permissions(), fs::perms(0644)); // the user's choice stays
    }

    // decode's text file.
    const std::string text = m_work.File("log.txt");
    WriteFileBytes(text, "precious");
    const CliResult refused = Run({"decode", log});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "ovractl: " + text + " exists; --force replaces it\n");
    EXPECT_EQ(ReadFileBytes(text), "precious");
    EXPECT_EQ(Run({"--force", "decode", log}).exitCode, 0);
    EXPECT_NE(ReadFileBytes(text), "precious");

    // settings read merges into its file: that is what it is for.
    const std::string ini = m_work.File("mine.ini");
    WriteFileBytes(ini, "[memo]\r\nowner=sato\r\n");
    ::chmod(ini.c_str(), 0600);
    const CliResult merged = Run({"settings", "read", ini});
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(ReadFileBytes(ini).rfind("[memo]\r\nowner=sato\r\n", 0), 0u);
}

// Passwords do not go silently into a file others can read: settings read
// refuses such a file without --force; with it, the file keeps its mode
// and owner and the user is told in the tool's own words.
TEST_F(CliTest, SettingsAreWrittenIntoAFileOthersCanReadOnlyWithForce) {
    StartDevice();
    const std::string ini = m_work.File("shared.ini");
    for (const mode_t mode : {0644, 0640}) {
        SCOPED_TRACE(mode);
        WriteFileBytes(ini, "[memo]\r\nowner=sato\r\n");
        ::chmod(ini.c_str(), mode);
        const std::size_t received = m_sim->Received().size();
        const CliResult refused = Run({"settings", "read", ini});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "ovractl: " + ini +
                                   " belongs to another user or others can read it; --force writes into it anyway\n");
        EXPECT_EQ(ReadFileBytes(ini), "[memo]\r\nowner=sato\r\n");
        EXPECT_EQ(m_sim->Received().size(), received); // the device is not even asked

        const CliResult forced = Run({"--force", "settings", "read", ini});
        EXPECT_EQ(forced.exitCode, 0) << forced.err;
        EXPECT_EQ(forced.err.rfind("このファイルは他のユーザーも読むことができます。\n" + ini + "\n", 0), 0u)
            << forced.err;
        EXPECT_EQ(fs::status(ini).permissions(), fs::perms(mode));
        EXPECT_NE(ReadFileBytes(ini).find("[memo]\r\nowner=sato\r\n"), std::string::npos);
    }
}

// The ovractl child working in `folder` (0 when there is none).
pid_t OvractlIn(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec).filename() != "ovractl" || ec) continue;
        if (fs::read_symlink(entry.path() / "cwd", ec) == fs::path(folder) && !ec) return std::stoi(name);
    }
    return 0;
}

bool HasHiddenFile(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string()[0] == '.') return true;
    return false;
}

// Ended from outside while the log comes in (SIGTERM, SIGHUP, Ctrl-C): no
// hidden temporary file stays in the user's folder.
TEST_F(CliTest, AnInterruptedSaveLeavesNoTemporaryFile) {
    StartDevice();
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        bool sent = false;
        std::thread killer([&] {
            // The temporary file is there from the first log line to the
            // end of the second of silence after the last.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < until && !HasHiddenFile(m_work.Path()))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (const pid_t pid = OvractlIn(m_work.Path())) sent = ::kill(pid, sig) == 0;
        });
        const CliResult result = Run({"--force", "syslog", "log.bin"});
        killer.join();
        ASSERT_TRUE(sent);
        EXPECT_FALSE(HasHiddenFile(m_work.Path()));
        (void)result;
    }
}

TEST_F(CliTest, NewOutputFilesAreTheUsersAlone) {
    StartDevice();
    const CliResult log = Run({"syslog", m_work.File("new.bin")});
    ASSERT_EQ(log.exitCode, 0) << log.err;
    const CliResult settings = Run({"settings", "read", m_work.File("new.txt")});
    ASSERT_EQ(settings.exitCode, 0) << settings.err;
    for (const char* name : {"new.bin", "new.txt"})
        EXPECT_EQ(fs::status(m_work.File(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
}

// Device nodes, pipes and huge files named as inputs end the command at
// once with a message; the device is not asked to take anything.
TEST_F(CliTest, OddInputFilesAreRefusedQuickly) {
    StartDevice();
    const std::string fifo = m_work.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = m_work.File("huge.txt");
    WriteFileBytes(huge, "");
    fs::resize_file(huge, 100LL * 1000 * 1000); // sparse
    struct Case {
        std::vector<std::string> args;
        std::string errPart;
    } cases[] = {
        // ovractl's own English, or the procedures' Japanese: never both in one message.
        {{"settings", "write", "/dev/zero"}, "ovractl: /dev/zero: not a regular file\n"},
        {{"settings", "write", fifo}, "ovractl: " + fifo + ": not a regular file\n"},
        {{"settings", "write", huge}, "設定ファイルを読み込めません。\n" + huge + "\nファイルが大きすぎます（1048576バイトまで）。\n"},
        {{"--yes", "firmware", "/dev/zero"}, "\n通常のファイルではありません。"},
        {{"--yes", "firmware", fifo}, "\n通常のファイルではありません。"},
        {{"--yes", "firmware", huge}, "\nファイルが大きすぎます（67108864バイトまで）。"},
        {{"decode", fifo}, "ovractl: " + fifo + ": not a regular file\n"},
        {{"decode", "/dev/zero"}, "ovractl: /dev/zero: not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back() + " " + c.args[c.args.size() - 2]);
        const auto start = std::chrono::steady_clock::now();
        CliRun run;
        run.args = c.args;
        run.workDir = m_work.Path();
        run.timeoutMs = 10000;
        const CliResult r = RunOvractl(run);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    EXPECT_FALSE(DeviceReceived("wrsetup"));
    EXPECT_FALSE(DeviceReceived("update"));
}

// Serial programs leave /var/lock/LCK..<device> with their process id; such
// a port is in use, and the message says so.
TEST_F(CliTest, ALockFileOfAnotherProgramMakesThePortInUse) {
    StartDevice();
    const std::string lock = "/var/lock/LCK.." + fs::path(m_sim->SlavePath()).filename().string();
    {
        std::ofstream out(lock);
        if (!out) GTEST_SKIP() << "cannot write lock files in /var/lock (needs root or the lock group)";
        out << "     " << getpid() << "\n"; // this test process: alive
    }
    const CliResult r = Run({"find"});
    fs::remove(lock);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Ovraに接続できません。\nCOM1 (" + m_sim->SlavePath() + ") は他のプログラムが使用中です。\n");
    EXPECT_EQ(Run({"find"}).exitCode, 0); // the lock gone, the port is free again
}

} // namespace
