#include "interaction_diagram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "svg.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

constexpr std::string_view kNotDrawn = "<p class=\"na\">相关曲线无法绘制。</p>";
// The names of the marked points, on the drawing and in the table of points.
constexpr std::string_view kBalancedPoint = "界限点";
constexpr std::string_view kDesignPoint = "设计点";
// A combination's point is labelled by its line in the schedule: "行 7".
constexpr std::string_view kLinePrefix = "行 ";
// The line of the out-of-plane capacity, before its symbol.
constexpr std::string_view kOutOfPlane = "平面外 ";

// The plot's frame in drawing units, and the moments (kN·m) and forces (kN) it spans with the
// steps of their ticks.
struct Plot {
    static constexpr double kLeft = 62, kRight = 382, kTop = 12, kBottom = 292;
    double m0, m1, n0, n1;
    double mStep, nStep;
    int mTicks, nTicks;

    double x(double m) const { return kLeft + (m - m0) / (m1 - m0) * (kRight - kLeft); }
    double y(double n) const { return kBottom - (n - n0) / (n1 - n0) * (kBottom - kTop); }
    double mTick(int i) const { return m0 + mStep * i; }
    double nTick(int i) const { return n0 + nStep * i; }
};

// The plot that holds the curve, the design point, the origin and the out-of-plane capacity, on
// round ticks; none where no sensible plot does.
std::optional<Plot> plotOf(const Interaction& d, const checks::ColumnChecks& c) {
    const auto& curve = d.curve;
    double m0 = std::min(0.0, d.design.m), m1 = std::max(0.0, d.design.m);
    double n0 = std::min(0.0, d.design.n), n1 = std::max(0.0, d.design.n);
    for (std::size_t i = 0; i < d.count; ++i) {
        m0 = std::min(m0, curve[i].m);
        m1 = std::max(m1, curve[i].m);
        n0 = std::min(n0, curve[i].n);
        n1 = std::max(n1, curve[i].n);
    }
    for (const CombinationPoint& other : d.others) {
        m0 = std::min(m0, other.p.m);
        m1 = std::max(m1, other.p.m);
        n0 = std::min(n0, other.p.n);
        n1 = std::max(n1, other.p.n);
    }
    if (c.Nu) n1 = std::max(n1, *c.Nu / 1e3);
    if (!std::isfinite(m0 + m1 + n0 + n1) || !(m1 > m0) || !(n1 > n0)) return std::nullopt;
    Plot p{};
    p.mStep = niceStep(m1 - m0, 5);
    p.nStep = niceStep(n1 - n0, 6);
    p.m0 = std::floor(m0 / p.mStep) * p.mStep;
    p.m1 = std::ceil(m1 * 1.04 / p.mStep) * p.mStep;
    p.n0 = std::floor(n0 / p.nStep) * p.nStep;
    p.n1 = std::ceil(n1 * 1.03 / p.nStep) * p.nStep;
    // The ticks by count, so that a step too small to move a large value cannot stall them.
    p.mTicks = static_cast<int>(std::lround((p.m1 - p.m0) / p.mStep));
    p.nTicks = static_cast<int>(std::lround((p.n1 - p.n0) / p.nStep));
    if (p.mTicks < 1 || p.mTicks > 40 || p.nTicks < 1 || p.nTicks > 40) return std::nullopt;
    return p;
}

// The grid, one path of all its lines, and its tick labels.
void grid(Html& html, const Plot& p) {
    html << "<path class=\"grid\" d=\"";
    for (int i = 0; i <= p.mTicks; ++i) {
        html << 'M';
        html.at(p.x(p.mTick(i))) << ' ';
        html.at(Plot::kTop) << 'V';
        html.at(Plot::kBottom);
    }
    for (int i = 0; i <= p.nTicks; ++i) {
        html << 'M';
        html.at(Plot::kLeft) << ' ';
        html.at(p.y(p.nTick(i))) << 'H';
        html.at(Plot::kRight);
    }
    html << "\"/><g class=\"ticks\" text-anchor=\"middle\">";
    for (int i = 0; i <= p.mTicks; ++i) {
        const double m = p.mTick(i);
        html << "<text x=\"";
        html.at(p.x(m)) << "\" y=\"306\">";
        html.num(std::abs(m) < p.mStep / 2 ? 0.0 : m) << "</text>";
    }
    html << "</g><g class=\"ticks\" text-anchor=\"end\">";
    for (int i = 0; i <= p.nTicks; ++i) {
        const double n = p.nTick(i);
        html << "<text x=\"57\" y=\"";
        html.at(p.y(n) + 4) << "\">";
        html.num(std::abs(n) < p.nStep / 2 ? 0.0 : n) << "</text>";
    }
    html << "</g>";
}

// The frame, the axes through zero and their titles.
void axes(Html& html, const Plot& p) {
    rectAt(html, Plot::kLeft, Plot::kTop, Plot::kRight - Plot::kLeft, Plot::kBottom - Plot::kTop)
        << " class=\"frame\"/><path class=\"axes\" d=\"M";
    html.at(p.x(0)) << ' ';
    html.at(Plot::kTop) << 'V';
    html.at(Plot::kBottom) << 'M';
    html.at(Plot::kLeft) << ' ';
    html.at(p.y(0)) << 'H';
    html.at(Plot::kRight) << "\"/>";
    html << "<text x=\"";
    html.at((Plot::kLeft + Plot::kRight) / 2)
        << "\" y=\"326\" text-anchor=\"middle\">" << kM
        << " (kN·m)</text><text transform=\"translate(14 152) rotate(-90)\" "
           "text-anchor=\"middle\">"
        << kN << " (kN)</text>";
}

// The region the section carries and its boundary, as one path: along the curve, then back to
// the origin on the axes. The stroke is dashed to the curve's own length, so that only the curve
// is drawn and the way back is the gap.
void capacityCurve(Html& html, const Plot& p, const Interaction& d) {
    struct Corner {
        double x, y;
    };
    std::vector<Corner> corners;
    for (std::size_t i = 0; i < d.count; ++i)
        corners.push_back({toTenth(p.x(d.curve[i].m)), toTenth(p.y(d.curve[i].n))});
    const std::size_t onCurve = corners.size();
    corners.push_back({toTenth(p.x(0)), toTenth(p.y(d.curve[d.count - 1].n))});
    corners.push_back({toTenth(p.x(0)), toTenth(p.y(0))});
    corners.push_back(corners.front());
    double curve = 0, back = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        (i < onCurve ? curve : back) +=
            std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    // The first corner where it is, each other one from the corner before it, which is shorter;
    // a minus sign parts two figures as well as a blank.
    html << "<path class=\"curve\" d=\"M";
    html.at(corners[0].x) << ' ';
    html.at(corners[0].y);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const double dy = corners[i].y - corners[i - 1].y;
        html << 'l';
        html.at(corners[i].x - corners[i - 1].x) << (dy < 0 ? "" : " ");
        html.at(dy);
    }
    html << "Z\" stroke-dasharray=\"";
    html.at(curve) << ' ';
    // The gap a tenth longer than the way back, so that the rounding of the curve's length can
    // start no second dash.
    html.at(back + 0.1) << "\"/>";
}

// The out-of-plane axial capacity, kN, across the plot.
void outOfPlaneLine(Html& html, const Plot& p, double nu) {
    const double y = p.y(nu);
    lineFrom(html, Plot::kLeft, y, Plot::kRight, y) << " class=\"nu\"/>";
    textAt(html, Plot::kRight - 4, y - 3)
        << " class=\"nu\" text-anchor=\"end\">" << kOutOfPlane << kNu << "</text>";
}

// A label beside a point, kept inside the plot.
// `role` is the class that gives the label its colour.
template <typename Body>
void label(Html& html, double x, double y, std::string_view role, Body&& body) {
    const bool left = x > 290;
    textAt(html, left ? x - 7 : x + 7, std::clamp(y, 24.0, 286.0))
        << " class=\"" << role << "\"" << (left ? " text-anchor=\"end\"" : "") << ">";
    body();
    html << "</text>";
}

// The line of the design eccentricity, from the origin through the design point to the capacity
// on it, and the marked points: the balanced point, the capacity and the design point. The
// capacity and the design point lie on that one line; the capacity's label goes above it, the
// design point's below.
void markedPoints(Html& html, const Plot& p, const Interaction& d) {
    const PlotPoint reach = d.hasCapacity && d.capacity.n > d.design.n ? d.capacity : d.design;
    lineFrom(html, p.x(0), p.y(0), p.x(reach.m), p.y(reach.n)) << " class=\"ecc\"/>";
    if (d.hasBalanced) {
        const double x = p.x(d.balanced.m), y = p.y(d.balanced.n);
        circleAt(html, x, y) << " r=\"3.4\" class=\"curve\"/>";
        label(html, x, y + 4, "curve", [&] { html << kBalancedPoint; });
    }
    if (d.hasCapacity) {
        const double x = p.x(d.capacity.m), y = p.y(d.capacity.n);
        circleAt(html, x, y) << " r=\"3.6\" class=\"cap\"/>";
        label(html, x, y - 6, "curve", [&] {
            html << kNu << " = ";
            html.num(d.capacity.n) << " kN";
        });
    }
    for (const CombinationPoint& other : d.others) {
        const double ox = p.x(other.p.m), oy = p.y(other.p.n);
        rectAt(html, ox - 2.6, oy - 2.6, 5.2, 5.2) << " class=\"other\"/>";
        label(html, ox, oy + 4, "design", [&] {
            html << kLinePrefix;
            html.whole(static_cast<std::uint64_t>(other.line));
        });
    }
    const double x = p.x(d.design.m), y = p.y(d.design.n);
    rectAt(html, x - 3.2, y - 3.2, 6.4, 6.4) << " class=\"design\"/>";
    label(html, x, y + 13, "design", [&] { html << kDesignPoint; });
}

}  // namespace

std::optional<Interaction> interactionOf(const ColumnDesign& r, const checks::ColumnChecks& c) {
    if (!c.bars || !(r.h > 0) || !(r.h0 > 0)) return std::nullopt;
    const checks::Section s = checks::sectionOf(c.column, c.bars->area);
    const auto point = [&](double x) {
        const checks::Resistance res = checks::resistanceAt(s, x);
        return PlotPoint{res.M / 1e6, res.N / 1e3};
    };
    Interaction d;
    std::array<double, Interaction::kSteps + 4> depths{};
    for (int i = 0; i <= Interaction::kSteps; ++i)
        depths[d.count++] = s.h * i / Interaction::kSteps;
    for (const double x : checks::resistanceBends(s))
        if (x > 0 && x < s.h) depths[d.count++] = x;
    std::sort(depths.begin(), depths.begin() + static_cast<std::ptrdiff_t>(d.count));
    for (std::size_t i = 0; i < d.count; ++i) d.curve[i] = point(depths[i]);
    d.design = {static_cast<double>(r.N) * r.eta * r.ei / 1e6, r.N / 1e3};
    d.hasBalanced = s.xi_b > 0 && s.xi_b * s.h0 <= s.h;
    if (d.hasBalanced) d.balanced = point(s.xi_b * s.h0);
    d.hasCapacity = c.capacity.has_value();
    if (d.hasCapacity) d.capacity = point(c.capacity->x);
    return d;
}

void interactionDiagram(Html& html, const Interaction& d, const checks::ColumnChecks& c) {
    const std::optional<Plot> plot = plotOf(d, c);
    if (!plot) {
        html << kNotDrawn;
        return;
    }
    html << "<svg viewBox=\"0 0 400 332\" width=\"81mm\" height=\"67.2mm\">";
    grid(html, *plot);
    axes(html, *plot);
    capacityCurve(html, *plot, d);
    if (c.Nu && *c.Nu / 1e3 <= plot->n1) outOfPlaneLine(html, *plot, *c.Nu / 1e3);
    markedPoints(html, *plot, d);
    html << "</svg><figcaption><span class=\"curve\">——</span> 每侧 " << barsText(*c.bars)
         << " 的承载力（弯矩对形心）；● " << kBalancedPoint << " " << kXi << " = " << kZetaB
         << "；<span class=\"design\">■</span> " << kDesignPoint << " (" << kN << kTimes << kEta
         << kTimes << kEi << ", " << kN << ")；○ 沿设计偏心距的承载力；- - " << kOutOfPlane << kNu;
    if (!d.others.empty())
        html << "；<span class=\"design\">□</span> 本柱其他荷载组合（" << kLinePrefix
             << "为柱表行号）";
    html << "</figcaption>";
}

void interactionPoints(Html& html, const Interaction& d, const checks::ColumnChecks& c) {
    struct Column {
        std::string name;
        PlotPoint p;
    };
    std::vector<Column> columns;
    columns.push_back({"纯弯", d.curve[0]});
    if (d.hasBalanced) columns.push_back({std::string(kBalancedPoint), d.balanced});
    columns.push_back({"全截面受压", d.curve[d.count - 1]});
    columns.push_back({std::string(kDesignPoint), d.design});
    if (d.hasCapacity) columns.push_back({"承载力点", d.capacity});
    if (c.Nu)
        columns.push_back({std::string(kOutOfPlane) + std::string(kNu), PlotPoint{0, *c.Nu / 1e3}});
    // The heads break before their units by the style sheet, which keeps the line break.
    html << "<h3>曲线上的点</h3><table class=\"points\"><tr><th></th><th>" << kM
         << "\nkN·m</th><th>" << kN << "\nkN</th></tr>";
    for (const Column& column : columns) {
        html << "<tr><td>" << column.name << "</td><td>";
        html.num(column.p.m) << "</td><td>";
        html.num(column.p.n) << "</td></tr>";
    }
    html << "</table>";
}

}  // namespace korvane::sheet
