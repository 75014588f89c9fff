// The schedule of the design by GB 50010-2010 (2015 edition), --code 2010: its input columns with
// the units they are typed in, and its output columns after the carried ones. The end moments are
// M2 and M1 (M1 may be left out, a column or a cell, for M1 = M2), or M alone for equal ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "design.h"
#include "figures.h"
#include "schedule.h"

namespace korvane::batch {

enum class Code2010Column : std::uint8_t { N, M2, M1, L, b, h, a_s, concrete, steel };

struct Code2010Input {
    Code2010Column column;
    std::string_view name;
    std::string_view unit;                      // as typed; empty for a grade
    double factor;                              // from the unit as typed to N, N·mm and mm
    double code2010::Column::*number;           // the number it gives, or none for a grade
    std::string_view code2010::Column::*grade;  // the grade it gives, or none for a number
    bool required;
};

// A number's column has the name of its figure in the output.
constexpr std::string_view figureName(code2010::Figure figure) {
    return code2010::figureInfo(figure).name;
}

inline constexpr Code2010Input kCode2010Inputs[] = {
    {Code2010Column::N, figureName(code2010::Figure::N), "kN", 1e3, &code2010::Column::N, nullptr,
     true},
    {Code2010Column::M2, figureName(code2010::Figure::M2), "kN*m", 1e6, &code2010::Column::M2,
     nullptr, true},
    {Code2010Column::M1, figureName(code2010::Figure::M1), "kN*m", 1e6, &code2010::Column::M1,
     nullptr, false},
    {Code2010Column::L, figureName(code2010::Figure::L), "m", 1e3, &code2010::Column::L, nullptr,
     true},
    {Code2010Column::b, figureName(code2010::Figure::b), "mm", 1, &code2010::Column::b, nullptr,
     true},
    {Code2010Column::h, figureName(code2010::Figure::h), "mm", 1, &code2010::Column::h, nullptr,
     true},
    {Code2010Column::a_s, figureName(code2010::Figure::a_s), "mm", 1, &code2010::Column::a_s,
     nullptr, true},
    {Code2010Column::concrete, "concrete", "", 0, nullptr, &code2010::Column::concrete, true},
    {Code2010Column::steel, "steel", "", 0, nullptr, &code2010::Column::steel, true},
};

// In the order of Code2010Column.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kCode2010Inputs); ++i)
        if (static_cast<std::size_t>(kCode2010Inputs[i].column) != i) return false;
    return true;
}());

constexpr const Code2010Input& code2010Input(Code2010Column column) {
    return kCode2010Inputs[static_cast<std::size_t>(column)];
}

// The column that stands for M2 = M1 when a schedule has no M2.
inline constexpr std::string_view kEqualMomentsColumn = "M";

// What an output column holds: a figure of the design, whether the member's own second-order
// effect is taken ("yes" or "no"), or the case ("large", "large-2as" or "small").
enum class Code2010Cell : std::uint8_t { Figure, SecondOrder, Case };

struct Code2010Output {
    std::string_view name;
    Code2010Cell cell;
    code2010::Figure figure{};
};

constexpr Code2010Output figureColumn(code2010::Figure figure) {
    return {figureName(figure), Code2010Cell::Figure, figure};
}

// The columns after the carried ones and before the fault, in N, N·mm and mm. A figure that has no
// meaning in the row's design (Cm, zeta_c and eta_ns without the second-order effect) is empty.
inline constexpr Code2010Output kCode2010Outputs[] = {
    figureColumn(code2010::Figure::N),      figureColumn(code2010::Figure::M1),
    figureColumn(code2010::Figure::M2),     figureColumn(code2010::Figure::L),
    figureColumn(code2010::Figure::b),      figureColumn(code2010::Figure::h),
    figureColumn(code2010::Figure::a_s),    figureColumn(code2010::Figure::fc),
    figureColumn(code2010::Figure::fy),     figureColumn(code2010::Figure::Es),
    figureColumn(code2010::Figure::alpha1), figureColumn(code2010::Figure::beta1),
    figureColumn(code2010::Figure::eps_cu), figureColumn(code2010::Figure::xi_b),
    figureColumn(code2010::Figure::h0),     {"second_order", Code2010Cell::SecondOrder},
    figureColumn(code2010::Figure::Cm),     figureColumn(code2010::Figure::zeta_c),
    figureColumn(code2010::Figure::eta_ns), figureColumn(code2010::Figure::M),
    figureColumn(code2010::Figure::e0),     figureColumn(code2010::Figure::ea),
    figureColumn(code2010::Figure::ei),     figureColumn(code2010::Figure::e),
    figureColumn(code2010::Figure::x),      figureColumn(code2010::Figure::xi),
    {kCaseColumn, Code2010Cell::Case},      figureColumn(code2010::Figure::As),
};

}  // namespace korvane::batch
