#include "surface_text.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace korvane {

SurfaceText::SurfaceText(QWidget* surface) : QWidget(surface) {
    setObjectName(QStringLiteral("surfaceText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void SurfaceText::writeLine(const QString& text) {
    const QFontMetrics metrics = fontMetrics();
    const QRect rect(0, m_currentY, metrics.horizontalAdvance(text), metrics.height());
    m_unpainted.push_back({rect, text});
    m_currentY += metrics.height();
    repaint(rect);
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
    if (m_unpainted.empty()) return;
    QPainter painter(this);
    painter.setClipRegion(regionOverLabels());
    painter.setPen(palette().color(QPalette::WindowText));
    const auto reached = [&](const Line& line) { return event->region().intersects(line.rect); };
    for (const Line& line : m_unpainted) {
        if (reached(line))
            painter.drawText(line.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             line.text);
    }
    std::erase_if(m_unpainted, reached);
}

}  // namespace korvane
