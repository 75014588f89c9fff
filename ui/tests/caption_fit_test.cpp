// Captions in faces larger than the places were sized for. The test runs at 120 dots per inch with
// the window's sizes left in pixels, so that the window's 9-point text is 15 pixels tall instead of
// 12, as under another system's faces or on a screen scaled to 125 %: every label of the window
// shows its caption whole, the usage note down to its last line and the results after a report
// too; and the fitting itself, which keeps a font that fits, makes one smaller only as far as it
// must, and never goes below half the designed size.
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "caption_fit.h"
#include "caption_shows_whole.h"
#include "main_window.h"
#include "window_layout.h"

using namespace Qt::Literals::StringLiterals;
using korvane::MainWindow;
using korvane::test::captionCutOff;

namespace {

// The note as the window shows it, in the usage note's place.
std::unique_ptr<QLabel> noteLabel(const QFont& font) {
    auto label = std::make_unique<QLabel>(QString::fromUtf16(korvane::layout::kNoteBeforePath) +
                                          u"~/1柱子钢筋计算结果.txt"_s +
                                          QString::fromUtf16(korvane::layout::kNoteAfterPath));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(korvane::layout::pixels(korvane::layout::kLabel4));
    label->setFont(font);
    return label;
}

QFont pointFont(qreal points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Without the enlarged text there is nothing to fit, and the test would prove nothing.
        QVERIFY2(QFontInfo(pointFont(9)).pixelSize() >= 15,
                 "run at 120 dots per inch without scaling (QT_FONT_DPI=120, "
                 "QT_ENABLE_HIGHDPI_SCALING=0)");
    }

    void everyLabelOfTheWindowShowsItsCaptionWhole() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        MainWindow window(folder.filePath(u"1柱子钢筋计算结果.txt"_s),
                          [](QWidget*, const korvane::RunTimeError& error) {
                              QFAIL(qPrintable(error.description));
                          });
        window.show();
        const auto check = [&window] {
            for (const QLabel* label : window.findChildren<QLabel*>())
                QVERIFY2(captionCutOff(*label).isEmpty(),
                         qPrintable(label->objectName() + u": "_s + captionCutOff(*label)));
        };
        check();
        // The results' captions change with a report.
        window.findChild<QPushButton*>(u"csh"_s)->click();
        window.findChild<QPushButton*>(u"js"_s)->click();
        QVERIFY(window.findChild<QLabel*>(u"Label1(0)"_s)->text().endsWith(u"1845.438"_s));
        check();
    }

    void aFontThatFitsIsKept() {
        const QFont small = pointFont(4);
        const auto label = noteLabel(small);
        QVERIFY(captionCutOff(*label).isEmpty());
        QCOMPARE(korvane::fittedFont(*label, small), small);
    }

    // The largest quarter-point size that fits: a quarter point more would not.
    void aTooLargeFontIsMadeSmallerOnlyAsFarAsItMust() {
        const QFont designed = pointFont(9);
        const auto label = noteLabel(designed);
        QVERIFY(!captionCutOff(*label).isEmpty());
        const QFont fitted = korvane::fittedFont(*label, designed);
        QCOMPARE(fitted.family(), designed.family());
        QVERIFY(fitted.pointSizeF() < designed.pointSizeF());
        label->setFont(fitted);
        QCOMPARE(captionCutOff(*label), QString());
        QFont larger = designed;
        larger.setPointSizeF(fitted.pointSizeF() + 0.25);
        label->setFont(larger);
        QVERIFY(!captionCutOff(*label).isEmpty());
    }

    void aCaptionThatCanNeverFitStopsAtHalfTheDesignedSize() {
        const QFont designed = pointFont(9);
        const auto label = noteLabel(designed);
        label->setText(label->text().repeated(20));
        QCOMPARE(korvane::fittedFont(*label, designed).pointSizeF(), 4.5);
    }
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
