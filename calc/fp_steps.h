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

#if defined(__x86_64__) && defined(__SSE2_MATH__)
#include <xmmintrin.h>
#define KORVANE_FLAGS_IN_MXCSR 1
#endif

namespace korvane::fp {

inline constexpr int kWatched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if KORVANE_FLAGS_IN_MXCSR
// On x86-64 every float and double operation runs in SSE, whose sticky flags live in MXCSR at the
// same bit positions as the FE_ constants. glibc's <cfenv> calls save and reload the whole x87
// environment as well, which costs more than the whole calculation; reading and writing MXCSR
// directly gives the same answers for SSE arithmetic. stmxcsr and ldmxcsr are volatile to the
// compiler and keep their order with the volatile accesses below.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08);

inline int raisedFlags() {
    return static_cast<int>(_mm_getcsr()) & kWatched;
}

inline void clearFlags() {
    const unsigned csr = _mm_getcsr();
    if (csr & kWatched) _mm_setcsr(csr & ~static_cast<unsigned>(kWatched));
}

// The caller's flags, saved on entry and put back on the way out.
class SavedFlags {
  public:
    SavedFlags() : m_csr(_mm_getcsr()) {}
    ~SavedFlags() { _mm_setcsr(m_csr); }
    SavedFlags(const SavedFlags&) = delete;
    SavedFlags& operator=(const SavedFlags&) = delete;

  private:
    unsigned m_csr;
};
#else
inline int raisedFlags() {
    return std::fetestexcept(kWatched);
}

inline void clearFlags() {
    std::feclearexcept(kWatched);
}

class SavedFlags {
  public:
    SavedFlags() { std::fegetexceptflag(&m_flags, FE_ALL_EXCEPT); }
    ~SavedFlags() { std::fesetexceptflag(&m_flags, FE_ALL_EXCEPT); }
    SavedFlags(const SavedFlags&) = delete;
    SavedFlags& operator=(const SavedFlags&) = delete;

  private:
    std::fexcept_t m_flags;
};
#endif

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

// A flag test: the fault that any of the three sticky flags describes, attributed to `quantity`.
// When several are set at once, an invalid operation is named before a division by zero, and that
// before an overflow.
inline Status test(Quantity quantity) {
    const int raised = raisedFlags();
    if (raised == 0) return std::nullopt;
    if (raised & FE_INVALID) return CalcFault{FaultKind::InvalidOperation, quantity};
    if (raised & FE_DIVBYZERO) return CalcFault{FaultKind::DivisionByZero, quantity};
    return CalcFault{FaultKind::Overflow, quantity};
}

// When the flags are tested. A careful run tests them after each step, as the calculation defines
// it, and so names the step that faulted. The flags are sticky, so a quick run that tests them only
// at the end of a phase sees one exactly when some step test of the careful run would have fired;
// without one, both runs compute the same values through the same code. The calculation therefore
// runs quickly first, and again carefully only when a flag was seen: reading the flags waits for
// every floating-point operation in flight, and at each step that cost more than the arithmetic.
enum class Watch { EachStep, AtEnd };

template <Watch W>
Status test(Quantity quantity) {
    if constexpr (W == Watch::EachStep) return test(quantity);
    return std::nullopt;
}

}  // namespace korvane::fp
