/*
 * Paints the frame first, then the pixmap inside the area the frame leaves.
 */
#include "picture_box.h"

#include <QPainter>

namespace korvane {

PictureBox::PictureBox(const QPixmap& picture, QWidget* parent)
    : QFrame(parent), m_picture(picture) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Also insets contentsRect() by 2 pixels on each side.
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    // Keeps an oversized pixmap off the right and bottom border.
    painter.setClipRect(inner);
    painter.drawPixmap(inner.topLeft(), m_picture);
}

}  // namespace korvane
