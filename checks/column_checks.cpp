#include "column_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>
#include <system_error>

namespace korvane::checks {
namespace {

constexpr double kPi = std::numbers::pi;

// φ at l0/b = 8, 10, ..., 50.
constexpr std::array<double, 22> kStabilityTable{1.00, 0.98, 0.95, 0.92, 0.87, 0.81, 0.75, 0.70,
                                                 0.65, 0.60, 0.56, 0.52, 0.48, 0.44, 0.40, 0.36,
                                                 0.32, 0.29, 0.26, 0.23, 0.21, 0.19};
constexpr double kTableStart = 8;
constexpr double kTableStep = 2;

// Frame-column limits of the axial compression ratio by seismic grade 1 to 4.
constexpr std::array<double, 4> kAxialRatioLimits{0.65, 0.75, 0.85, 0.90};

// Where the tension steel's stress passes zero, as a fraction of h0.
constexpr double kZeroStressDepth = 0.8;

double barArea(double count, double diameter) {
    return count * kPi * diameter * diameter / 4;
}

}  // namespace

double minimumSteelRatio(double fc, double fy) {
    double ratio = fy < 360 ? 0.006 : fy < 435 ? 0.0055 : 0.005;
    if (fc > 27.5) ratio += 0.001;  // concrete above C60
    return ratio;
}

double axialRatioLimit(int seismicGrade) {
    return kAxialRatioLimits.at(static_cast<std::size_t>(seismicGrade - 1));
}

std::optional<double> stabilityFactor(double slenderness) {
    if (slenderness <= kTableStart) return 1.0;
    if (!(slenderness <= kMaxSlenderness)) return std::nullopt;  // beyond the table, or NaN
    const double steps = (slenderness - kTableStart) / kTableStep;
    const auto i = std::min(static_cast<std::size_t>(steps), kStabilityTable.size() - 2);
    const double t = steps - static_cast<double>(i);
    return kStabilityTable[i] + (kStabilityTable[i + 1] - kStabilityTable[i]) * t;
}

std::optional<BarChoice> chooseBars(double b, double a_s, double required,
                                    std::span<const double> diameters) {
    const double width = b - 2 * a_s;  // from the first bar's centre to the last one's
    if (!(width > 0) || !std::isfinite(width) || !std::isfinite(required)) return std::nullopt;

    std::optional<BarChoice> best;
    double bestKey = 0;
    for (const double d : diameters) {
        if (!(d > 0) || !std::isfinite(d)) continue;
        const auto clear = [&](double n) { return width / (n - 1) - d; };
        // The clear spacing falls as bars are added, so the allowed counts are one range: from
        // the fewest whose spacing is not above the largest to the most whose spacing is not below
        // the smallest. Each estimate is put right against the definition itself, a step or two
        // at most.
        double most = std::floor(width / (kMinClearSpacing + d)) + 1;
        for (int i = 0; i < 4 && most >= 2 && !(clear(most) >= kMinClearSpacing); ++i) most -= 1;
        for (int i = 0; i < 4 && clear(most + 1) >= kMinClearSpacing; ++i) most += 1;
        if (most < 2 || !(clear(most) >= kMinClearSpacing)) continue;
        double fewest = std::max(2.0, std::ceil(width / (kMaxClearSpacing + d)) + 1);
        for (int i = 0; i < 4 && fewest > 2 && clear(fewest - 1) <= kMaxClearSpacing; ++i)
            fewest -= 1;
        for (int i = 0; i < 4 && !(clear(fewest) <= kMaxClearSpacing); ++i) fewest += 1;

        double n = std::max(fewest, std::ceil(required / barArea(1, d)));
        for (int i = 0; i < 4 && n > fewest && barArea(n - 1, d) >= required; ++i) n -= 1;
        for (int i = 0; i < 4 && !(barArea(n, d) >= required); ++i) n += 1;
        if (n > most || !(barArea(n, d) >= required) || !(clear(n) >= kMinClearSpacing) ||
            !(clear(n) <= kMaxClearSpacing))
            continue;
        // n·d·d orders the areas as n·π·d·d/4 does, and is exact for the usual diameters, so
        // that equal areas are seen as equal and the fewer bars win.
        const double key = n * d * d;
        if (!best || key < bestKey || (key == bestKey && n < best->count)) {
            best = BarChoice{n, d, barArea(n, d), clear(n)};
            bestKey = key;
        }
    }
    return best;
}

Section sectionOf(const ColumnDesign& record, double As) {
    return {record.b, record.h, record.h0, record.a_s, record.fc, record.fy, record.zeta_b, As};
}

double steelStress(const Section& s, double xi) {
    if (xi <= s.zeta_b) return s.fy;
    const double sigma = s.fy * (xi - kZeroStressDepth) / (s.zeta_b - kZeroStressDepth);
    const double low = std::min(-s.fy, s.fy);
    const double high = std::max(-s.fy, s.fy);
    return std::min(std::max(sigma, low), high);
}

std::array<double, 2> steelLawBends(const Section& s) {
    return {s.zeta_b, 2 * kZeroStressDepth - s.zeta_b};
}

Resistance resistanceAt(const Section& s, double x) {
    const double concrete = s.fc * s.b * x;
    const double sigma = steelStress(s, x / s.h0);
    const double arm = s.h / 2 - s.a_s;  // from the centroid to each face's steel
    return {concrete + s.fy * s.As - sigma * s.As,
            concrete * (s.h / 2 - x / 2) + s.fy * s.As * arm + sigma * s.As * arm};
}

std::optional<Capacity> capacityAlong(const ColumnDesign& record, double As) {
    const Section s = sectionOf(record, As);
    const double e = record.e;
    if (!(s.h > 0) || !(s.h0 > 0) || !std::isfinite(s.h) || !std::isfinite(s.h0))
        return std::nullopt;

    // Between the bends of the steel law, at ζb and at 1.6 − ζb, the tension steel's stress is
    // linear in x: σs = σ0 + k·x. The axial force is then linear too, and the unbalance
    //   g(x) = Nu(x)·e − fc·b·x·(h0 − x/2) − fy·As′·(h0 − αs)
    // (the axial force's moment about the tension steel less the concrete's and the compression
    // steel's) is a quadratic in each stretch. The depth sought is the first root at which g
    // rises through zero: the moment of the axial force catches up with the section's own. With
    // positive steel g starts negative at x = 0 and that root is its only one in 0 < x ≤ h; a
    // negative area (a record whose As is below zero) makes g start positive and fall through an
    // earlier root first, which balances nothing of this kind.
    std::array<double, 4> ends{0, s.h, s.h, s.h};
    std::size_t count = 1;
    for (const double xi : steelLawBends(s))
        if (xi * s.h0 > 0 && xi * s.h0 < s.h) ends[count++] = xi * s.h0;
    if (count == 3 && ends[2] < ends[1]) std::swap(ends[1], ends[2]);
    ends[count++] = s.h;

    const double concrete = s.fc * s.b;
    const double a = concrete / 2;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const double lo = ends[i], hi = ends[i + 1];
        if (!(hi > lo)) continue;
        // The stress law of this stretch, read at its middle, where no bend lies.
        const double mid = lo + (hi - lo) / 2;
        double sigma0 = steelStress(s, mid / s.h0), slope = 0;
        const double linear =
            s.fy * (mid / s.h0 - kZeroStressDepth) / (s.zeta_b - kZeroStressDepth);
        if (mid / s.h0 > s.zeta_b && sigma0 == linear) {
            slope = s.fy / (s.h0 * (s.zeta_b - kZeroStressDepth));
            sigma0 = -kZeroStressDepth * s.fy / (s.zeta_b - kZeroStressDepth);
        }
        // g(x) = a·x² + b1·x + c0 with Nu(x) = p·x + q.
        const double p = concrete - s.As * slope;
        const double q = s.fy * s.As - sigma0 * s.As;
        const double b1 = p * e - concrete * s.h0;
        const double c0 = q * e - s.fy * s.As * (s.h0 - s.a_s);
        const double d = b1 * b1 - 4 * a * c0;
        if (!(d > 0) || !std::isfinite(d)) continue;
        // The root where g rises, g′ = +√d there, in the form that loses no digits.
        const double root = std::sqrt(d);
        const double x = b1 > 0 ? -2 * c0 / (b1 + root) : (-b1 + root) / (2 * a);
        // A root a rounding away from a bend belongs to this stretch as well as the next.
        const double slack = 1e-12 * s.h;
        if (!(x > lo - slack && x <= hi + slack) || !(x > 0)) continue;
        const double depth = std::clamp(x, lo, hi);
        const double nu = resistanceAt(s, depth).N;
        return Capacity{depth, depth / s.h0, nu, nu / record.N};
    }
    return std::nullopt;
}

ColumnChecks checkColumn(const ColumnDesign& record, const CheckOptions& options) {
    ColumnChecks c{};
    const auto fail = [&](Failure f) {
        c.failures |= std::uint8_t(1u << static_cast<unsigned>(f));
    };
    const double N = record.N;
    c.N = N;
    const double b = record.b;
    const double fc = record.fc;
    const double fy = record.fy;
    c.area = b * record.h;

    c.rhoMin = minimumSteelRatio(fc, fy);
    c.As_min = std::max(kMinFaceSteelRatio * c.area, c.rhoMin * c.area / 2);
    const double As = record.As;
    c.governs = As >= c.As_min ? Governs::As : Governs::Minimum;
    c.As_req = c.governs == Governs::As ? As : c.As_min;

    c.bars = chooseBars(b, record.a_s, c.As_req, options.barDiameters);
    if (!c.bars) fail(Failure::BarsDoNotFit);

    if (c.bars) {
        c.rho = 2 * c.bars->area / c.area;
        if (*c.rho > kMaxSteelRatio) fail(Failure::SteelRatio);
    }

    c.mu_N = N / (fc * c.area);
    c.seismicGrade = options.seismicGrade;
    if (c.seismicGrade) {
        c.muLimit = axialRatioLimit(*c.seismicGrade);
        if (c.mu_N > *c.muLimit) fail(Failure::AxialRatio);
    }

    c.slenderness = static_cast<double>(record.L) / b;
    c.phi = stabilityFactor(c.slenderness);
    if (!c.phi) fail(Failure::Slenderness);
    if (c.phi && c.bars) {
        const double steel = 2 * c.bars->area;
        const double concrete = *c.rho > kDeductSteelRatio ? c.area - steel : c.area;
        c.Nu = kAxialCapacityFactor * *c.phi * (fc * concrete + fy * steel);
        if (N > *c.Nu) fail(Failure::OutOfPlane);
    }

    if (c.bars) {
        c.capacity = capacityAlong(record, c.bars->area);
        if (!c.capacity)
            fail(Failure::NoBalance);
        else if (c.capacity->ratio < 1)
            fail(Failure::InPlane);
    }
    return c;
}

CheckFigures figures(const ColumnChecks& c) {
    const auto single = [](const std::optional<double>& v) -> std::optional<float> {
        if (!v) return std::nullopt;
        return static_cast<float>(*v);
    };
    CheckFigures f{};
    f.As_min = static_cast<float>(c.As_min);
    f.As_req = static_cast<float>(c.As_req);
    if (c.bars) {
        f.barCount = static_cast<float>(c.bars->count);
        f.barDiameter = static_cast<float>(c.bars->diameter);
        f.As_provided = static_cast<float>(c.bars->area);
    }
    f.rho = single(c.rho);
    f.mu_N = static_cast<float>(c.mu_N);
    f.phi = single(c.phi);
    f.Nu = single(c.Nu);
    if (c.capacity) f.capacityRatio = static_cast<float>(c.capacity->ratio);
    return f;
}

const char* governsName(Governs governs) {
    return governs == Governs::As ? "As" : "minimum";
}

namespace {

std::string fixed(double value, int decimals) {
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc{}) return "?";
    return std::string(text, written.ptr);
}

double readBack(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// `value` to `decimals` places, or to more where fewer would round it onto the limit it passes:
// a text that reads "5.0% > 5%" would say nothing.
std::string beyond(double value, double limit, int decimals) {
    std::string text;
    for (int d = decimals; d <= 12; ++d) {
        text = fixed(value, d);
        const double shown = readBack(text);
        if (value > limit ? shown > limit : shown < limit) break;
    }
    return text;
}

}  // namespace

std::string failureText(const ColumnChecks& c, Failure failure) {
    switch (failure) {
        case Failure::BarsDoNotFit:
            return std::string(kBarsDoNotFitText);
        case Failure::SteelRatio:
            return "rho " + beyond(*c.rho * 100, kMaxSteelRatio * 100, 1) + "% > " +
                   fixed(kMaxSteelRatio * 100, 0) + "%";
        case Failure::AxialRatio:
            return "axial ratio " + beyond(c.mu_N, *c.muLimit, 2) + " > " + fixed(*c.muLimit, 2) +
                   " (grade " + std::to_string(*c.seismicGrade) + ")";
        case Failure::Slenderness:
            return "L/b " + beyond(c.slenderness, kMaxSlenderness, 1) + " > " +
                   fixed(kMaxSlenderness, 0);
        case Failure::OutOfPlane: {
            // Both in kN, to as many places as show N above Nu.
            const double n = c.N / 1000;
            const double nu = *c.Nu / 1000;
            int d = 0;
            while (d < 12 && !(readBack(fixed(n, d)) > readBack(fixed(nu, d)))) ++d;
            return "N " + fixed(n, d) + " kN > Nu " + fixed(nu, d) + " kN (out of plane)";
        }
        case Failure::InPlane:
            return "capacity ratio " + beyond(c.capacity->ratio, 1, 2) + " < 1";
        case Failure::NoBalance:
            return "no in-plane capacity: no x from 0 to h balances the moments";
    }
    return {};
}

std::string checkText(const ColumnChecks& c) {
    if (c.ok()) return "ok";
    std::string text;
    for (unsigned f = 0; f <= static_cast<unsigned>(Failure::NoBalance); ++f) {
        const auto failure = static_cast<Failure>(f);
        if (!c.fails(failure)) continue;
        if (!text.empty()) text += "; ";
        text += failureText(c, failure);
    }
    return text;
}

}  // namespace korvane::checks
