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
// The line of the out-of-plane capacity, before its symbol.
constexpr std::string_view kOutOfPlane = "平面外 ";

}  // namespace

std::optional<Interaction> interactionOf(const ColumnDesign& r, const checks::ColumnChecks& c) {
    if (!c.bars || !(r.h > 0) || !(r.h0 > 0)) return std::nullopt;
    const checks::Section s = checks::sectionOf(r, c.bars->area);
    const auto point = [&](double x) {
        const checks::Resistance res = checks::resistanceAt(s, x);
        return PlotPoint{res.M / 1e6, res.N / 1e3};
    };
    Interaction d;
    std::array<double, Interaction::kSteps + 3> depths{};
    for (int i = 0; i <= Interaction::kSteps; ++i)
        depths[d.count++] = s.h * i / Interaction::kSteps;
    for (const double xi : checks::steelLawBends(s))
        if (xi * s.h0 > 0 && xi * s.h0 < s.h) depths[d.count++] = xi * s.h0;
    std::sort(depths.begin(), depths.begin() + static_cast<std::ptrdiff_t>(d.count));
    for (std::size_t i = 0; i < d.count; ++i) d.curve[i] = point(depths[i]);
    d.design = {static_cast<double>(r.N) * r.eta * r.ei / 1e6, r.N / 1e3};
    d.hasBalanced = s.zeta_b > 0 && s.zeta_b * s.h0 <= s.h;
    if (d.hasBalanced) d.balanced = point(s.zeta_b * s.h0);
    d.hasCapacity = c.capacity.has_value();
    if (d.hasCapacity) d.capacity = point(c.capacity->x);
    return d;
}

void interactionDiagram(Html& html, const Interaction& d, const checks::ColumnChecks& c) {
    const auto& curve = d.curve;
    const std::size_t count = d.count;
    const double designM = d.design.m, designN = d.design.n;
    double m0 = std::min(0.0, designM), m1 = std::max(0.0, designM);
    double n0 = std::min(0.0, designN), n1 = std::max(0.0, designN);
    for (std::size_t i = 0; i < count; ++i) {
        m0 = std::min(m0, curve[i].m);
        m1 = std::max(m1, curve[i].m);
        n0 = std::min(n0, curve[i].n);
        n1 = std::max(n1, curve[i].n);
    }
    if (c.Nu) n1 = std::max(n1, *c.Nu / 1e3);
    if (!std::isfinite(m0 + m1 + n0 + n1) || !(m1 > m0) || !(n1 > n0)) {
        html << kNotDrawn;
        return;
    }
    const double mStep = niceStep(m1 - m0, 5), nStep = niceStep(n1 - n0, 6);
    m0 = std::floor(m0 / mStep) * mStep;
    m1 = std::ceil(m1 * 1.04 / mStep) * mStep;
    n0 = std::floor(n0 / nStep) * nStep;
    n1 = std::ceil(n1 * 1.03 / nStep) * nStep;

    // The ticks by count, so that a step too small to move a large value cannot stall them.
    const int mTicks = static_cast<int>(std::lround((m1 - m0) / mStep));
    const int nTicks = static_cast<int>(std::lround((n1 - n0) / nStep));
    if (mTicks < 1 || mTicks > 40 || nTicks < 1 || nTicks > 40) {
        html << kNotDrawn;
        return;
    }
    const auto mTick = [&](int i) { return m0 + mStep * i; };
    const auto nTick = [&](int i) { return n0 + nStep * i; };

    constexpr double kL0 = 62, kR0 = 382, kT0 = 12, kB0 = 292;
    const auto px = [&](double m) { return kL0 + (m - m0) / (m1 - m0) * (kR0 - kL0); };
    const auto py = [&](double n) { return kB0 - (n - n0) / (n1 - n0) * (kB0 - kT0); };

    html << "<figure class=\"nm\"><svg xmlns=\"http://www.w3.org/2000/svg\" "
            "viewBox=\"0 0 400 332\" width=\"81mm\" height=\"67.2mm\" font-size=\"12\">";
    // The grid and its tick labels.
    html << "<g stroke=\"#ddd\" stroke-width=\".6\">";
    for (int i = 0; i <= mTicks; ++i) {
        const double m = mTick(i);
        html << "<line x1=\"";
        html.at(px(m)) << "\" y1=\"";
        html.at(kT0) << "\" x2=\"";
        html.at(px(m)) << "\" y2=\"";
        html.at(kB0) << "\"/>";
    }
    for (int i = 0; i <= nTicks; ++i) {
        const double n = nTick(i);
        html << "<line x1=\"";
        html.at(kL0) << "\" y1=\"";
        html.at(py(n)) << "\" x2=\"";
        html.at(kR0) << "\" y2=\"";
        html.at(py(n)) << "\"/>";
    }
    html << "</g><g fill=\"#333\" font-size=\"11\">";
    for (int i = 0; i <= mTicks; ++i) {
        const double m = mTick(i);
        html << "<text x=\"";
        html.at(px(m)) << "\" y=\"306\" text-anchor=\"middle\">";
        html.num(std::abs(m) < mStep / 2 ? 0.0 : m) << "</text>";
    }
    for (int i = 0; i <= nTicks; ++i) {
        const double n = nTick(i);
        html << "<text x=\"57\" y=\"";
        html.at(py(n) + 4) << "\" text-anchor=\"end\">";
        html.num(std::abs(n) < nStep / 2 ? 0.0 : n) << "</text>";
    }
    html << "</g>";
    // Axes through zero, and the frame.
    html << "<rect x=\"";
    html.at(kL0) << "\" y=\"";
    html.at(kT0) << "\" width=\"";
    html.at(kR0 - kL0) << "\" height=\"";
    html.at(kB0 - kT0) << "\" fill=\"none\" stroke=\"#999\" stroke-width=\".6\"/><path d=\"M";
    html.at(px(0)) << ' ';
    html.at(kT0) << 'V';
    html.at(kB0) << 'M';
    html.at(kL0) << ' ';
    html.at(py(0)) << 'H';
    html.at(kR0) << "\" stroke=\"#111\" stroke-width=\"1\"/>";
    html << "<text x=\"";
    html.at((kL0 + kR0) / 2) << "\" y=\"326\" text-anchor=\"middle\">" << kSvgM
                             << " (kN·m)</text><text transform=\"translate(14 152) rotate(-90)\" "
                                "text-anchor=\"middle\">"
                             << kSvgN << " (kN)</text>";

    // The region the section carries, then its boundary.
    html << "<path d=\"M";
    html.at(px(0)) << ' ';
    html.at(py(0));
    for (std::size_t i = 0; i < count; ++i) {
        html << 'L';
        html.at(px(curve[i].m)) << ' ';
        html.at(py(curve[i].n));
    }
    html << "L";
    html.at(px(0)) << ' ';
    html.at(py(curve[count - 1].n)) << "Z\" fill=\"#e8f0fb\" stroke=\"none\"/>";
    html << "<polyline fill=\"none\" stroke=\"" << kCurveColour
         << "\" stroke-width=\"1.8\" points=\"";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) html << ' ';
        html.at(px(curve[i].m)) << ',';
        html.at(py(curve[i].n));
    }
    html << "\"/>";

    // A label beside a point, kept inside the plot.
    const auto label = [&](double x, double y, std::string_view colour, auto&& body) {
        const bool left = x > 290;
        html << "<text x=\"";
        html.at(left ? x - 7 : x + 7) << "\" y=\"";
        html.at(std::clamp(y, 24.0, 286.0))
            << "\" fill=\"" << colour << "\"" << (left ? " text-anchor=\"end\"" : "") << ">";
        body();
        html << "</text>";
    };

    if (c.Nu && *c.Nu / 1e3 <= n1) {
        const double y = py(*c.Nu / 1e3);
        html << "<line x1=\"";
        html.at(kL0) << "\" y1=\"";
        html.at(y) << "\" x2=\"";
        html.at(kR0) << "\" y2=\"";
        html.at(y) << "\" stroke=\"#555\" stroke-width=\"1\" stroke-dasharray=\"6 3\"/>";
        html << "<text x=\"";
        html.at(kR0 - 4) << "\" y=\"";
        html.at(y - 3) << "\" text-anchor=\"end\" fill=\"#555\" font-size=\"11\">" << kOutOfPlane
                       << kSvgNu << "</text>";
    }

    // The line of the design eccentricity, from the origin through the design point to the
    // capacity on it.
    const PlotPoint reach = d.hasCapacity && d.capacity.n > designN ? d.capacity : d.design;
    html << "<line x1=\"";
    html.at(px(0)) << "\" y1=\"";
    html.at(py(0)) << "\" x2=\"";
    html.at(px(reach.m)) << "\" y2=\"";
    html.at(py(reach.n)) << "\" stroke=\"#777\" stroke-width=\".9\" stroke-dasharray=\"3 3\"/>";

    if (d.hasBalanced) {
        const double x = px(d.balanced.m), y = py(d.balanced.n);
        html << "<circle cx=\"";
        html.at(x) << "\" cy=\"";
        html.at(y) << "\" r=\"3.4\" fill=\"" << kCurveColour << "\"/>";
        label(x, y + 4, kCurveColour, [&] { html << kBalancedPoint; });
    }
    // The capacity and the design point lie on one line from the origin; the capacity's label
    // goes above it, the design point's below.
    if (d.hasCapacity) {
        const double x = px(d.capacity.m), y = py(d.capacity.n);
        html << "<circle cx=\"";
        html.at(x) << "\" cy=\"";
        html.at(y) << "\" r=\"3.6\" fill=\"#fff\" stroke=\"" << kCurveColour
                   << "\" stroke-width=\"1.5\"/>";
        label(x, y - 6, kCurveColour, [&] {
            html << kSvgNu << " = ";
            html.num(d.capacity.n) << " kN";
        });
    }
    {
        const double x = px(designM), y = py(designN);
        html << "<rect x=\"";
        html.at(x - 3.2) << "\" y=\"";
        html.at(y - 3.2) << "\" width=\"6.4\" height=\"6.4\" fill=\"" << kDesignColour << "\"/>";
        label(x, y + 13, kDesignColour, [&] { html << kDesignPoint; });
    }
    html << "</svg><figcaption><span style=\"color:" << kCurveColour << "\">——</span> 每侧 "
         << barsText(*c.bars) << " 的承载力（弯矩对形心）；● " << kBalancedPoint << " " << kXi
         << " = " << kZetaB << "；<span style=\"color:" << kDesignColour << "\">■</span> "
         << kDesignPoint << " (" << kN << kEta << kEi << ", " << kN
         << ")；○ 沿设计偏心距的承载力；- - " << kOutOfPlane << kNu << "</figcaption></figure>";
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
    html << "<h3>曲线上的点</h3><table class=\"points\"><tr><th></th><th>" << kM
         << "<br>kN·m</th><th>" << kN << "<br>kN</th></tr>";
    for (const Column& column : columns) {
        html << "<tr><td class=\"s\">" << column.name << "</td><td class=\"n\">";
        html.num(column.p.m) << "</td><td class=\"n\">";
        html.num(column.p.n) << "</td></tr>";
    }
    html << "</table>";
}

}  // namespace korvane::sheet
