// What the window tests ask of every label: its caption shows whole, by Qt's own measure of the
// label rather than by the window's fitting.
#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace korvane::test {

// Empty when the caption of `label` shows whole; otherwise what is cut off: a piece that a line
// cannot be broken inside wider than the label, or wrapped lines taller than it.
inline QString captionCutOff(const QLabel& label) {
    const QString text = label.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int widest = 0;
    qsizetype start = 0;
    while (breaks.toNextBoundary() != -1) {
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(
                                      text.mid(start, breaks.position() - start).trimmed()));
        start = breaks.position();
    }
    if (widest > label.width())
        return QStringLiteral("a piece %1 pixels wide in %2").arg(widest).arg(label.width());
    if (const int tall = label.heightForWidth(label.width()); tall > label.height())
        return QStringLiteral("lines %1 pixels tall in %2").arg(tall).arg(label.height());
    return {};
}

}  // namespace korvane::test
