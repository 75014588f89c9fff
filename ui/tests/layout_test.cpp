// The window against its design: every control's kind, container and start-up text, lying inside
// its container at a place that no resize of the window moves, with a caption that fits its width
// and height; the usage note's name for the results file; then the window itself, its menus, the
// tab chain round from T(8) and the two pictures.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "caption_shows_whole.h"
#include "main_window.h"

using namespace Qt::Literals::StringLiterals;
using korvane::MainWindow;

namespace {

// The usage note around the results file's name.
QString note(const QString& resultsFile) {
    // The row for Label4 and noteNamesTheResultsFile() both compare against this whole text, so
    // the single space after the file name counts as much as the words do.
    return u"软件使用说明：计算结果文件见"_s + resultsFile +
           u" 本软件作者不对使用者使用本软件所发生任何后果承担法律责任。"_s;
}

// The program's own results file, as its note names it.
#ifdef Q_OS_WIN
const QString kResultsFileShown = u"d:\\1柱子钢筋计算结果.txt"_s;
#else
// The tilde stands for the home folder, by the same rule that the rows of
// noteNamesTheResultsFile_data() check for other paths.
const QString kResultsFileShown = u"~/1柱子钢筋计算结果.txt"_s;
#endif

// Reads the caption through whichever class the control turns out to have. A control that matches
// none of the casts gives a null string, which compares equal to the empty text of its row.
QString shownText(const QWidget* control) {
    if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
    return {};
}

}  // namespace

// One window serves the whole class, so a test that resizes it has to put the size back for the
// tests that follow.
class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before the tests. The wait matters because QApplication::focusWidget() is null
    // while no window is active, and window() and tabChain() dereference it.
    void initTestCase() {
        // Built without a path, so that Label4 names the program's own results file, which the
        // rows expect as kResultsFileShown.
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // The tag of each row is the control's object name, which controls() reads back to find the
    // control. Renaming a control therefore means renaming its row.
    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* kind, const char* container,
                            const QString& text) {
            QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(container)
                                << text;
        };
        row("Frame1", "QGroupBox", "window", u"基本数据输入区"_s);
        row("T(9)", "QLineEdit", "Frame1", {});
        row("T(0)", "QLineEdit", "Frame1", u"3000"_s);
        row("T(1)", "QLineEdit", "Frame1", u"300"_s);
        row("T(2)", "QLineEdit", "Frame1", u"4.2"_s);
        row("T(3)", "QLineEdit", "Frame1", u"400"_s);
        row("T(4)", "QLineEdit", "Frame1", u"600"_s);
        row("T(5)", "QLineEdit", "Frame1", u"14.3"_s);
        row("T(6)", "QLineEdit", "Frame1", u"300"_s);
        row("T(7)", "QLineEdit", "Frame1", {});
        row("T(8)", "QLineEdit", "Frame1", {});
        row("La(9)", "QLabel", "Frame1", u"0"_s);
        row("La(0)", "QLabel", "Frame1", u"N(KN)"_s);
        row("La(1)", "QLabel", "Frame1", u"M(KN.m)"_s);
        row("La(2)", "QLabel", "Frame1", u"L(m)"_s);
        row("La(3)", "QLabel", "Frame1", u"b(mm)"_s);
        row("La(4)", "QLabel", "Frame1", u"h(mm)"_s);
        // The unit ends in U+2033, the double prime, and the comparison is exact, so a superscript
        // two in the caption would fail.
        row("La(5)", "QLabel", "Frame1", u"fc(N/mm\u2033)"_s);
        row("La(6)", "QLabel", "Frame1", u"fy(N/mm\u2033)"_s);
        row("La(7)", "QLabel", "Frame1", u"0"_s);
        row("La(8)", "QLabel", "Frame1", u"0"_s);
        row("nodata", "QPushButton", "Frame1", u"清空数据"_s);
        row("Lab(0)", "QLabel", "window", u"\u03b1s (mm)"_s);
        row("Lab(1)", "QLabel", "window", u"\u03b5u"_s);
        row("Lab(2)", "QLabel", "window", u"Es (N/mm\u2033)"_s);
        row("Lab(3)", "QLabel", "window", u"\u03b6b"_s);
        row("Text1(0)", "QLineEdit", "window", u"35"_s);
        row("Text1(1)", "QLineEdit", "window", u"0.0033"_s);
        row("Text1(2)", "QLineEdit", "window", u"200000"_s);
        row("Text1(3)", "QLineEdit", "window", u"0.55"_s);
        row("Label1(0)", "QLabel", "window", {});
        row("Label1(1)", "QLabel", "window", {});
        row("Label4", "QLabel", "window", note(kResultsFileShown));
        // The 39 leading spaces are part of the expected caption. captionCutOff() trims each piece
        // before measuring it, so they add nothing to the widths it finds.
        row("Label5", "QLabel", "window", QString(39, u' ') + u"Korvane"_s);
        row("Picture1", "QFrame", "window", {});
        row("csh", "QPushButton", "window", u"初始化数据"_s);
        row("js", "QPushButton", "window", u"计算并生成 柱子计算书"_s);
        row("ts", "QPushButton", "window", u"关闭"_s);
        row("Label2", "QLabel", "window", {});
        row("Label3", "QLabel", "window", {});
    }

    void controls() {
        QFETCH(QString, kind);
        QFETCH(QString, container);
        QFETCH(QString, text);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));

        // inherits() also accepts a subclass, so a row names the least a control must be and not
        // its exact class.
        QVERIFY(control->inherits(qPrintable(kind)));
        // Any container other than Frame1 means the central widget, since the controls stand on it
        // and not directly on the main window.
        const QWidget* expectedParent = container == u"Frame1"_s
                                            ? m_window->findChild<QWidget*>(u"Frame1"_s)
                                            : m_window->centralWidget();
        QCOMPARE(control->parentWidget(), expectedParent);
        QCOMPARE(shownText(control), text);
        // isVisible() tells whether a control is shown, not whether something covers it, so Label2
        // and Label3 pass although they lie beneath the frame.
        QVERIFY(control->isVisible() && control->isEnabled());

        // geometry() is in the parent's coordinates, as is the parent's rect(), so the two compare
        // without any mapping.
        const QRect place = control->geometry();
        QVERIFY(!place.isEmpty() && expectedParent->rect().contains(place));
        const QSize designed = m_window->size();
        // One size is well above the designed client area of 559 by 377 and the next is below it,
        // so a layout that stretched or squeezed the controls would show up.
        m_window->resize(900, 700);
        QCOMPARE(control->geometry(), place);
        m_window->resize(320, 200);
        QCOMPARE(control->geometry(), place);
        m_window->resize(designed);

        // A caption may wrap onto further lines, but none loses its end sideways or below.
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(korvane::test::captionCutOff(*label), QString());
        if (qobject_cast<QPushButton*>(control)) {
            // Each word is measured alone: the caption of js splits at its space into two words,
            // and each must fit the button's width less 4 pixels.
            for (const QString& word : text.split(u' '))
                QVERIFY(control->fontMetrics().horizontalAdvance(word) <= place.width() - 4);
        }
    }

    // Wherever the results file lies, the note names it the way the system's users write paths.
    void noteNamesTheResultsFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        const QString home = QDir::homePath();
#ifdef Q_OS_WIN
        // On Windows the home folder is written out in full with backslashes, with no tilde.
        QTest::newRow("home folder")
            << home + u"/报告/1.txt"_s << QDir::toNativeSeparators(home) + u"\\报告\\1.txt"_s;
        QTest::newRow("other drive") << u"e:/报告/1.txt"_s << u"e:\\报告\\1.txt"_s;
#else
        QTest::newRow("home folder") << home + u"/报告/1.txt"_s << u"~/报告/1.txt"_s;
        // This path begins with the same characters as the home folder but lies outside it. With a
        // home of /home/u it is /home/u2/1.txt, which a bare prefix test would wrongly shorten to
        // ~2/1.txt.
        QTest::newRow("beside the home folder") << home + u"2/1.txt"_s << home + u"2/1.txt"_s;
        QTest::newRow("elsewhere") << u"/srv/报告/1.txt"_s << u"/srv/报告/1.txt"_s;
#endif
    }

    void noteNamesTheResultsFile() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        // This window is never shown, so it takes no focus from the shared one; the label's text
        // is there once the constructor returns.
        const MainWindow window(path);
        QCOMPARE(window.findChild<QLabel*>(u"Label4"_s)->text(), note(shown));
    }

    void window() {
        QCOMPARE(m_window->objectName(), u"pravel"_s);
        QCOMPARE(m_window->windowTitle(), u"Korvane"_s);
        QCOMPARE(m_window->centralWidget()->size(), QSize(559, 377));
        QVERIFY(!m_window->windowIcon().isNull());

        // Qt Test runs the slots in the order they are declared, so this sees the starting focus
        // only while it stands ahead of tabChain(), which moves it.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"T(8)"_s);

        // Label2 and Label3 lie beneath the frame, which keeps its caption in view.
        QWidget* frame = m_window->findChild<QWidget*>(u"Frame1"_s);
        // childAt() returns the topmost child at the point, going down into nested ones, so the
        // frame or a control inside it is right, while Label2 or Label3 would mean the frame had
        // sunk below them.
        QWidget* hit = m_window->centralWidget()->childAt(40, 30);
        QVERIFY(hit == frame || frame->isAncestorOf(hit));

        auto* banner = m_window->findChild<QLabel*>(u"Label5"_s);
        // families() holds the names asked for, not the font the system found, so this passes
        // where that font is not installed.
        QCOMPARE(banner->font().families().value(0), u"华文彩云"_s);
        QCOMPARE(banner->font().pointSize(), 18);
        QVERIFY(!banner->font().bold() && !banner->font().italic());
        QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        // No default button: Enter and Escape in a box reach no command.
        for (auto* button : m_window->findChildren<QPushButton*>())
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    void menus() {
        const QList<QAction*> bar = m_window->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        // Each row holds the menu's object name and title, then the object name and text of its
        // single item.
        const std::array<std::array<QString, 4>, 2> expected{{
            {u"co"_s, u"说明"_s, u"ro"_s, u"Orlek"_s},
            {u"help"_s, u"帮助"_s, u"gu"_s, u"关于"_s},
        }};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QMenu* menu = bar[qsizetype(i)]->menu();
            QCOMPARE(menu->objectName(), expected[i][0]);
            QCOMPARE(menu->title(), expected[i][1]);
            // Checked before front(), which must not be called on an empty list.
            QCOMPARE(menu->actions().size(), 1);
            QAction* item = menu->actions().front();
            QCOMPARE(item->objectName(), expected[i][2]);
            QCOMPARE(item->text(), expected[i][3]);
            QVERIFY(item->shortcut().isEmpty() && !item->isCheckable());
            QVERIFY(item->isEnabled() && item->isVisible());
        }
    }

    void tabChain() {
        // The chain has 19 stops and ends on T(8), where it began. process_test.cpp counts its Tab
        // presses along it: csh is stop 15, ts stop 17, and js, stop 11, is 4 + 11 = 15 presses
        // beyond csh. A change of order here changes those counts too.
        const QStringList chain{
            u"T(7)"_s,     u"T(6)"_s,     u"T(5)"_s,     u"T(4)"_s,     u"T(3)"_s,
            u"T(2)"_s,     u"T(1)"_s,     u"T(0)"_s,     u"T(9)"_s,     u"nodata"_s,
            u"js"_s,       u"Text1(0)"_s, u"Text1(1)"_s, u"Text1(2)"_s, u"csh"_s,
            u"Text1(3)"_s, u"ts"_s,       u"Picture1"_s, u"T(8)"_s,
        };
        m_window->findChild<QWidget*>(u"T(8)"_s)->setFocus();
        QStringList reached;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            // The key goes to whatever has the focus now, so each press carries on from where the
            // last one led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, chain);
    }

    void pictures() {
        QFile file(u":/korvane/picture1.jpg"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray jpeg = file.readAll();
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        // FF C0 marks a baseline frame and FF C2 a progressive one. Compressed JPEG data follows a
        // literal FF with 00, so neither pair can turn up there by chance.
        QVERIFY(jpeg.contains("\xFF\xC0") && !jpeg.contains("\xFF\xC2"));  // baseline frame
        const QImage picture = QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(220, 157));

        // Drawn at its own size from inside the 2-pixel border, and cut off by the box.
        auto* box = m_window->findChild<QWidget*>(u"Picture1"_s);
        // grab() renders the box itself, whatever covers it on the screen. Both images are brought
        // to RGB32 because images of different formats do not compare equal.
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The picture is 220 pixels wide and 205 are compared, so the 15 columns at its right are
        // left out, while all 157 rows must appear.
        QCOMPARE(shown.copy(2, 2, 205, 157), picture.copy(0, 0, 205, 157));
        // Masked, so that a policy which also takes clicks passes; without Tab focus Picture1
        // would drop out of the tab chain.
        QCOMPARE(box->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

        const QImage icon(u":/korvane/korvane.png"_s);
        QCOMPARE(icon.size(), QSize(32, 32));
        // Qt loads a PNG that has a palette as Indexed8, and colorCount() is then the size of that
        // palette.
        QVERIFY(icon.format() == QImage::Format_Indexed8 && icon.colorCount() <= 16);
    }

  private:
    // Created in initTestCase() and destroyed with the test object, while the application object
    // still exists.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
