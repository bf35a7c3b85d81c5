#include <QApplication>

#include "qt/app/ovra_win_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("ovrawin"));
    return theApp.InitInstance(argc, argv);
}
