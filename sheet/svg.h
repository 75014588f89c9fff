// What the two drawings share: the sheet's colours, the symbols as SVG text, the elements at their
// places, and the steps of their scales.
#pragma once

#include <string_view>

#include "html.h"

namespace korvane::sheet {

// The capacity curve's colour, and the design point's with the axial force's.
inline constexpr std::string_view kCurveColour = "#1f5fbf";
inline constexpr std::string_view kDesignColour = "#c5221f";

// The symbols inside a drawing, where HTML markup would end the SVG.
inline constexpr std::string_view kSvgAs =
    "<tspan font-style=\"italic\">A</tspan><tspan baseline-shift=\"sub\" "
    "font-size=\"70%\">s</tspan>";
inline constexpr std::string_view kSvgAsPrime =
    "<tspan font-style=\"italic\">A</tspan>′<tspan baseline-shift=\"sub\" "
    "font-size=\"70%\">s</tspan>";
inline constexpr std::string_view kSvgNu =
    "<tspan font-style=\"italic\">N</tspan><tspan baseline-shift=\"sub\" "
    "font-size=\"70%\">u</tspan>";
inline constexpr std::string_view kSvgN = "<tspan font-style=\"italic\">N</tspan>";
inline constexpr std::string_view kSvgM = "<tspan font-style=\"italic\">M</tspan>";

// The start of an element at its place, with its position's attributes each to a tenth of a unit;
// the caller adds the rest, from a blank before the next attribute.
Html& lineFrom(Html& html, double x1, double y1, double x2, double y2);
Html& circleAt(Html& html, double cx, double cy);
Html& rectAt(Html& html, double x, double y, double width, double height);
Html& textAt(Html& html, double x, double y);

// A step of 1, 2 or 5 times a power of ten for about `divisions` intervals over `span`.
double niceStep(double span, double divisions);

// The engineering scale 1:S at which a section of `size` mm fits `room` mm of paper.
double drawingScale(double size, double room);

}  // namespace korvane::sheet
