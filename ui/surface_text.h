// Text written on the window surface itself, as the report command writes the time of day: each
// line at the current text position, which starts in the top-left corner of the client area and
// moves down one line per line written.
//
// The surface keeps no copy of what was written, as with text put straight onto a classic window:
// a line is painted by the first paint that reaches it and then forgotten, so any later repaint
// of that part of the window (a caption changing beneath it, a resize, an uncovering that the
// toolkit repaints) shows the labels there without it. Parts of the window that nothing repaints
// keep the line, because the toolkit keeps the window's pixels between paints.
//
// The layer is stacked above the labels, which belong to the surface, and below every other
// control; it also leaves out the text boxes, buttons, frame and picture box, so that a line
// never shows on one of them even where its style lets the background through.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace korvane {

class SurfaceText : public QWidget {
    Q_OBJECT
  public:
    explicit SurfaceText(QWidget* surface);

    // Writes the line at once, before the caller goes on (a command that then stops at an error
    // report has its line on the window already), and moves the position one line down.
    void writeLine(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRegion regionOverLabels() const;

    struct Line {
        QRect rect;
        QString text;
    };
    std::vector<Line> m_unpainted;
    int m_currentY = 0;
};

}  // namespace korvane
