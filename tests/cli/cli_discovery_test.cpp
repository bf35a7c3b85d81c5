// Discovery across several ports: ovractl against ovra-sim processes, silent
// ones among them, all in one port folder. Every port is asked at once, so a
// search costs one probe's time (5 units, about half a second) however many
// ports stay silent, and the lowest-numbered device still wins.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/drivers/cli_process.h"
#include "tests/support/fixtures/sim_fixture.h"

namespace {

using Steady = std::chrono::steady_clock;

class CliDiscoveryTest : public ::testing::Test {
protected:
    ~CliDiscoveryTest() override {
        // Each simulator changed XDG_CONFIG_HOME for its lifetime: undo in reverse.
        while (!m_sims.empty()) m_sims.pop_back();
    }

    // ovra-sim linked as COM<number> in the shared port folder.
    SimProcess& AddSim(int number, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--link", m_ports.Dir() + "/ZEL/ports/COM" + std::to_string(number)});
        m_sims.push_back(std::make_unique<SimProcess>(args, 0));
        EXPECT_TRUE(m_sims.back()->Ready()) << m_sims.back()->Error();
        return *m_sims.back();
    }

    struct Timed {
        CliResult result;
        long ms;
    };
    Timed Run(std::vector<std::string> args) {
        CliRun run;
        run.args = std::move(args);
        run.env["XDG_CONFIG_HOME"] = m_ports.Dir();
        run.workDir = m_work.Path();
        const auto start = Steady::now();
        CliResult result = RunOvractl(run);
        const long ms =
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
        return {result, ms};
    }

    static bool WasAsked(const SimProcess& sim) { return sim.Received() == std::vector<std::string>{"?"}; }

    SimConfigHome m_ports; // first made, last gone
    TempDir m_work;
    std::vector<std::unique_ptr<SimProcess>> m_sims;
};

TEST_F(CliDiscoveryTest, ThreeSilentPortsBelowTheDeviceCostOneProbeTime) {
    std::vector<SimProcess*> silent;
    for (int n = 1; n <= 3; ++n) silent.push_back(&AddSim(n, {"--silent"}));
    AddSim(5);

    const Timed find = Run({"find"});
    EXPECT_EQ(find.result.exitCode, 0) << find.result.err;
    EXPECT_EQ(find.result.out, "COM5\n");
    EXPECT_EQ(find.result.err, "");
    // Asked in turn, the three would cost 1.5 s.
    EXPECT_GE(find.ms, 500);
    EXPECT_LT(find.ms, 900);
    for (const SimProcess* sim : silent) EXPECT_TRUE(WasAsked(*sim)) << sim->SlavePath();

    // Every command starts with the same search.
    const Timed version = Run({"version"});
    EXPECT_EQ(version.result.exitCode, 0) << version.result.err;
    EXPECT_EQ(version.result.out, "Version 1.3.2 (sim)\n");
    EXPECT_LT(version.ms, 900);
}

TEST_F(CliDiscoveryTest, WithoutADeviceFourSilentPortsFailAfterOneProbeTime) {
    for (int n = 1; n <= 4; ++n) AddSim(n, {"--silent"});

    const Timed find = Run({"find"});
    EXPECT_EQ(find.result.exitCode, 1);
    EXPECT_EQ(find.result.out, "");
    EXPECT_EQ(find.result.err, "Ovraに接続できません。\n");
    EXPECT_GE(find.ms, 500);
    EXPECT_LT(find.ms, 900);
}

TEST_F(CliDiscoveryTest, ALateDeviceOnCom2WinsOverAQuickOneOnCom5) {
    AddSim(2, {"--delay", "300"});
    SimProcess& quick = AddSim(5);

    const Timed find = Run({"find"});
    EXPECT_EQ(find.result.exitCode, 0) << find.result.err;
    EXPECT_EQ(find.result.out, "COM2\n");
    EXPECT_GE(find.ms, 300);
    EXPECT_LT(find.ms, 900);
    // Asked as well, though above the device.
    EXPECT_TRUE(WasAsked(quick));
}

} // namespace
