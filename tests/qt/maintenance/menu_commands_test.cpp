// The main window's system log output and fax rescue against the simulated device.
#include <QAction>

#include "qt/app/ovra_win_dlg.h"
#include "tests/support/qt/logic_window.h"
#include "tests/support/qt/maint_fixture.h"
#include "tests/support/sim_fixture.h"

using namespace mainttest;

namespace {

class MaintenanceMenu : public MaintSimTest {};

TEST_F(MaintenanceMenu, LogOutputAndFaxRescueSaveWhatTheDeviceSends) {
    struct Case {
        const char* name;
        int id;
        const char* file;
        const char* command; // what the device must have been asked
        const char* message;
    };
    const Case cases[] = {
        {"system log", 32848, "log.bin", "logread", "システムログ出力が完了し、指定のフォルダに保存しました。"},
        {"fax rescue", 32849, "fax.tiff", "fileread", "救出に成功し、指定のフォルダに tiff形式で保存しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimConfig config;
        config.lineGapMs = 5;
        SimInProcess sim(config);
        ASSERT_TRUE(sim.Ready()) << sim.Error();
        frame::testing::ClearShown();
        const std::string path = sim.ConfigHome() + "/" + c.file;
        frame::testing::SetNextFileName(path);
        TestWindow<COvraWinDlg, OvraWinLogic> main(theApp.m_context);
        main.CommandAction(c.id)->trigger();

        EXPECT_EQ(Shown(), std::vector<QString>{U(c.message)});
        const auto received = sim.Received();
        EXPECT_EQ(std::count(received.begin(), received.end(), c.command), 1);
        const std::string saved = ReadFileBytes(path);
        if (c.id == 32848) {
            ASSERT_GE(saved.size(), 13u);
            std::string header = saved.substr(0, 13);
            for (char& b : header) b = static_cast<char>(b ^ 0xC6);
            EXPECT_EQ(header, "OvraSystemLog");
            EXPECT_GT(saved.size(), 13u) << "the log itself follows";
        } else {
            EXPECT_EQ(saved.substr(0, 2), "II") << "the device's TIFF bytes unchanged";
        }
        theApp.m_com.Close();
    }
}

} // namespace
