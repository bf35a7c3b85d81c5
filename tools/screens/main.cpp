// ovra-screens OUTDIR [NAME...]: renders the program's windows to PNG files
// (NN_name.png) for review, without a device and without a display
// (QT_QPA_PLATFORM=offscreen). Windows are listed in screens.cpp.
// ovra-screens --live [NAME...]: shows the windows one at a time on the
// display instead, each until a line comes on standard input (its name is
// printed once it is shown), for the checks through the accessibility bus.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWidget>

#include "desktop/app/startup.h"
#include "qt/app/ovra_win_app.h"
#include "qt/frame/frame.h"
#include "qt/frame/qt_user_interface.h"
#include "tools/screens/screens.h"

namespace {

// Shows `window` (events keep running) until a line or the end comes on
// standard input; false at the end.
bool ShowUntilLine(QWidget* window, const char* name) {
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::processEvents();
    std::printf("%s\n", name);
    std::fflush(stdout);
    QEventLoop loop;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    bool more = false;
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        char c = 0;
        while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
        more = c == '\n';
        loop.quit();
    });
    loop.exec();
    window->close();
    delete window;
    QApplication::processEvents();
    return more;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR|--live [NAME...]\n", argv[0]);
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

    const bool live = std::string(argv[1]) == "--live";
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!live) QDir().mkpath(outDir);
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
        if (live) {
            if (!ShowUntilLine(window, screen.name)) break;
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
