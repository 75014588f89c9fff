// Internal helpers for the calculation's rounding points and flag tests.
//
// The compiler treats floating-point arithmetic as free of side effects, so it may start a step
// before the flag test or clear that precedes it, or finish it after the test that follows, which
// would blame a fault on the wrong quantity or lose it. Every value that crosses a test therefore
// goes through a volatile access: operands are read from the record through `get`, results are
// written with `put`, and intermediate results that are tested before they are rounded live in a
// `volatile double`. Volatile accesses and the calls into <cfenv> keep their program order, and
// each step's arithmetic depends on the loads before it and feeds the store after it, so it stays
// between its two tests.
#pragma once

#include <cfenv>

#include "fault.h"

namespace korvane::fp {

inline constexpr int kWatched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline double get(const float& field) {
    return *static_cast<const volatile float*>(&field);
}

inline void put(float& field, float value) {
    *static_cast<volatile float*>(&field) = value;
}

// single(x): round a double to the nearest single (ties to even). An x beyond the single range
// becomes an infinity and raises the overflow flag, to be seen by the next test.
inline float single(double x) {
    return static_cast<float>(x);
}

inline void clearFlags() {
    std::feclearexcept(kWatched);
}

// A flag test: the fault that any of the three sticky flags describes, attributed to `quantity`.
// When several are set at once, an invalid operation is named before a division by zero, and that
// before an overflow.
inline Status test(Quantity quantity) {
    const int raised = std::fetestexcept(kWatched);
    if (raised == 0) return std::nullopt;
    if (raised & FE_INVALID) return CalcFault{FaultKind::InvalidOperation, quantity};
    if (raised & FE_DIVBYZERO) return CalcFault{FaultKind::DivisionByZero, quantity};
    return CalcFault{FaultKind::Overflow, quantity};
}

}  // namespace korvane::fp
