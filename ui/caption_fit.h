// A caption fitted to the place of its label. The places were sized for the faces of the designer's
// desktop; in wider or taller faces (another system's, or larger text on a scaled screen) a caption
// is drawn narrower and, where its wrapped lines still run below the label, smaller, so that it
// loses neither its end to the side nor its last lines below.
#pragma once

#include <QFont>

class QLabel;

namespace korvane {

// The largest size of `designed`, drawn no narrower than it must be, at which every piece of the
// label's caption that a line cannot be broken inside fits the label's width and the wrapped lines
// fit its height; `designed` itself when the caption fits as it is. Half the designed size at the
// smallest, however long the caption.
QFont fittedFont(const QLabel& label, const QFont& designed);

// Gives `label` the fitted font of `designed`, and leaves its font alone when that is the one it
// has.
void fitCaption(QLabel* label, const QFont& designed);

}  // namespace korvane
