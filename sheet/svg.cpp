/*
 * Starts SVG elements at their positions through one helper, which leaves the tag open for the
 * caller, and picks round figures for axis steps and drawing scales.
 */
#include "svg.h"

#include <cmath>
#include <initializer_list>

namespace korvane::sheet {

namespace {

struct Attribute {
    std::string_view name;
    double value;
};

// `<tag` and its position's attributes, each to a tenth of a unit.
Html& placed(Html& html, std::string_view tag, std::initializer_list<Attribute> attributes) {
    html << '<' << tag;
    for (const auto& [name, value] : attributes) {
        html << ' ' << name << "=\"";
        html.at(value) << '"';
    }
    return html;
}

}  // namespace

Html& lineFrom(Html& html, double x1, double y1, double x2, double y2) {
    return placed(html, "line", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
}

Html& circleAt(Html& html, double cx, double cy) {
    return placed(html, "circle", {{"cx", cx}, {"cy", cy}});
}

Html& rectAt(Html& html, double x, double y, double width, double height) {
    return placed(html, "rect", {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
}

Html& textAt(Html& html, double x, double y) {
    return placed(html, "text", {{"x", x}, {"y", y}});
}

double toTenth(double value) {
    return std::round(value * 10) / 10;
}

double niceStep(double span, double divisions) {
    const double raw = span / divisions;
    // Both arguments must be positive for the logarithm. A span of 700 in 5 divisions gives raw
    // 140 and power 100, so the step is 200.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The slack of 1e-9 keeps a raw step that rounding left a hair above a round figure from
    // jumping to the next.
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

double drawingScale(double size, double room) {
    const double least = size / room;
    // 600 mm in 70 mm of room needs 8.57, so the scale is 10; it never falls below 1.
    for (double power = 1; power < 1e12; power *= 10)
        for (const double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 7.5})
            if (m * power >= least) return m * power;
    return least;
}

}  // namespace korvane::sheet
