#include "column_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "column_of.h"

namespace korvane::checks {
namespace {

void fail(ColumnChecks& c, Failure f) {
    c.failures |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(f));
}

// The checks of a column that cannot be checked: the reason alone, no figures.
void makeUnfit(ColumnChecks& c, const Unfit& unfit) {
    ColumnChecks out{};
    out.column = c.column;
    out.labels = c.labels;
    out.structure = c.structure;
    out.unfit = unfit;
    fail(out, Failure::NotCheckable);
    c = out;
}

// The side bars are the smallest of the run's diameters of at least 10 mm (9.3.1), or 10 mm
// itself when it has none.
double sideBarDiameter(std::span<const double> diameters) {
    double smallest = 0;
    for (const double d : diameters)
        if (d >= kMinSideBarDiameter && std::isfinite(d) && (smallest == 0 || d < smallest))
            smallest = d;
    return smallest == 0 ? kMinSideBarDiameter : smallest;
}

// 9.3.1: a section h ≥ 600 deep has bars on its side faces between the corner bars, at most 300
// apart over the height h − 2as between the faces' steel; at least one on each side.
std::optional<SideBars> sideBarsOf(const Column& column, double diameter) {
    if (!(column.h >= kSideBarsDepth)) return std::nullopt;
    const double height = column.h - 2 * column.a_s;
    const double count = std::max(1.0, std::ceil(height / kMaxSideBarSpacing) - 1);
    return SideBars{count, diameter};
}

// 8.5.1 and, with a seismic grade, table 11.4.12-1: the larger total ratio; each face at least
// 0.2 % of the section. As_req is the larger of the design's As and that minimum.
void minimumSteel(ColumnChecks& c) {
    const Column& column = c.column;
    c.rhoMin = minimumSteelRatio(column.steelClass, column.concreteGrade);
    if (c.labels.seismicGrade) {
        const double seismic =
            seismicMinimumSteelRatio(*c.labels.seismicGrade, c.labels.position, c.structure,
                                     column.steelClass, column.concreteGrade);
        if (seismic > c.rhoMin) {
            c.rhoMin = seismic;
            c.seismicMinimum = true;
        }
    }
    c.As_min = std::max(kMinFaceSteelRatio * c.area, c.rhoMin * c.area / 2);
    c.governs = column.As >= c.As_min ? Governs::As : Governs::Minimum;
    c.As_req = c.governs == Governs::As ? column.As : c.As_min;
}

// The checks that depend on the bars, of the area As on each face.
struct Trial {
    double rho;
    std::optional<double> Nu;
    std::optional<Capacity> capacity;
    std::uint8_t failures = 0;

    bool fails(Failure f) const { return (failures >> static_cast<unsigned>(f)) & 1u; }
};

Trial trial(const ColumnChecks& c, double As) {
    Trial t{};
    const auto failed = [&](Failure f) {
        t.failures |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(f));
    };
    t.rho = 2 * As / c.area;
    if (t.rho > kMaxSteelRatio) failed(Failure::SteelRatio);
    if (c.phi) {
        t.Nu = axialCapacity(c, As);
        if (c.column.N > *t.Nu) failed(Failure::OutOfPlane);
    }
    t.capacity = capacityAlong(c.column, As);
    if (!t.capacity)
        failed(Failure::NoBalance);
    else if (t.capacity->ratio < 1)
        failed(Failure::InPlane);
    return t;
}

// The least area of each face below which the column fails out of plane even without taking the
// bars off the concrete: 0.9·φ·(fc·A + f′y·2As) ≥ N.
double outOfPlaneFloor(const ColumnChecks& c) {
    if (!c.phi) return 0;
    const Column& column = c.column;
    return (column.N / (kAxialCapacityFactor * *c.phi) - column.fc * c.area) /
           (2 * column.fy_axial);
}

// The figure of the checks, by its output column's name, that single precision cannot hold.
std::optional<Unfit> beyondSingle(const ColumnChecks& c) {
    // The usual column's figures are all well inside the range, which their sum tells at once
    // (and a NaN among them makes it NaN).
    constexpr double kSingleMax = std::numeric_limits<float>::max();
    double sum = std::fabs(c.As_min) + std::fabs(c.As_req) + std::fabs(c.mu_N);
    if (c.bars) sum += c.bars->count + c.bars->area;
    if (c.sideBars) sum += c.sideBars->count;
    for (const std::optional<double>* v : {&c.rho, &c.Nu, &c.rhoRequired, &c.NuRequired})
        if (*v) sum += std::fabs(**v);
    if (c.capacity) sum += std::fabs(c.capacity->ratio);
    if (sum < kSingleMax / 2) return std::nullopt;
    const CheckFigures f = figures(c);
    const std::pair<std::string_view, const std::optional<float>*> shown[] = {
        {"As_min", &f.As_min},         {"As_req", &f.As_req},
        {"bar_count", &f.barCount},    {"As_provided", &f.As_provided},
        {"side_bars", &f.sideBarCount}, {"rho", &f.rho},
        {"mu_N", &f.mu_N},             {"Nu", &f.Nu},
        {"capacity_ratio", &f.capacityRatio}};
    for (const auto& [name, value] : shown)
        if (*value && !std::isfinite(**value)) return Unfit{Defect::BeyondSingle, name};
    for (const std::optional<double>* required : {&c.rhoRequired, &c.NuRequired})
        if (*required && !std::isfinite(static_cast<float>(**required)))
            return Unfit{Defect::BeyondSingle, required == &c.rhoRequired ? "rho" : "Nu"};
    return std::nullopt;
}

// The first reason why `c` cannot be checked, named as unfitness() says, or none.
[[gnu::noinline]] std::optional<Unfit> unfitnessOf(const Column& c) {
    const std::pair<std::string_view, double> figures[] = {
        {"N", c.N},   {"N", c.N_ratio}, {"e", c.e},         {"L", c.L},           {"b", c.b},
        {"h", c.h},   {"h0", c.h0},       {"a_s", c.a_s},       {"fc", c.fc},
        {"fy", c.fy}, {"fy_prime", c.fy_prime}, {"fy_axial", c.fy_axial}, {"alpha1", c.alpha1},
        {"beta1", c.beta1}, {"xi_b", c.xi_b}, {"As", c.As}};
    for (const auto& [name, value] : figures)
        if (!std::isfinite(value)) return Unfit{Defect::NotFinite, name, value};
    const std::pair<std::string_view, double> positive[] = {
        {"N", c.N}, {"b", c.b}, {"h", c.h}, {"fc", c.fc}, {"fy", c.fy}};
    for (const auto& [name, value] : positive)
        if (!(value > 0)) return Unfit{Defect::NotPositive, name, value};
    if (c.L < 0) return Unfit{Defect::Negative, "L", c.L};
    if (!(c.a_s >= 0 && c.a_s < c.h / 2))
        return Unfit{Defect::OutsideRange, "a_s", c.a_s, "h/2", c.h / 2};
    if (!(c.xi_b > 0 && c.xi_b < c.beta1))
        return Unfit{Defect::OutsideRange, "xi_b", c.xi_b, "beta1", c.beta1};
    return std::nullopt;
}



// No allowed layer of As_req: the figures of As_req itself, and its failures.
void noLayer(ColumnChecks& c) {
    fail(c, Failure::BarsDoNotFit);
    c.rhoRequired = 2 * c.As_req / c.area;
    if (*c.rhoRequired > kMaxSteelRatio) fail(c, Failure::SteelRatio);
    if (c.phi) {
        c.NuRequired = axialCapacity(c, c.As_req);
        if (c.column.N > *c.NuRequired) fail(c, Failure::OutOfPlane);
    }
}

void takeLayer(ColumnChecks& c, const BarChoice& bars, const Trial& t) {
    c.bars = bars;
    c.rho = t.rho;
    c.Nu = t.Nu;
    c.capacity = t.capacity;
    c.failures |= t.failures;
}

}  // namespace

std::optional<Unfit> unfitness(const Column& c) {
    // The usual column, every figure finite and in range, is told at once: a product with zero
    // is zero for every finite figure and NaN for the others.
    const double zeroIfFinite = 0 * c.N + 0 * c.N_ratio + 0 * c.e + 0 * c.L + 0 * c.b + 0 * c.h +
                                0 * c.h0 + 0 * c.a_s + 0 * c.fc + 0 * c.fy + 0 * c.fy_prime +
                                0 * c.fy_axial + 0 * c.alpha1 + 0 * c.beta1 + 0 * c.xi_b + 0 * c.As;
    if (zeroIfFinite == 0 && c.N > 0 && c.b > 0 && c.h > 0 && c.fc > 0 && c.fy > 0 && c.L >= 0 &&
        c.a_s >= 0 && c.a_s < c.h / 2 && c.xi_b > 0 && c.xi_b < c.beta1)
        return std::nullopt;
    return unfitnessOf(c);
}

double axialCapacity(const ColumnChecks& c, double As) {
    const double steel = 2 * As;
    const double concrete = steel / c.area > kDeductSteelRatio ? c.area - steel : c.area;
    return kAxialCapacityFactor * *c.phi * (c.column.fc * concrete + c.column.fy_axial * steel);
}

Checker::Checker(const CheckOptions& options)
    : m_options(options),
      m_sideBarDiameter(sideBarDiameter(options.barDiameters)),
      m_layouts(options.barDiameters) {}

// The lightest allowed layer of at least As_req that passes every check of the bars; when none
// does, the lightest of at least As_req with its failures. Each check of the bars depends on their
// area alone, the capacities rise with it and the steel ratio only grows, so the layers are tried
// by area and the search ends at the first steel ratio above 5 %.
void Checker::chooseLayer(ColumnChecks& c) {
    const Column& column = c.column;
    const double width = column.b - 2 * column.a_s;
    const WidthLayers& layers = m_layouts.forWidth(width);
    const std::optional<BarChoice> first = layers.lightest(c.As_req);
    if (!first) {
        noLayer(c);
        return;
    }
    BarChoice chosen = *first;
    Trial chosenTrial = trial(c, first->area);
    if (chosenTrial.failures) {
        const double floor = outOfPlaneFloor(c);
        BarChoice tried = *first;
        Trial triedTrial = chosenTrial;
        while (!triedTrial.fails(Failure::SteelRatio)) {
            const bool aboveFloor = tried.area >= floor;
            const std::optional<BarChoice> next =
                layers.lightest(aboveFloor ? tried.area : floor, aboveFloor);
            if (!next || !(next->area > tried.area)) break;
            const Trial nextTrial = trial(c, next->area);
            if (!nextTrial.failures) {
                c.governs = triedTrial.fails(Failure::OutOfPlane) ? Governs::OutOfPlane
                                                                  : Governs::InPlane;
                chosen = *next;
                chosenTrial = nextTrial;
                break;
            }
            tried = *next;
            triedTrial = nextTrial;
        }
    }
    takeLayer(c, chosen, chosenTrial);
}

ColumnChecks Checker::check(const Column& column, const RowLabels& labels) {
    ColumnChecks c{};
    check(column, labels, c);
    return c;
}

// Inlined into check() and checkWith(), so that a row's checks make no more calls than they did
// as one function.
[[gnu::always_inline]] inline bool Checker::prepare(ColumnChecks& c, const Column& column,
                                                  const RowLabels& labels) const {
    c.column = column;
    c.labels = labels;
    c.structure = m_options.structure;
    if (const std::optional<Unfit> unfit = unfitness(column)) {
        makeUnfit(c, *unfit);
        return false;
    }

    c.area = column.b * column.h;
    minimumSteel(c);

    c.mu_N = column.N_ratio / (column.fc * c.area);
    if (labels.seismicGrade) {
        c.muLimit = axialRatioLimit(*labels.seismicGrade, c.structure, column.concreteGrade);
        if (c.mu_N > *c.muLimit) fail(c, Failure::AxialRatio);
    }

    c.slenderness = column.L / column.b;
    c.phi = stabilityFactor(c.slenderness);
    if (!c.phi) fail(c, Failure::Slenderness);

    c.sideBars = sideBarsOf(column, m_sideBarDiameter);
    return true;
}

[[gnu::always_inline]] inline void Checker::finish(ColumnChecks& c) {
    if (const std::optional<Unfit> unfit = beyondSingle(c)) makeUnfit(c, *unfit);
}

void Checker::check(const Column& column, const RowLabels& labels, ColumnChecks& c) {
    if (!prepare(c, column, labels)) return;
    chooseLayer(c);
    finish(c);
}

ColumnChecks Checker::checkWith(const Column& column, const RowLabels& labels,
                                const std::optional<BarChoice>& bars) {
    ColumnChecks c{};
    if (prepare(c, column, labels)) {
        if (bars)
            takeLayer(c, *bars, trial(c, bars->area));
        else
            noLayer(c);
        finish(c);
    }
    return c;
}

std::optional<BarChoice> Checker::layerOf(const Column& column, double area, bool strictly) {
    return m_layouts.forWidth(column.b - 2 * column.a_s).lightest(area, strictly);
}


ColumnChecks checkColumn(const Column& column, const CheckOptions& options,
                         const RowLabels& labels) {
    return Checker(options).check(column, labels);
}

ColumnChecks checkColumn(const ColumnDesign& record, const CheckOptions& options,
                         const RowLabels& labels) {
    return checkColumn(columnOf(record), options, labels);
}

CheckFigures figures(const ColumnChecks& c) {
    const auto single = [](const std::optional<double>& v) -> std::optional<float> {
        if (!v) return std::nullopt;
        return static_cast<float>(*v);
    };
    CheckFigures f{};
    if (c.unfit) return f;
    f.As_min = static_cast<float>(c.As_min);
    f.As_req = static_cast<float>(c.As_req);
    if (c.bars) {
        f.barCount = static_cast<float>(c.bars->count);
        f.barDiameter = static_cast<float>(c.bars->diameter);
        f.As_provided = static_cast<float>(c.bars->area);
    }
    if (c.sideBars) {
        f.sideBarCount = static_cast<float>(c.sideBars->count);
        f.sideBarDiameter = static_cast<float>(c.sideBars->diameter);
    }
    f.rho = single(c.rho);
    f.mu_N = static_cast<float>(c.mu_N);
    f.phi = single(c.phi);
    f.Nu = single(c.Nu);
    if (c.capacity) f.capacityRatio = static_cast<float>(c.capacity->ratio);
    return f;
}

std::string_view governsName(const ColumnChecks& c) {
    if (c.unfit) return "";
    switch (c.governs) {
        case Governs::As:
            return "As";
        case Governs::Minimum:
            return "minimum";
        case Governs::OutOfPlane:
            return "out-of-plane";
        case Governs::InPlane:
            return "in-plane";
    }
    return "";
}

}  // namespace korvane::checks
