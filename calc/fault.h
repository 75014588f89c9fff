// Calculation faults: an IEEE-754 invalid operation, division by zero or overflow seen at one of
// the calculation's flag tests, with the quantity whose step was being computed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

enum class FaultKind { InvalidOperation, DivisionByZero, Overflow };

// The quantity under computation at a flag test, named by its record field.
enum class Quantity { N, M, L, h0, e0, ea, ei, zeta1, zeta2, eta, e, zeta, Nb, As };

struct CalcFault {
    FaultKind kind;
    Quantity quantity;
    friend bool operator==(const CalcFault&, const CalcFault&) = default;
};

// No value means the steps so far completed without a fault.
using Status = std::optional<CalcFault>;

std::string_view kindName(FaultKind kind);         // "overflow", "division by zero", ...
std::string_view quantityName(Quantity quantity);  // the record field: "e0", "zeta", "As", ...
std::string describe(const CalcFault& fault);      // "division by zero at e0"

}  // namespace korvane
