#include "tests/support/qt/gui_env.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "qt/frame/frame.h"

void EnsureGuiApp() {
    if (qApp) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
    frame::PrepareApplication();
}

void WhenModal(std::function<void()> step, int delayMs) { QTimer::singleShot(delayMs, qApp, std::move(step)); }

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
