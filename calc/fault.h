// Calculation faults: an IEEE-754 invalid operation, division by zero or overflow seen at one of
// the calculation's flag tests, with the quantity whose step was being computed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "column_design.h"

namespace korvane {

// One byte each, like DesignCase, so that a calculation's outcome is a few bytes in a register
// (docs/speed.md has the figure).
enum class FaultKind : std::uint8_t { InvalidOperation, DivisionByZero, Overflow };

// The quantity under computation at a flag test, named by its record field.
enum class Quantity : std::uint8_t { N, M, L, h0, e0, ea, ei, zeta1, zeta2, eta, e, zeta, Nb, As };

// Each quantity's record field, in the order of Quantity; its name and symbol are the field's
// (kFields).
struct QuantityInfo {
    Quantity quantity;
    Field field;
};

inline constexpr std::array<QuantityInfo, 14> kQuantities{{
    {Quantity::N, &ColumnDesign::N},
    {Quantity::M, &ColumnDesign::M},
    {Quantity::L, &ColumnDesign::L},
    {Quantity::h0, &ColumnDesign::h0},
    {Quantity::e0, &ColumnDesign::e0},
    {Quantity::ea, &ColumnDesign::ea},
    {Quantity::ei, &ColumnDesign::ei},
    {Quantity::zeta1, &ColumnDesign::zeta1},
    {Quantity::zeta2, &ColumnDesign::zeta2},
    {Quantity::eta, &ColumnDesign::eta},
    {Quantity::e, &ColumnDesign::e},
    {Quantity::zeta, &ColumnDesign::zeta},
    {Quantity::Nb, &ColumnDesign::Nb},
    {Quantity::As, &ColumnDesign::As},
}};

// Each entry stands at the index of its enumerator, so that a quantity indexes the table.
static_assert([] {
    for (std::size_t i = 0; i < kQuantities.size(); ++i)
        if (static_cast<std::size_t>(kQuantities[i].quantity) != i) return false;
    return true;
}());

// The quantity whose record field is `field`, if a fault can name it.
constexpr std::optional<Quantity> quantityOf(Field field) {
    for (const QuantityInfo& q : kQuantities)
        if (q.field == field) return q.quantity;
    return std::nullopt;
}

struct CalcFault {
    FaultKind kind;
    Quantity quantity;
    friend bool operator==(const CalcFault&, const CalcFault&) = default;
};

// No value means the steps so far completed without a fault.
using Status = std::optional<CalcFault>;

std::string_view kindName(FaultKind kind);           // "overflow", "division by zero", ...
std::string_view quantityName(Quantity quantity);    // the record field: "e0", "zeta", "As", ...
std::string_view quantitySymbol(Quantity quantity);  // UTF-8, as the report writes it: "ζ"
std::string describe(const CalcFault& fault);        // "division by zero at e0"
std::string describeInChinese(const CalcFault& fault);  // "e0 处除以零"

}  // namespace korvane
