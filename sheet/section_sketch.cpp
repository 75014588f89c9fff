#include "section_sketch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "svg.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

// 300 × 300 units on 49 × 49 mm of paper, with room about the section for its labels.
constexpr double kUnit = 49.0 / 300;
constexpr double kLeft = 44, kRight = 78, kTop = 28, kBottom = 54;
constexpr double kRoomW = 300 - kLeft - kRight, kRoomH = 300 - kTop - kBottom;
// How far the mark of the axial force may go: further off it is drawn at the edge.
constexpr double kMarkLow = 8, kMarkHigh = 292;

// Where the section lies in the drawing.
struct Layout {
    double scale;   // the drawing's 1:scale
    double k;       // units per mm of the section
    double w, d;    // the section's width and depth, units
    double ox, oy;  // its top left corner
    double cy;      // the centroid axis
    double below;   // the dimension line of b
};

Layout layoutOf(double b, double h) {
    Layout l{};
    l.scale = std::max(drawingScale(b, kRoomW * kUnit), drawingScale(h, kRoomH * kUnit));
    l.k = 1 / (l.scale * kUnit);
    l.w = b * l.k;
    l.d = h * l.k;
    l.ox = kLeft + (kRoomW - l.w) / 2;
    l.oy = kTop + (kRoomH - l.d) / 2;
    l.cy = l.oy + l.d / 2;
    l.below = l.oy + l.d + 16;
    return l;
}

// The section and its centroid axis.
void outline(Html& html, const Layout& l) {
    rectAt(html, l.ox, l.oy, l.w, l.d) << " class=\"outline\"/>";
    lineFrom(html, l.ox - 8, l.cy, l.ox + l.w + 8, l.cy) << " class=\"centroid\"/>";
}

// The bars of both faces at their places, at most 200 a face, each face named beside it.
void bars(Html& html, const Layout& l, const ColumnDesign& r, const checks::BarChoice& chosen) {
    const double b = r.b, h = r.h, a_s = r.a_s;
    const double n = chosen.count;
    const double radius = std::max(chosen.diameter * l.k / 2, 1.2);
    const double pitch = n > 1 ? (b - 2 * a_s) / (n - 1) : 0;
    const int drawn = static_cast<int>(std::min(n, 200.0));
    for (const double y : {a_s, h - a_s})
        for (int i = 0; i < drawn; ++i) {
            circleAt(html, l.ox + (a_s + pitch * i) * l.k, l.oy + y * l.k) << " r=\"";
            html.at(radius) << "\"/>";
        }
    const std::string text = barsText(chosen);
    for (const auto& [y, symbol] : {std::pair{a_s, kAsPrime}, std::pair{h - a_s, kAs}})
        textAt(html, l.ox + l.w + 8, l.oy + y * l.k + 4.5)
            << ">" << symbol << " " << text << "</text>";
}

// The point of the axial force at `shift` = ηei from the centroid, towards the compression face:
// a circle crossed, drawn as one path.
void axialForce(Html& html, const Layout& l, double shift) {
    double ny = l.cy - shift * l.k;
    const bool outside = ny < kMarkLow || ny > kMarkHigh;
    ny = std::clamp(ny, kMarkLow, kMarkHigh);
    const double nx = l.ox + l.w / 2;
    html << "<path class=\"force\" d=\"M";
    html.at(nx - 4) << ' ';
    html.at(ny) << "a4 4 0 1 0 8 0a4 4 0 1 0 -8 0h8M";
    html.at(nx) << ' ';
    html.at(ny - 4) << "v8\"/>";
    textAt(html, nx + 7, ny + 3.5)
        << " class=\"design\">" << kN << (outside ? "（在图外）" : "") << "</text>";
}

// The dimension lines, b below and h to the left, with extension lines, as one path, and the
// slashes at their ends as another.
void dimensions(Html& html, const Layout& l, const ColumnDesign& r) {
    const double ox = l.ox, oy = l.oy, w = l.w, d = l.d;
    const double by = l.below, hx = ox - 16;
    html << "<path class=\"dimension\" d=\"M";
    html.at(ox) << ' ';
    html.at(oy + d + 3) << "V";
    html.at(by + 4) << "M";
    html.at(ox + w) << ' ';
    html.at(oy + d + 3) << "V";
    html.at(by + 4) << "M";
    html.at(ox - 3) << ' ';
    html.at(by) << "H";
    html.at(ox + w + 3) << "M";
    html.at(ox - 3) << ' ';
    html.at(oy) << "H";
    html.at(hx - 4) << "M";
    html.at(ox - 3) << ' ';
    html.at(oy + d) << "H";
    html.at(hx - 4) << "M";
    html.at(hx) << ' ';
    html.at(oy - 3) << "V";
    html.at(oy + d + 3) << "\"/><path class=\"slash\" d=\"";
    for (const auto& [x, y] :
         {std::pair{ox, by}, std::pair{ox + w, by}, std::pair{hx, oy}, std::pair{hx, oy + d}}) {
        html << 'M';
        html.at(x - 3) << ' ';
        html.at(y + 3) << "l6 -6";
    }
    html << "\"/>";
    textAt(html, ox + w / 2, by + 15) << " text-anchor=\"middle\">" << kB << " = ";
    html.num(r.b) << "</text>";
    html << "<text transform=\"translate(";
    html.at(hx - 6) << ' ';
    html.at(oy + d / 2) << ") rotate(-90)\" text-anchor=\"middle\">" << kH << " = ";
    html.num(r.h) << "</text>";
}

// Which face is which, and the scale under the drawing.
void faces(Html& html, const Layout& l) {
    textAt(html, l.ox, l.oy - 5) << " class=\"face\">受压侧</text>";
    html << "<text x=\"150\" y=\"";
    html.at(l.below + 31) << "\" text-anchor=\"middle\" class=\"face\">受拉侧（比例 1:";
    html.num(l.scale) << "）</text>";
}

}  // namespace

void sectionSketch(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c) {
    if (!(r.b > 0) || !(r.h > 0) || !std::isfinite(r.b) || !std::isfinite(r.h)) {
        html << "<p class=\"na\">截面尺寸无法按比例绘制。</p>";
        return;
    }
    const Layout l = layoutOf(r.b, r.h);
    html << "<svg viewBox=\"0 0 300 300\" width=\"49mm\" height=\"49mm\">";
    outline(html, l);
    if (c.bars) bars(html, l, r, *c.bars);
    const double shift = static_cast<double>(r.eta) * static_cast<double>(r.ei);
    if (std::isfinite(shift)) axialForce(html, l, shift);
    dimensions(html, l, r);
    faces(html, l);
    html << "</svg><figcaption>⊕ 轴向力作用点，距形心 " << kEta << kTimes << kEi << " = ";
    html.num(shift) << " mm</figcaption>";
}

}  // namespace korvane::sheet
