// Starts Korvane: the application with its name and version, the toolkit's own texts in Chinese
// (PRC), and the main window. The program reads no argument, setting or file of its own; the one
// look at the environment is whether there is a display at all, so that a machine without one gets
// a plain sentence instead of the toolkit's abort.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "korvane_version.h"
#include "main_window.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool hasDisplay(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    // The toolkit's own option picks a platform that may need no display.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return true;
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!hasDisplay(argc, argv)) {
        std::fputs(
            "korvane: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set); start it from a desktop session, or without one as: xvfb-run -a korvane\n",
            stderr);
        return 2;
    }

#ifdef SIGXFSZ
    // A results file at the size limit must come back as a write error that the report undoes
    // and the window shows, not end the program and lose the inputs.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Korvane"_s);
    QApplication::setApplicationDisplayName(u"Korvane"_s);
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(u"korvane"_s);

    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    korvane::MainWindow window;
    window.show();
    return QApplication::exec();
}
