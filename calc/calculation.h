// The calculation command: reads the eleven input texts, fills the design record and runs the
// eccentricity analysis, then hands over to the reinforcement routines for As.
#pragma once

#include <array>
#include <string_view>

#include "column_design.h"
#include "fault.h"

namespace korvane {

// The eleven input texts in reading order: N (kN), M (kN·m), L (m), b, h, fc, fy (the boxes T(0) to
// T(6)), then a_s, eps_u, Es, zeta_b (the boxes Text1(0) to Text1(3)).
inline constexpr std::size_t kInputCount = 11;
using InputTexts = std::array<std::string_view, kInputCount>;

// The default texts of the input boxes, in the same order.
inline constexpr InputTexts kDefaultInputs{"3000", "300", "4.2",    "400",    "600", "14.3",
                                           "300",  "35",  "0.0033", "200000", "0.55"};

// Which formula produced As.
enum class DesignCase {
    Large,            // zeta < zeta_b: maxpx directly
    LargeAfterCheck,  // zeta >= zeta_b but N < Nb: minpx, then maxpx
    Small,            // minpx, then minpx1
};

struct CalcOutcome {
    Status fault;                               // set when the calculation stopped at a fault
    DesignCase designCase = DesignCase::Large;  // meaningful only without a fault
};

// Runs the whole calculation on `record`. The work is done on a copy that replaces the record only
// when the calculation completed: after a fault the record is bit for bit what it was before, and
// the outcome names the fault's kind and quantity. The caller's floating-point flags are restored.
CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts);

}  // namespace korvane
