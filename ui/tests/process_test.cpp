// The real program, started as a user starts it. It runs on Qt's VNC platform, which needs no
// display and lets this test type on the window as a user would: Tab along the focus chain from
// T(8), Space on a button. The program's home folder is a temporary one, so its results file is
// too. A program that reads no setting of its own gives a test no other way in, and none is
// wanted: what runs here is exactly what is installed.
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "vnc_keyboard.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint32 kTab = 0xff09;
constexpr quint32 kSpace = 0x20;
const QString kResultsFile = u"1柱子钢筋计算结果.txt"_s;

// Tab presses before Space: from T(8), csh is 15 along the chain, js 15 further round it, and ts
// 6 after js or 17 from the start.
using Presses = QList<int>;

quint16 freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

}  // namespace

class ProcessTest : public QObject {
    Q_OBJECT

  private slots:
    void endsWithTs_data() {
        QTest::addColumn<Presses>("tabsBeforeEachSpace");
        QTest::addColumn<int>("reportLines");
        QTest::newRow("ts at once") << Presses{17} << 0;
        QTest::newRow("csh, js, then ts") << Presses{15, 15, 6} << 23;
    }

    void endsWithTs() {
        QFETCH(Presses, tabsBeforeEachSpace);
        QFETCH(int, reportLines);
        QTemporaryDir home;
        const quint16 port = freePort();
        QVERIFY(home.isValid() && port != 0);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"vnc:size=800x600:port=%1"_s.arg(port));
        // In a sanitizer build, what the VNC plugin never frees is the plugin's matter.
        const QString leakOptions = environment.value(u"LSAN_OPTIONS"_s);
        environment.insert(u"LSAN_OPTIONS"_s,
                           (leakOptions.isEmpty() ? QString() : leakOptions + u':') +
                               u"suppressions="_s + QStringLiteral(KORVANE_VNC_SUPPRESSIONS));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KORVANE_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });

        VncKeyboard keyboard;
        QVERIFY2(keyboard.connectTo(port, 15000), qPrintable(keyboard.error()));
        QVERIFY2(keyboard.waitForPicture(15000), qPrintable(keyboard.error()));
        for (const int tabs : tabsBeforeEachSpace) {
            keyboard.press(kTab, tabs);
            keyboard.press(kSpace);
        }

        QVERIFY2(program.waitForFinished(15000), "ts did not end the program");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        if (program.exitCode() != 0) qWarning().noquote() << program.readAllStandardError();
        QCOMPARE(program.exitCode(), 0);

        QFile results(QDir(home.path()).filePath(kResultsFile));
        if (reportLines == 0) {
            QVERIFY(!results.exists());
        } else {
            QVERIFY(results.open(QIODevice::ReadOnly));
            const QByteArray bytes = results.readAll();
            QCOMPARE(bytes.count("\r\n"), reportLines);
            QVERIFY(bytes.endsWith("1845.438\r\n1845.438\r\n"));
        }
    }

    void saysSoWithoutADisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            environment.remove(name);
        environment.insert(u"HOME"_s, home.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KORVANE_PROGRAM), {});
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        const QByteArray said = program.readAllStandardError();
        QCOMPARE(said.count('\n'), 1);
        QVERIFY(said.contains("xvfb-run"));
        QVERIFY(!QFile::exists(QDir(home.path()).filePath(kResultsFile)));
#else
        QSKIP("every desktop of this system has a display");
#endif
    }
};

QTEST_GUILESS_MAIN(ProcessTest)
#include "process_test.moc"
