#include "tests/support/qt/gui_env.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"

void EnsureGuiApp() {
    if (qApp) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
    frame::PrepareApplication();
}

void WhenModal(std::function<void()> step, int delayMs) {
    QTimer::singleShot(delayMs, qApp, [step = std::move(step)] {
        // A device wait that pumps before its window is up (a read in the
        // window's opening): the user acts once the window is there.
        if (frame::InDeviceWait() && !QApplication::activeModalWidget()) return WhenModal(step, 10);
        step();
    });
}

void SendKey(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

namespace {
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureGuiApp(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
