// The time written on the window follows the regional settings and always shows the seconds,
// without the time zone that the long formats carry.
#include <QtTest>

#include "time_text.h"

using namespace Qt::Literals::StringLiterals;

class TimeTextTest : public QObject {
    Q_OBJECT

  private slots:
    void timeOfDay_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese (PRC)") << u"zh_CN"_s << u"14:05:09"_s;
        QTest::newRow("English (US)") << u"en_US"_s << u"2:05:09 PM"_s;
        QTest::newRow("German") << u"de_DE"_s << u"14:05:09"_s;
        QTest::newRow("Japanese") << u"ja_JP"_s << u"14時05分09秒"_s;
        QTest::newRow("C") << u"C"_s << u"14:05:09"_s;
    }

    void timeOfDay() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(korvane::timeOfDayText(QTime(14, 5, 9), QLocale(locale)), text);
    }
};

QTEST_APPLESS_MAIN(TimeTextTest)
#include "time_text_test.moc"
