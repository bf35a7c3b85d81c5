#pragma once
// The pages against the simulated device on a pseudo-terminal (real serial
// layer, real time): the program found the device, whose own slots hold
// something worth keeping, and loaded its table at start-up.
#include <memory>

#include "core/platform/clock.h"
#include "core/platform/serial_line.h"
#include "core/settings/profile.h"
#include "qt/frame/qt_user_interface.h"
#include "tests/support/qt/pages_driver.h"
#include "tests/support/fixtures/sim_fixture.h"

namespace pagestest {

class SimPagesTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        theApp.m_store.DefineItems(EmptyProfile());
        theApp.m_com.m_bValuesRead = false;
        theApp.m_com.SetUserInterface(m_ui);
        theApp.m_com.SetPortOpener(platform::SystemPorts());
        theApp.m_com.SetClock(platform::SystemClock());
        theApp.m_com.SetOnlyPort(m_sim->ComName());
        ASSERT_TRUE(m_sim->Ready()) << m_sim->Error();
        auto table = m_sim->Device().Table();
        table[kItemSerialNumber] = "OV-2026-0815";
        m_sim->Device().SetTable(table);
        ASSERT_TRUE(theApp.m_com.Connect());
        theApp.m_store.LoadDeviceSettings(theApp.m_com, m_ui, false);
        ASSERT_TRUE(theApp.m_store.m_bSettingsLoaded);
    }
    void TearDown() override {
        theApp.m_com.Close();
        theApp.m_com.SetOnlyPort("");
        theApp.m_com.SetUserInterface(NullUserInterface());
        m_sim.reset();
        PagesTest::TearDown();
    }

    QtUserInterface m_ui;
    std::unique_ptr<SimInProcess> m_sim = std::make_unique<SimInProcess>();
};

} // namespace pagestest
