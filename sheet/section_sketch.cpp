#include "section_sketch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "svg.h"
#include "symbols.h"

namespace korvane::sheet {

void sectionSketch(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c) {
    const double b = r.b, h = r.h, a_s = r.a_s;
    if (!(b > 0) || !(h > 0) || !std::isfinite(b) || !std::isfinite(h)) {
        html << "<p class=\"na\">截面尺寸无法按比例绘制。</p>";
        return;
    }
    // 300 × 300 units on 49 × 49 mm of paper.
    constexpr double kUnit = 49.0 / 300;
    constexpr double kLeft = 44, kRight = 78, kTop = 28, kBottom = 54;
    constexpr double kRoomW = 300 - kLeft - kRight, kRoomH = 300 - kTop - kBottom;
    const double scale = std::max(drawingScale(b, kRoomW * kUnit), drawingScale(h, kRoomH * kUnit));
    const double k = 1 / (scale * kUnit);  // units per mm of the section
    const double w = b * k, d = h * k;
    const double ox = kLeft + (kRoomW - w) / 2, oy = kTop + (kRoomH - d) / 2;

    html << "<figure><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 300\" "
            "width=\"49mm\" height=\"49mm\" font-size=\"13\">";
    html << "<rect x=\"";
    html.at(ox) << "\" y=\"";
    html.at(oy) << "\" width=\"";
    html.at(w) << "\" height=\"";
    html.at(d) << "\" fill=\"#e6e6e6\" stroke=\"#111\" stroke-width=\"1.4\"/>";

    // The centroid axis and the axial force, on the side of the compression face (top).
    const double cy = oy + d / 2;
    html << "<line x1=\"";
    html.at(ox - 8) << "\" y1=\"";
    html.at(cy) << "\" x2=\"";
    html.at(ox + w + 8) << "\" y2=\"";
    html.at(cy) << "\" stroke=\"#777\" stroke-width=\".7\" stroke-dasharray=\"8 3 2 3\"/>";

    if (c.bars) {
        const double n = c.bars->count;
        const double dia = c.bars->diameter;
        const double radius = std::max(dia * k / 2, 1.2);
        const double pitch = n > 1 ? (b - 2 * a_s) / (n - 1) : 0;
        const int drawn = static_cast<int>(std::min(n, 200.0));
        for (const double y : {a_s, h - a_s})
            for (int i = 0; i < drawn; ++i) {
                html << "<circle cx=\"";
                html.at(ox + (a_s + pitch * i) * k) << "\" cy=\"";
                html.at(oy + y * k) << "\" r=\"";
                html.at(radius) << "\" fill=\"#222\"/>";
            }
        const std::string bars = barsText(*c.bars);
        for (const auto& [y, symbol] : {std::pair{a_s, kSvgAsPrime}, std::pair{h - a_s, kSvgAs}}) {
            html << "<text x=\"";
            html.at(ox + w + 8) << "\" y=\"";
            html.at(oy + y * k + 4.5) << "\">" << symbol << " " << bars << "</text>";
        }
    }

    const double shift = static_cast<double>(r.eta) * static_cast<double>(r.ei);
    if (std::isfinite(shift)) {
        double ny = cy - shift * k;
        const bool outside = ny < 8 || ny > 292;
        ny = std::clamp(ny, 8.0, 292.0);
        const double nx = ox + w / 2;
        html << "<g stroke=\"" << kDesignColour << "\" stroke-width=\"1.3\" fill=\"none\">";
        html << "<circle cx=\"";
        html.at(nx) << "\" cy=\"";
        html.at(ny) << "\" r=\"4\"/><path d=\"M";
        html.at(nx - 4) << ' ';
        html.at(ny) << "h8M";
        html.at(nx) << ' ';
        html.at(ny - 4) << "v8\"/></g>";
        html << "<text x=\"";
        html.at(nx + 7) << "\" y=\"";
        html.at(ny + 3.5) << "\" fill=\"" << kDesignColour << "\">" << kSvgN
                          << (outside ? "（在图外）" : "") << "</text>";
    }

    // Dimension lines: b below, h to the left, with extension lines and slashes at the ends.
    const auto slash = [&](double x, double y) {
        html << "<path d=\"M";
        html.at(x - 3) << ' ';
        html.at(y + 3) << "l6 -6\" stroke=\"#111\" stroke-width=\"1\"/>";
    };
    const double by = oy + d + 16;
    html << "<path d=\"M";
    html.at(ox) << ' ';
    html.at(oy + d + 3) << "V";
    html.at(by + 4) << "M";
    html.at(ox + w) << ' ';
    html.at(oy + d + 3) << "V";
    html.at(by + 4) << "M";
    html.at(ox - 3) << ' ';
    html.at(by) << "H";
    html.at(ox + w + 3) << "\" stroke=\"#111\" stroke-width=\".6\" fill=\"none\"/>";
    slash(ox, by);
    slash(ox + w, by);
    html << "<text x=\"";
    html.at(ox + w / 2) << "\" y=\"";
    html.at(by + 15) << "\" text-anchor=\"middle\"><tspan font-style=\"italic\">b</tspan> = ";
    html.num(r.b) << "</text>";
    const double hx = ox - 16;
    html << "<path d=\"M";
    html.at(ox - 3) << ' ';
    html.at(oy) << "H";
    html.at(hx - 4) << "M";
    html.at(ox - 3) << ' ';
    html.at(oy + d) << "H";
    html.at(hx - 4) << "M";
    html.at(hx) << ' ';
    html.at(oy - 3) << "V";
    html.at(oy + d + 3) << "\" stroke=\"#111\" stroke-width=\".6\" fill=\"none\"/>";
    slash(hx, oy);
    slash(hx, oy + d);
    html << "<text transform=\"translate(";
    html.at(hx - 6) << ' ';
    html.at(oy + d / 2) << ") rotate(-90)\" text-anchor=\"middle\">"
                           "<tspan font-style=\"italic\">h</tspan> = ";
    html.num(r.h) << "</text>";
    html << "<text x=\"";
    html.at(ox) << "\" y=\"";
    html.at(oy - 5) << "\" fill=\"#444\">受压侧</text>";
    html << "<text x=\"150\" y=\"";
    html.at(by + 31) << "\" text-anchor=\"middle\" fill=\"#444\">受拉侧（比例 1:";
    html.num(scale) << "）</text>";
    html << "</svg><figcaption>⊕ 轴向力作用点，距形心 " << kEta << kEi << " = ";
    html.num(shift) << " mm</figcaption></figure>";
}

}  // namespace korvane::sheet
