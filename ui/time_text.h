// The time of day as the user's regional settings write a time with seconds, for the line that the
// report command writes on the window. The locale's long time format is the one with seconds; its
// time-zone part goes, since a time of day read from the clock belongs to no zone in particular.
#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

namespace korvane {

QString timeOfDayText(QTime time, const QLocale& locale);

}  // namespace korvane
