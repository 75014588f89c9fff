// The calculation command: reads the eleven input texts, fills the design record and runs the
// eccentricity analysis, then hands over to the reinforcement routines for As.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "column_design.h"
#include "fault.h"

namespace korvane {

// The inputs by name, in reading order: an input's place in kInputs and in InputTexts.
enum class Input { N, M, L, b, h, fc, fy, a_s, eps_u, Es, zeta_b };

constexpr std::size_t indexOf(Input input) {
    return static_cast<std::size_t>(input);
}

// Each input once, in reading order, by its name. `field` is the record field it fills; the
// field's name is also the input's column in a batch schedule, and its symbol the report's. The
// text is read in `unit` (blank for a pure number) and multiplied by `factor` into working units;
// `defaultText` is what the window's box starts with. An input whose field a fault can name
// (kQuantities) is tested for a fault as it is stored.
struct InputInfo {
    Input input;
    Field field;
    std::string_view unit;
    double factor;
    std::string_view defaultText;
};

inline constexpr std::array<InputInfo, 11> kInputs{{
    {Input::N, &ColumnDesign::N, "kN", 1000.0, "3000"},
    {Input::M, &ColumnDesign::M, "kN*m", 1000000.0, "300"},
    {Input::L, &ColumnDesign::L, "m", 1000.0, "4.2"},
    {Input::b, &ColumnDesign::b, "mm", 1.0, "400"},
    {Input::h, &ColumnDesign::h, "mm", 1.0, "600"},
    {Input::fc, &ColumnDesign::fc, "N/mm2", 1.0, "14.3"},
    {Input::fy, &ColumnDesign::fy, "N/mm2", 1.0, "300"},
    {Input::a_s, &ColumnDesign::a_s, "mm", 1.0, "35"},
    {Input::eps_u, &ColumnDesign::eps_u, "", 1.0, "0.0033"},
    {Input::Es, &ColumnDesign::Es, "N/mm2", 1.0, "200000"},
    {Input::zeta_b, &ColumnDesign::zeta_b, "", 1.0, "0.55"},
}};

// Each entry stands at the index of its name, so that a name indexes the table and the texts.
static_assert([] {
    for (std::size_t i = 0; i < kInputs.size(); ++i)
        if (indexOf(kInputs[i].input) != i) return false;
    return true;
}());

inline constexpr std::size_t kInputCount = kInputs.size();
static_assert(kInputCount == InputEcho::kLast - InputEcho::kFirst + 1);

// The eleven input texts in reading order.
using InputTexts = std::array<std::string_view, kInputCount>;

// The default texts of the input boxes, in the same order.
inline constexpr InputTexts kDefaultInputs = [] {
    InputTexts texts{};
    for (std::size_t i = 0; i < kInputCount; ++i) texts[i] = kInputs[i].defaultText;
    return texts;
}();

// The name of each input: its column in a batch schedule.
inline constexpr std::array<std::string_view, kInputCount> kInputNames = [] {
    std::array<std::string_view, kInputCount> names{};
    for (std::size_t i = 0; i < kInputCount; ++i) names[i] = fieldInfo(kInputs[i].field).name;
    return names;
}();

// The unit that each input is typed in, in the same order.
inline constexpr std::array<std::string_view, kInputCount> kInputUnits = [] {
    std::array<std::string_view, kInputCount> units{};
    for (std::size_t i = 0; i < kInputCount; ++i) units[i] = kInputs[i].unit;
    return units;
}();

// Whether a fault at `quantity` arises while an input text is converted to working units, rather
// than while a result is computed.
constexpr bool isInputQuantity(Quantity quantity) {
    for (const InputInfo& input : kInputs)
        if (quantityOf(input.field) == quantity) return true;
    return false;
}

// Which formula produced As.
enum class DesignCase : std::uint8_t {
    Large,            // zeta < zeta_b: maxpx directly
    LargeAfterCheck,  // zeta >= zeta_b but N < Nb: minpx, then maxpx
    Small,            // minpx, then minpx1
};

// Whether a completed calculation of `designCase` wrote `field`. Every field is written on every
// completed run except Nb, which only the small-eccentricity check (minpx) writes: the direct
// large case leaves it as it was.
constexpr bool written(DesignCase designCase, Field field) {
    return field != &ColumnDesign::Nb || designCase != DesignCase::Large;
}

struct CalcOutcome {
    Status fault;                               // set when the calculation stopped at a fault
    DesignCase designCase = DesignCase::Large;  // meaningful only without a fault
};

// Runs the whole calculation on `record`. Only a completed calculation changes the record: after a
// fault it is bit for bit what it was before, and the outcome names the fault's kind and quantity.
// The caller's floating-point flags are restored.
CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts);

}  // namespace korvane
