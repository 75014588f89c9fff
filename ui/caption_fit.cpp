#include "caption_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace korvane {

namespace {

// The widest piece of `text` that a line cannot be broken inside.
int widestUnbreakable(const QString& text, const QFontMetrics& metrics) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int widest = 0;
    qsizetype start = 0;
    while (breaks.toNextBoundary() != -1) {
        const qsizetype end = breaks.position();
        widest =
            std::max(widest, metrics.horizontalAdvance(text.mid(start, end - start).trimmed()));
        start = end;
    }
    return widest;
}

// `font` drawn narrower, step by step, until the widest unbreakable piece of the caption fits the
// label's width or the font can be drawn no narrower; `font` itself when it fits already.
QFont narrowed(const QLabel& label, QFont font) {
    const int width = label.contentsRect().width();
    int stretch = QFont::Unstretched;
    for (int widest = widestUnbreakable(label.text(), QFontMetrics(font, &label));
         widest > width && stretch > QFont::UltraCondensed;
         widest = widestUnbreakable(label.text(), QFontMetrics(font, &label))) {
        stretch =
            std::max<int>(QFont::UltraCondensed, std::min(stretch - 1, stretch * width / widest));
        font.setStretch(stretch);
    }
    return font;
}

// Whether the caption in `font` fits the label both ways, wrapped as the label wraps it.
bool fits(const QLabel& label, const QFont& font) {
    const QFontMetrics metrics(font, &label);
    const QRect room = label.contentsRect();
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX),
                             int(label.alignment()) | Qt::TextWordWrap, label.text());
    return widestUnbreakable(label.text(), metrics) <= room.width() &&
           wrapped.height() <= room.height();
}

}  // namespace

QFont fittedFont(const QLabel& label, const QFont& designed) {
    // Sizes in steps of a quarter point, from the designed size down to half of it.
    constexpr qreal kStep = 0.25;
    const qreal size = QFontInfo(designed).pointSizeF();
    QFont font = narrowed(label, designed);
    for (int step = 1; !fits(label, font) && kStep * step <= size / 2; ++step) {
        QFont smaller = designed;
        smaller.setPointSizeF(size - kStep * step);
        font = narrowed(label, smaller);
    }
    return font;
}

void fitCaption(QLabel* label, const QFont& designed) {
    if (const QFont fitted = fittedFont(*label, designed); fitted != label->font())
        label->setFont(fitted);
}

}  // namespace korvane
