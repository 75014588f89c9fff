// What the two drawings share: the elements at their places, and the steps of their scales. Their
// colours and strokes are the style sheet's, by the classes the drawings give their elements.
#pragma once

#include <string_view>

#include "html.h"

namespace korvane::sheet {

// The start of an element at its place, with its position's attributes each to a tenth of a unit;
// the caller adds the rest, from a blank before the next attribute.
Html& lineFrom(Html& html, double x1, double y1, double x2, double y2);
Html& circleAt(Html& html, double cx, double cy);
Html& rectAt(Html& html, double x, double y, double width, double height);
Html& textAt(Html& html, double x, double y);

// A coordinate as the drawing writes it, to a tenth of a unit, for lengths measured on the drawing
// as it is drawn.
double toTenth(double value);

// A step of 1, 2 or 5 times a power of ten for about `divisions` intervals over `span`.
double niceStep(double span, double divisions);

// The engineering scale 1:S at which a section of `size` mm fits `room` mm of paper.
double drawingScale(double size, double room);

}  // namespace korvane::sheet
