// Text written on the window surface itself, as the report command writes the time of day: each
// line at the current text position, which starts in the top-left corner of the client area and
// moves down one line per line written.
//
// A line lives only in the pixels it was drawn into; the surface keeps no copy of it. That way the
// time stays a glance at when each report was written, never a record that outlasts the view: any
// later repaint of that part of the window (a caption changing beneath it, a resize, an uncovering
// that the toolkit repaints) shows the labels there without it, and a line drawn where no pixel of
// the surface could take it (below the bottom of the client area, or in a window that is shrunk or
// hidden at that moment) is gone at once and never turns up when the window grows again. Parts of
// the window that nothing repaints keep the line, because the toolkit keeps the window's pixels
// between paints.
//
// The layer is stacked above the labels, which belong to the surface, and below every other
// control; it also leaves out the text boxes, buttons, frame and picture box, so that a line
// never shows on one of them even where its style lets the background through.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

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
    // The line being written, only while writeLine() paints it.
    std::optional<Line> m_writing;
    int m_currentY = 0;
};

}  // namespace korvane
