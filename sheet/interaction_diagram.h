// The N–M interaction diagram of the chosen bars, and the points an engineer reads off its curve.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "column_checks.h"
#include "column_design.h"
#include "html.h"

namespace korvane::sheet {

struct PlotPoint {
    double m;  // kN·m
    double n;  // kN
};

// Another load combination of the column, by its line in the schedule.
struct CombinationPoint {
    PlotPoint p;
    std::int64_t line;
};

// The interaction curve of the chosen bars and its marked points, in kN·m and kN.
struct Interaction {
    static constexpr int kSteps = 72;
    std::array<PlotPoint, kSteps + 4> curve{};  // the steps and the bends of the resistance
    std::size_t count = 0;
    PlotPoint design{};
    bool hasBalanced = false;
    PlotPoint balanced{};
    bool hasCapacity = false;
    PlotPoint capacity{};
    std::span<const CombinationPoint> others;  // the column's other combinations, if any
};

// The curve from pure bending (x → 0) to the fully compressed section (x = h), with a point at
// each bend of the steel law; none without bars or without depth.
std::optional<Interaction> interactionOf(const ColumnDesign& r, const checks::ColumnChecks& c);

// The N–M interaction diagram of the chosen bars: the capacity curve, its balanced point, the
// design point (N·η·ei, N), the line of the design eccentricity to the capacity on it, and the
// out-of-plane axial capacity.
void interactionDiagram(Html& html, const Interaction& d, const checks::ColumnChecks& c);

// The curve's points an engineer reads off, as figures.
void interactionPoints(Html& html, const Interaction& d, const checks::ColumnChecks& c);

}  // namespace korvane::sheet
