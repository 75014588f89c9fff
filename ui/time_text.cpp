#include "time_text.h"

namespace korvane {

namespace {

// Drops the 't' fields outside quoted literals, then the brackets and blanks they leave behind:
// "h:mm:ss AP t" becomes "h:mm:ss AP", "t HH:mm:ss" becomes "HH:mm:ss".
QString withoutTimeZone(const QString& format) {
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        kept += c;
    }
    kept.remove(QStringLiteral("[]"));
    kept.remove(QStringLiteral("()"));
    return kept.simplified();
}

}  // namespace

QString timeOfDayText(QTime time, const QLocale& locale) {
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

}  // namespace korvane
