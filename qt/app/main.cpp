/*
 * Opens any missing standard streams (exit code 1 on failure), creates the QApplication, then runs
 * the application object.
 */
#include <QApplication>

#include "core/platform/terminal.h"
#include "qt/app/ovra_win_app.h"

int main(int argc, char** argv) {
    if (!platform::OpenMissingStandardStreams()) return 1;
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("ovrawin"));
    return theApp.InitInstance(argc, argv);
}
