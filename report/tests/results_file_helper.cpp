// A second program beside the report tests, for what must happen in another process: holding the
// results file's lock, or appending reports at the same time as another copy of itself.
//   results_file_helper hold PATH                 locks PATH, says "locked", holds it until the
//                                                 end of standard input
//   results_file_helper append PATH WRITER COUNT  after a line on standard input, appends COUNT
//                                                 reports; says "ok" or the error
// Qt's own argument list, so that a Chinese path arrives intact on Windows too.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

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
    if (args.size() == 3 && args[1] == u"hold") {
        korvane::results_file_system::OpenFile file;
        if (file.open(args[2]) != 0 || file.tryLock() != 0) return 1;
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
    return 2;
}
