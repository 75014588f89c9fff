#include "surface_text.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace korvane {

SurfaceText::SurfaceText(QWidget* surface) : QWidget(surface) {
    setObjectName(QStringLiteral("surfaceText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// The repaint paints at once whatever part of the line the surface shows, and nothing where it
// shows none; whatever it did not reach is dropped with the line.
void SurfaceText::writeLine(const QString& text) {
    const QFontMetrics metrics = fontMetrics();
    const QRect rect(0, m_currentY, metrics.horizontalAdvance(text), metrics.height());
    m_currentY += metrics.height();
    m_writing = Line{rect, text};
    repaint(rect);
    m_writing.reset();
}

QRegion SurfaceText::regionOverLabels() const {
    QRegion region(rect());
    for (QObject* child : parentWidget()->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && control != this && control->isVisible() && !qobject_cast<QLabel*>(control))
            region -= control->geometry().translated(-pos());
    }
    return region;
}

void SurfaceText::paintEvent(QPaintEvent* event) {
    if (!m_writing || !event->region().intersects(m_writing->rect)) return;
    QPainter painter(this);
    painter.setClipRegion(regionOverLabels());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(m_writing->rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     m_writing->text);
}

}  // namespace korvane
