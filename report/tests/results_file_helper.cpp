// A second program beside the report tests, for what must happen in another process: holding the
// results file's lock, appending reports at the same time as another copy of itself, or finding
// the results file in an environment of its own.
//   results_file_helper hold PATH [KIND]          locks PATH as the program does, or only with
//                                                 flock or only with a record lock (KIND flock,
//                                                 record); says "locked", holds it until the end
//                                                 of standard input
//   results_file_helper append PATH WRITER COUNT  after a line on standard input, appends COUNT
//                                                 reports; says "ok" or the error
//   results_file_helper where [UID]               says where the results file is (after becoming
//                                                 user UID)
// Qt's own argument list, so that a Chinese path arrives intact on Windows too.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Another program's lock of one kind only, as programs that know just one of them take it.
bool lockOneKind(const QString& path, const QString& kind) {
#ifdef _WIN32
    Q_UNUSED(path);
    Q_UNUSED(kind);
    return false;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0) return false;
    if (kind == u"flock") return ::flock(fd, LOCK_EX) == 0;
    return kind == u"record" && ::lockf(fd, F_LOCK, 0) == 0;
#endif
}

}  // namespace

#include "report.h"
#include "report_test_support.h"
#include "results_file_system.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // what the test reads is what was written
#endif
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    char line[64];
    if ((args.size() == 3 || args.size() == 4) && args[1] == u"hold") {
        korvane::results_file_system::OpenFile file;
        bool created = false;
        if (args.size() == 4) {
            if (!lockOneKind(args[2], args[3])) return 1;
        } else if (file.open(args[2], created) != 0 || file.tryLock() != 0) {
            return 1;
        }
        out << "locked\n";
        out.flush();
        while (std::fgets(line, sizeof line, stdin)) {
        }
        return 0;
    }
    if (args.size() == 5 && args[1] == u"append") {
        const int writer = args[3].toInt();
        const int count = args[4].toInt();
        if (!std::fgets(line, sizeof line, stdin)) return 1;
        for (int i = 0; i < count; ++i) {
            const auto [record, time] = korvane::test::numberedReport(writer, i);
            if (const auto error = korvane::writeReport(record, time, args[2])) {
                out << error->number << '\n' << error->description;
                return 0;
            }
        }
        out << "ok";
        return 0;
    }
    if ((args.size() == 2 || args.size() == 3) && args[1] == u"where") {
#ifndef _WIN32
        if (args.size() == 3 && ::setuid(static_cast<uid_t>(args[2].toUInt())) != 0) return 1;
#endif
        out << korvane::resultsFilePath();
        return 0;
    }
    return 2;
}
