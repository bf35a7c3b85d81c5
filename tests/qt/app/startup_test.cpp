// The program's start-up as a process: one copy per executable name.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <QTimer>

#include "core/platform/single_instance.h"
#include "core/platform/user_paths.h"
#include "qt/app/ovra_win_app.h"
#include "qt/app/ovra_win_dlg.h"
#include "qt/frame/frame.h"
#include "tests/support/qt/gui_env.h"
#include "tests/support/fixtures/sim_fixture.h"

extern char** environ;

namespace {

const char* const kChildResult = "OVRA_APP_CHILD_RESULT";

// In a child started by the test below, the test program plays the desktop
// program: it runs the start-up with boxes recorded, closes the main window
// as soon as it is on screen, writes what happened and ends.
class StartUpChild : public ::testing::Environment {
public:
    void SetUp() override {
        const char* resultPath = std::getenv(kChildResult);
        if (!resultPath) return;
        EnsureGuiApp();
        frame::testing::BeginScript();
        bool windowShown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CMainDialog* main = theApp.m_qtUi.MainWindow();
            if (main && main->isVisible()) {
                windowShown = true;
                main->close();
            }
        });
        poll.start(20);
        static char name[] = "child";
        static char* argv[] = {name, nullptr};
        const int code = theApp.InitInstance(1, argv);
        std::ofstream out(resultPath);
        out << "exit=" << code << "\nwindow=" << windowShown << "\nappdir=" << theApp.m_strAppDir << "\n";
        for (const QString& text : frame::testing::ShownTexts()) out << "box=" << text.toStdString() << "\n";
        out.close();
        std::_Exit(0);
    }
};
const auto* const kChild = ::testing::AddGlobalTestEnvironment(new StartUpChild);

// Runs `program` as a start-up child; what it wrote.
std::string RunChild(const std::string& program, const std::string& resultPath) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildResult) + "=" + resultPath);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return "spawn failed";
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "timed out";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(resultPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppStartUp, OneCopyPerExecutableName) {
    SimConfigHome home; // no device, no profile
    namespace fs = std::filesystem;
    const std::string self = platform::ExecutablePath();
    ASSERT_FALSE(self.empty());
    const fs::path dir = home.Dir();

    // This process holds the name of the test program, as a running copy would.
    ASSERT_TRUE(platform::AcquireSingleInstance(fs::path(self).stem().string()));
    const std::string second = RunChild(self, (dir / "second.txt").string());
    EXPECT_EQ(second, "exit=0\nwindow=0\nappdir=\nbox=Ovraは既に起動しています。\n");

    // The same program stored under another name runs beside it.
    const fs::path copy = dir / "OvraWinCopy";
    fs::copy_file(self, copy);
    fs::permissions(copy, fs::perms::owner_all);
    const std::string other = RunChild(copy.string(), (dir / "other.txt").string());
    EXPECT_EQ(other, "exit=0\nwindow=1\nappdir=" + dir.string() + "/\n");
}

} // namespace
