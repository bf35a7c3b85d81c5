// Several devices at once: --all and --port given more than once, per-device
// values from a CSV file, the summary per device and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/codepage.h"
#include "tests/support/drivers/cli_process.h"
#include "tests/support/fixtures/firmware_file.h"
#include "tests/support/fixtures/sim_fixture.h"

namespace {

constexpr int kSerialSlot = 38;
constexpr int kRings = 15;
constexpr int kFaxId = 36;

class FleetTest : public ::testing::Test {
protected:
    static SimConfig Fast() {
        SimConfig config;
        config.restartMs = 200;
        config.lineGapMs = 20;
        return config;
    }

    // Device i is COM(i+1) with the serial number "SN-(i+1)".
    void StartDevices(const std::vector<SimConfig>& configs) {
        for (std::size_t i = 0; i < configs.size(); ++i) {
            m_sims.push_back(std::make_unique<SimInProcess>(configs[i], 0));
            ASSERT_TRUE(m_sims.back()->Ready()) << m_sims.back()->Error();
            auto table = m_sims.back()->Device().Table();
            table[kSerialSlot] = "SN-" + std::to_string(i + 1);
            m_sims.back()->Device().SetTable(table);
        }
        // Every fixture made its own port folder: the links go into the one
        // ovractl sees (the last).
        for (std::size_t i = 0; i < m_sims.size(); ++i) {
            m_links.push_back(std::make_unique<SimPortLink>());
            std::string error;
            ASSERT_TRUE(m_links.back()->Create(SimComLinkPath(static_cast<int>(i) + 1), m_sims[i]->SlavePath(), &error))
                << error;
        }
    }

    void TearDown() override {
        m_links.clear();
        while (!m_sims.empty()) m_sims.pop_back(); // each restores the environment the one before it saw
    }

    SimDevice& Device(int i) { return m_sims[static_cast<std::size_t>(i)]->Device(); }
    bool Received(int i, const std::string& line) { return Times(i, line) > 0; }
    long Times(int i, const std::string& line) {
        const auto received = m_sims[static_cast<std::size_t>(i)]->Received();
        return std::count(received.begin(), received.end(), line);
    }

    CliResult Run(std::vector<std::string> args) {
        CliRun run;
        run.args = std::move(args);
        run.workDir = m_work.Path();
        return RunOvractl(run);
    }

    // The common settings file: the factory table of device 0 as a file.
    std::string CommonFile() {
        const std::string path = m_work / "common.txt";
        CliRun run;
        run.args = {"--port", "COM1", "settings", "read", path};
        run.workDir = m_work.Path();
        EXPECT_EQ(RunOvractl(run).exitCode, 0);
        return path;
    }

    std::string ValuesFile(const std::string& utf8) {
        const std::string path = m_work / "devices.csv";
        WriteFileBytes(path, utf8);
        return path;
    }

    // The summary: the lines of stdout without a device's prefix.
    static std::vector<std::string> Summary(const CliResult& r) {
        std::vector<std::string> summary;
        for (const auto& line : Lines(r.out))
            if (line.find('\t') != std::string::npos) summary.push_back(line);
        return summary;
    }

    static std::string J8(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

    TempDir m_work;
    std::vector<std::unique_ptr<SimInProcess>> m_sims;
    std::vector<std::unique_ptr<SimPortLink>> m_links;
};

TEST_F(FleetTest, WritesEachDeviceItsOwnValuesAndNamesEveryOutcome) {
    SimConfig keeps = Fast();
    keeps.keepSlot = kRings; // confirms the write, keeps its old ring count
    SimConfig refuses = Fast();
    refuses.noYesFrom = 0; // answers NG to the first item line
    ASSERT_NO_FATAL_FAILURE(StartDevices({Fast(), keeps, refuses, Fast()}));
    const std::string common = CommonFile();
    const std::string values = ValuesFile(
        "serial,その他の設定/FAX-ID,その他の設定/着信ベル回数\r\n"
        "SN-1,\"03-1111, 本社\",3\r\n"
        "SN-2,03-2222,4\r\n"
        "SN-3,03-3333,5\r\n"
        "SN-4,03-4444,6\r\n");

    const CliResult r = Run({"--all", "--yes", "settings", "write", common, "--values", values});

    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(Summary(r), (std::vector<std::string>{"COM1\tSN-1\twritten\t2", "COM2\tSN-2\tfailed\t2",
                                                    "COM3\tSN-3\tfailed\t2", "COM4\tSN-4\twritten\t2"}));
    EXPECT_EQ(Device(0).Table()[kFaxId], J8("03-1111, 本社"));
    EXPECT_EQ(Device(0).Table()[kRings], "3");
    EXPECT_EQ(Device(3).Table()[kFaxId], "03-4444");
    EXPECT_EQ(Device(3).Table()[kRings], "6");
    // Each table is read twice before the write (two reads that agree, which
    // also give the summary its count) and, when the write went through,
    // once after it.
    EXPECT_EQ(Times(3, "rdsetup"), 3);
    EXPECT_EQ(Times(2, "rdsetup"), 2);
    // The read back names the slot the device kept, under that device's name.
    EXPECT_NE(r.err.find("COM2 SN-2: [15] "), std::string::npos) << r.err;
    // Every line of every device is whole and carries its device.
    for (const auto& line : Lines(r.err))
        EXPECT_TRUE(line.rfind("COM", 0) == 0 || line.rfind("ovractl", 0) == 0) << line;
}

TEST_F(FleetTest, RefusesTheValuesFileBeforeAnyDeviceIsWritten) {
    ASSERT_NO_FATAL_FAILURE(StartDevices({Fast(), Fast()}));
    const std::string common = CommonFile();
    struct Case {
        const char* name;
        std::string csv;
        std::string told; // in the messages
    };
    const Case cases[] = {
        {"unknown column", "serial,その他の設定/FAXID\nSN-1,1\nSN-2,2\n", "row 1, column B (その他の設定/FAXID)"},
        {"duplicate serial", "serial,その他の設定/FAX-ID\nSN-1,1\nSN-1,2\n", "row 3, column A (serial)"},
        {"too long", "serial,その他の設定/FAX-ID\nSN-1,1\nSN-2," + std::string(300, '9') + "\n",
         "row 3, column B (その他の設定/FAX-ID): too long: 300 bytes"},
        {"a device without a row", "serial,その他の設定/FAX-ID\nSN-1,1\n", "no row has the serial of COM2 SN-2"},
        {"a row without a device", "serial,その他の設定/FAX-ID\nSN-1,1\nSN-2,2\nSN-7,7\n",
         "row 4: no device has the serial SN-7"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run({"--yes", "settings", "write", common, "--all", "--values", ValuesFile(c.csv)});
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_FALSE(Received(0, "wrsetup") || Received(1, "wrsetup")) << c.name;
    }
}

TEST_F(FleetTest, ExitStatusAndSummaryPerCommand) {
    SimConfig silent = Fast();
    silent.silent = true;
    ASSERT_NO_FATAL_FAILURE(StartDevices({Fast(), Fast(), silent}));
    const std::string common = CommonFile();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> summary;
    };
    const Case cases[] = {
        {"every device answers",
         {"--port", "COM1", "--port", "COM2", "version"},
         0,
         {"COM1\tSN-1\tdone", "COM2\tSN-2\tdone"}},
        {"one device is silent",
         {"--port", "COM1", "--port", "COM3", "serial", "get"},
         1,
         {"COM1\tSN-1\tdone", "COM3\t?\tnot found"}},
        {"nothing would change",
         {"--port", "COM1", "--port", "COM2", "settings", "diff", common},
         0,
         {"COM1\tSN-1\tsame\t0", "COM2\tSN-2\tsame\t0"}},
        {"diff: a silent device is trouble",
         {"--port", "COM1", "--port", "COM3", "settings", "diff", common},
         2,
         {"COM1\tSN-1\tsame\t0", "COM3\t?\tnot found"}},
        {"the same port twice", {"--port", "COM1", "--port", "COM1", "version"}, 2, {}},
        {"a command for one device", {"--all", "erase"}, 2, {}},
        {"--all with --port", {"--all", "--port", "COM1", "version"}, 2, {}},
        {"--values without a write", {"--values", common, "version"}, 2, {}},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
        EXPECT_EQ(Summary(r), c.summary) << c.name;
    }
    // A device on two names is one port.
    const CliResult twice = Run({"--port", "COM1", "--port", m_sims[0]->SlavePath(), "version"});
    EXPECT_EQ(twice.exitCode, 2);
}

TEST_F(FleetTest, DiffWithValuesShowsEachDevicesChangesUnderItsName) {
    ASSERT_NO_FATAL_FAILURE(StartDevices({Fast(), Fast()}));
    const std::string common = CommonFile();
    // Excel in Japan saves CP932 with CR LF.
    const std::string values =
        ValuesFile(platform::Utf8ToCp932("port,その他の設定/着信ベル回数\r\nCOM1,2\r\nCOM2,7\r\n"));
    const CliResult r = Run({"settings", "diff", common, "--all", "--values", values});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(Summary(r), (std::vector<std::string>{"COM1\tSN-1\tsame\t0", "COM2\tSN-2\tdiffers\t1"}));
    EXPECT_NE(r.out.find("COM2 SN-2: [15] その他の設定/着信ベル回数: 2 → 7\n"), std::string::npos) << r.out;
}

TEST_F(FleetTest, FirmwareAsksOnceAndSendsOneFileToEveryDevice) {
    ASSERT_NO_FATAL_FAILURE(StartDevices({Fast(), Fast()}));
    const std::string mot = m_work / "ovrafirm.mot";
    WriteFileBytes(mot, FirmwareFileText(20));

    // No terminal to answer on: asked once, cancelled, nothing sent.
    const CliResult no = Run({"--all", "firmware", mot});
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_FALSE(Received(0, "update") || Received(1, "update"));

    const CliResult yes = Run({"--all", "--yes", "firmware", mot});
    EXPECT_EQ(yes.exitCode, 0) << yes.err;
    EXPECT_EQ(Summary(yes), (std::vector<std::string>{"COM1\tSN-1\tdone", "COM2\tSN-2\tdone"}));
}

TEST_F(FleetTest, FirmwareRefusesDevicesOfMoreThanOneKind) {
    SimConfig other = Fast();
    other.identity = "ZEL OvraPro Version 2.0.1";
    ASSERT_NO_FATAL_FAILURE(StartDevices({Fast(), other}));
    const std::string mot = m_work / "ovrafirm.mot";
    WriteFileBytes(mot, FirmwareFileText(20));
    const CliResult r = Run({"--all", "--yes", "firmware", mot});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("COM2 SN-2: ZEL OvraPro"), std::string::npos) << r.err;
    EXPECT_FALSE(Received(0, "update") || Received(1, "update"));
}

// The file is checked first and read again just before the transfer: one
// changed in between (a second copy being saved over it) would give the
// devices different firmware, so none is sent anything.
TEST_F(FleetTest, FirmwareFileChangedAfterItsCheckReachesNoDevice) {
    SimConfig slow = Fast();
    slow.slowAfterProbeMs = 300; // identifying the devices takes a while
    ASSERT_NO_FATAL_FAILURE(StartDevices({slow, slow}));
    const std::string mot = m_work / "ovrafirm.mot";
    WriteFileBytes(mot, FirmwareFileText(20));

    CliResult r;
    std::thread run([&] { r = Run({"--all", "--yes", "firmware", mot}); });
    // The serial number is asked once the file has been checked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Received(0, "[38]?") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool asked = Received(0, "[38]?");
    WriteFileBytes(mot, FirmwareFileText(21));
    run.join();

    ASSERT_TRUE(asked) << r.err;
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err, "ovractl: " + mot + " changed since it was checked; no device was written\n");
    EXPECT_TRUE(Summary(r).empty()) << r.out;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Found, connected, asked its serial number and kind; nothing after.
        EXPECT_EQ(m_sims[static_cast<std::size_t>(i)]->Received(),
                  (std::vector<std::string>{"?", "?", "[38]?", "?"}));
    }
}

TEST_F(FleetTest, CtrlCStopsEveryWorker) {
    SimConfig slow = Fast();
    slow.restartMs = 20000; // the write waits for the restart
    ASSERT_NO_FATAL_FAILURE(StartDevices({slow, slow}));
    const std::string common = CommonFile();
    CliRun run;
    run.args = {"--all", "settings", "write", common};
    run.workDir = m_work.Path();
    run.signals = {{1500, SIGINT}};
    const CliResult r = RunOvractl(run);
    EXPECT_EQ(r.signal, SIGINT) << r.err;
    EXPECT_LT(r.elapsedMs, 6000);
    EXPECT_EQ(Summary(r), (std::vector<std::string>{"COM1\tSN-1\tstopped\t0", "COM2\tSN-2\tstopped\t0"}));
}

} // namespace
