// A picture box: a sunken 3-D border with its picture drawn at the picture's own size from the
// inner top-left corner, cut off by the border rather than scaled. It takes the keyboard focus
// in its turn, as the design fixes, and does nothing with it.
#pragma once

#include <QFrame>
#include <QPixmap>

namespace korvane {

class PictureBox : public QFrame {
    Q_OBJECT
  public:
    PictureBox(const QPixmap& picture, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_picture;
};

}  // namespace korvane
