// ovra-screens OUTDIR [NAME...]: renders the program's windows to PNG files
// (NN_name.png) for review, without a device and without a display
// (QT_QPA_PLATFORM=offscreen). Windows are listed in screens.cpp.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "desktop/app/startup.h"
#include "qt/app/ovra_win_app.h"
#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"
#include "tools/screens/screens.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [NAME...]\n", argv[0]);
        return 2;
    }
    // An empty per-user folder: no profile, no ports, so nothing reaches a
    // real device and the settings show their defaults.
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);

    QApplication application(argc, argv);
    frame::PrepareApplication();
    theApp.m_strVersion = ProductVersion();
    theApp.m_strAppDir = home.path().toStdString() + "/";
    // Boxes that a window's opening would show are recorded, not run.
    frame::testing::BeginScript();

    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    int number = 0;
    int failures = 0;
    for (const screens::Screen& screen : screens::All()) {
        ++number;
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i) wanted = wanted || screen.name == std::string(argv[i]);
        if (!wanted) continue;
        QWidget* window = screen.build();
        if (!window) {
            std::fprintf(stderr, "%s: not built\n", screen.name);
            ++failures;
            continue;
        }
        const QString path = QStringLiteral("%1/%2_%3.png")
                                 .arg(outDir)
                                 .arg(number, 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(screen.name));
        if (!screens::Grab(window).save(path)) {
            std::fprintf(stderr, "%s: cannot write %s\n", screen.name, qPrintable(path));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
        window->close();
        delete window;
        QApplication::processEvents();
    }
    return failures ? 1 : 0;
}
