// What the two drawings share: the sheet's colours, the symbols as SVG text, and the steps of
// their scales.
#pragma once

#include <string_view>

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

// A step of 1, 2 or 5 times a power of ten for about `divisions` intervals over `span`.
double niceStep(double span, double divisions);

// The engineering scale 1:S at which a section of `size` mm fits `room` mm of paper.
double drawingScale(double size, double room);

}  // namespace korvane::sheet
