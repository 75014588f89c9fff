// The commands through real clicks and keys on the window, each on a fresh window whose results
// file lies in a temporary folder: the worked example, the keys that press a button and those that
// reach no command, a report before any calculation, a report after edits without a calculation, a
// fault, a results file that cannot be opened, the end with ts or the close box, and the time
// written on the window surface.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

#include "main_window.h"
#include "modal_watchdog.h"

using namespace Qt::Literals::StringLiterals;
using korvane::MainWindow;
using korvane::RunTimeError;

namespace {

const QString kAs = u"计算结果需钢筋最少横截面积As="_s;
const QString kAsPrime = u"计算结果需钢筋最少横截面积As'="_s;

bool sameRecord(const korvane::ColumnDesign& a, const korvane::ColumnDesign& b) {
    for (const auto& field : korvane::kFields)
        if (std::memcmp(&(a.*field.member), &(b.*field.member), sizeof(float)) != 0) return false;
    for (int i = korvane::InputEcho::kFirst; i <= korvane::InputEcho::kLast; ++i)
        if (std::memcmp(&a.inputEcho[i], &b.inputEcho[i], sizeof(float)) != 0) return false;
    return true;
}

}  // namespace

class FlowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"1柱子钢筋计算结果.txt"_s);
        m_errors.clear();
        open(m_path, [this](QWidget*, const RunTimeError& error) { m_errors.push_back(error); });
    }

    void cleanup() {
        m_window.reset();
        QFile::remove(m_path);
        const QStringList unexpected = m_watchdog.takeUnexpected();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'|')));
    }

    void workedExample() {
        // Boxes that are never read.
        for (const char* unread : {"T(7)", "T(8)", "T(9)"}) QTest::keyClicks(box(unread), u"999"_s);
        click("csh");
        QVERIFY(!QFile::exists(m_path));
        click("nodata");
        for (const char* item : {"ro", "gu"}) m_window->findChild<QAction*>(item)->trigger();
        click("js");

        QVERIFY(m_errors.empty());
        QCOMPARE(caption(0), kAs + u" 1845.438"_s);
        QCOMPARE(caption(1), kAsPrime + u" 1845.438"_s);
        const QList<QByteArray> lines = reportLines();
        QCOMPARE(lines.size(), 23);
        QVERIFY(QRegularExpression(u"^#\\d\\d:\\d\\d:\\d\\d#$"_s).match(lines[1]).hasMatch());
        QCOMPARE(lines[4], "3000000");
        QCOMPARE(lines[14], "0.55");
        QCOMPARE(lines[16], "120");
        QCOMPARE(lines[21], "1845.438");
        QCOMPARE(lines[22], "1845.438");
    }

    // Return and keypad Enter press the focused button, as Space does; typed into a box, they and
    // Escape run nothing, not even after a button has had the focus.
    void enterKeysPressTheFocusedButtonOnly_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }

    void enterKeysPressTheFocusedButtonOnly() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const auto type = [&](QWidget* control, Qt::Key typed) {
            control->setFocus();
            QVERIFY(control->hasFocus());
            QTest::keyClick(control, typed, typed == Qt::Key_Escape ? Qt::NoModifier : modifiers);
        };
        const auto typeInBoxes = [&] {
            for (const char* name : {"T(0)", "Text1(2)"})
                for (const Qt::Key typed : {Qt::Key(key), Qt::Key_Escape}) type(box(name), typed);
        };

        typeInBoxes();
        QCOMPARE(m_window->record().As, 0.0f);
        type(button("csh"), Qt::Key(key));
        QVERIFY(m_window->record().As > 0.0f);
        QVERIFY(!QFile::exists(m_path));

        type(button("js"), Qt::Key(key));
        QCOMPARE(reportLines().size(), 23);
        typeInBoxes();
        QCOMPARE(reportLines().size(), 23);
        QVERIFY(m_errors.empty());
    }

    void reportBeforeAnyCalculation() {
        click("js");
        QVERIFY(m_errors.empty());
        QCOMPARE(caption(0), kAs + u" 0"_s);
        QCOMPARE(caption(1), kAsPrime + u" 0"_s);
        const QList<QByteArray> lines = reportLines();
        QCOMPARE(lines.size(), 23);
        for (int number : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23})
            QCOMPARE(lines[number - 1], "0");
    }

    // The second report, after edits but no calculation, repeats the first but for its time.
    void editedBoxesReportTheLastCalculation() {
        click("csh");
        click("js");
        const QStringList captions{caption(0), caption(1)};
        for (const auto& [name, typed] : {std::pair{"T(0)", u"100"_s}, {"T(1)", u"10"_s}}) {
            box(name)->clear();
            QTest::keyClicks(box(name), typed);
        }
        click("js");

        QCOMPARE((QStringList{caption(0), caption(1)}), captions);
        const QList<QByteArray> lines = reportLines();
        QCOMPARE(lines.size(), 46);
        QList<QByteArray> first = lines.first(23);
        QList<QByteArray> second = lines.mid(23);
        first.remove(1);
        second.remove(1);
        QCOMPARE(second, first);
        QCOMPARE(lines[4], "3000000");
    }

    // The one case that shows the program's own message box, dismissed as a user would.
    void faultShowsTheErrorReportAndTheWindowGoesOn() {
        open(m_path, korvane::showErrorBox);
        click("csh");
        const korvane::ColumnDesign calculated = m_window->record();

        QString shown;
        QStringList buttons;
        m_watchdog.expect([&](QWidget* dialog) {
            auto* report = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(report);
            shown = report->text();
            for (QAbstractButton* button : report->buttons()) buttons << button->text();
            QTest::mouseClick(report->buttons().value(0), Qt::LeftButton);
        });
        box("T(0)")->clear();
        click("csh");

        QCOMPARE(m_watchdog.handled(), 1);
        QCOMPARE(shown, u"运行时错误 11：除数为零（计算 e0 时）"_s);
        QCOMPARE(buttons, QStringList{u"确定"_s});
        QVERIFY(m_window->isVisible());
        QCOMPARE(box("T(0)")->text(), QString());
        QCOMPARE(box("T(1)")->text(), u"300"_s);
        QCOMPARE(box("Text1(3)")->text(), u"0.55"_s);
        QVERIFY(sameRecord(m_window->record(), calculated));
        QVERIFY(!QFile::exists(m_path));
    }

    void unopenableResultsFileLeavesFileAndCaptions() {
        const QString unreachable = m_dir.filePath(u"missing/1柱子钢筋计算结果.txt"_s);
        open(unreachable, [this](QWidget*, const RunTimeError& e) { m_errors.push_back(e); });
        click("csh");
        click("js");

        QCOMPARE(m_errors.size(), std::size_t{1});
        QVERIFY(m_errors[0].number != 0);
        QVERIFY(m_errors[0].description.contains(QDir::toNativeSeparators(unreachable)));
        QCOMPARE(caption(0), QString());
        QCOMPARE(caption(1), QString());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"missing"_s)));
    }

    void tsEndsWithoutTouchingTheFile() {
        click("csh");
        click("js");
        const QByteArray written = fileBytes();

        QEventLoop loop;
        QTimer::singleShot(0, this, [this] { click("ts"); });
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });
        QCOMPARE(loop.exec(), 0);
        QCOMPARE(fileBytes(), written);
    }

    // The close box ends the program just as ts does: the window accepts the close and is one
    // whose closing quits the application once it is the last, and the file keeps what the
    // reports wrote. (What the toolkit does with the last window is its own affair, and other
    // tests' windows may still stand here, so no quit is awaited.)
    void closeBoxEndsLikeTs() {
        click("csh");
        click("js");
        const QByteArray written = fileBytes();

        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(m_window->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(m_window->close());
        QVERIFY(!m_window->isVisible());
        QCOMPARE(fileBytes(), written);
    }

    // Each report writes its time one line below the last, over the corner labels but not over
    // the frame; a repaint of the labels there wipes the lines, since the surface keeps no copy.
    void timeWrittenOnTheSurface() {
        const QRect corner(0, 0, 31, 60);  // left of the frame
        const QRect frameCorner(32, 24, 60, 30);
        const QImage clean = onScreen(corner);
        const QImage frame = onScreen(frameCorner);

        click("js");
        const QRect first = inkRows(onScreen(corner), clean);
        QVERIFY(first.isValid());
        QCOMPARE(first.top() < 4, true);
        click("js");
        const QRect both = inkRows(onScreen(corner), clean);
        QCOMPARE(both.top(), first.top());
        QVERIFY(both.bottom() >= first.bottom() + 8);
        QCOMPARE(onScreen(frameCorner), frame);

        // Repainting the label beneath repaints everything above it there, with no line.
        m_window->findChild<QLabel*>(u"Label3"_s)->repaint();
        QCOMPARE(onScreen(corner), clean);
    }

    // A line written where the surface shows nothing, here below the bottom of a shrunk client
    // area, is gone: enlarging the window shows no trace of it. The enlarging repaints the whole
    // surface, which wipes the line that was in sight as any repaint does; the position has gone
    // down for every line all the same.
    void timeWrittenOutOfSightIsGone() {
        const QRect corner(0, 0, 31, 80);
        const QImage clean = onScreen(corner);
        const QSize designed = m_window->size();
        const int lineHeight = m_window->centralWidget()->fontMetrics().height();
        m_window->resize(designed.width(),
                         designed.height() - m_window->centralWidget()->height() + lineHeight);
        QCOMPARE(m_window->centralWidget()->height(), lineHeight);
        QCoreApplication::sendPostedEvents();

        const QRect firstLine(0, 0, corner.width(), lineHeight);
        const QImage shrunk = onScreen(firstLine);
        for (int i = 0; i < 3; ++i) button("js")->click();
        QVERIFY(onScreen(firstLine) != shrunk);

        m_window->resize(designed);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(onScreen(corner), clean);

        button("js")->click();
        QVERIFY(inkRows(onScreen(corner), clean).top() >= 3 * lineHeight);
    }

  private:
    void open(const QString& path, korvane::ErrorReporter reporter) {
        m_window = std::make_unique<MainWindow>(path, std::move(reporter));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QLineEdit* box(const char* name) const { return m_window->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const {
        auto* found = m_window->findChild<QPushButton*>(name);
        [&] { QVERIFY2(found, name); }();
        return found;
    }
    void click(const char* name) {
        if (QPushButton* found = button(name)) QTest::mouseClick(found, Qt::LeftButton);
    }
    QString caption(int index) const {
        return m_window->findChild<QLabel*>(u"Label1(%1)"_s.arg(index))->text();
    }

    QByteArray fileBytes() const {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The lines of the results file; every one must end in CR LF.
    QList<QByteArray> reportLines() const {
        const QByteArray bytes = fileBytes();
        [&] {
            QVERIFY(bytes.endsWith("\r\n"));
            QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        }();
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        for (QByteArray& line : lines) line.chop(1);
        return lines;
    }

    // What the window shows in a part of its client area, read back from the window's pixels
    // rather than painted anew.
    QImage onScreen(QRect inClientArea) const {
        const QPoint origin = m_window->centralWidget()->mapTo(m_window.get(), QPoint(0, 0));
        const QRect rect = inClientArea.translated(origin);
        return m_window->screen()
            ->grabWindow(m_window->winId(), rect.x(), rect.y(), rect.width(), rect.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    static QRect inkRows(const QImage& now, const QImage& before) {
        QRect rows;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != before.pixel(x, y)) rows |= QRect(0, y, 1, 1);
        return rows;
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::vector<RunTimeError> m_errors;
    std::unique_ptr<MainWindow> m_window;
    ModalWatchdog m_watchdog;
};

QTEST_MAIN(FlowTest)
#include "flow_test.moc"
