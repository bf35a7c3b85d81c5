#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/platform/codepage.h"
#include "tests/support/cli_process.h"
#include "tests/support/sim_fixture.h"

// ovractl against the simulated device: the device runs in the test process
// (so a test can set its faults and look at its table), the tool as a child
// process in a temporary working folder.
class CliTest : public ::testing::Test {
protected:
    static SimConfig FastDevice() {
        SimConfig config;
        config.restartMs = 200;
        config.lineGapMs = 20;
        return config;
    }

    void StartDevice(SimConfig config = FastDevice()) {
        m_sim = std::make_unique<SimInProcess>(std::move(config));
        ASSERT_TRUE(m_sim->Ready()) << m_sim->Error();
    }
    SimDevice& Device() { return m_sim->Device(); }

    CliResult Run(std::vector<std::string> args, std::string input = {}) {
        CliRun run;
        run.args = std::move(args);
        run.input = std::move(input);
        run.workDir = m_work.Path();
        return RunOvractl(run);
    }

    // Lines the device received, from the first one equal to `from` on.
    std::vector<std::string> ReceivedFrom(const std::string& from) {
        std::vector<std::string> all = m_sim->Received();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == from) return {all.begin() + static_cast<long>(i), all.end()};
        return {};
    }
    bool DeviceReceived(const std::string& line) { return !ReceivedFrom(line).empty(); }

    static std::string U(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

    TempDir m_work;
    std::unique_ptr<SimInProcess> m_sim;
};
