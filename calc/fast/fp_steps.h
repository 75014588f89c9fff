// The flag tests of the calculation's runs and the ordering of their steps around them.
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
#include <type_traits>

#include "fault.h"
#include "formulas.h"

// The x86-64 fast path, which a portable build (KORVANE_PORTABLE) leaves out for <cfenv>.
#if !defined(KORVANE_PORTABLE) && (defined(__GNUC__) || defined(__clang__)) && \
    defined(__x86_64__) && defined(__SSE2_MATH__)
#define KORVANE_FLAGS_IN_MXCSR 1
#endif

// A run and its steps, inlined whatever the compiler's size budget: the two runs are more code than
// it inlines by itself, and a call there, with the record's values saved and loaded around it,
// costs more than the step (docs/speed.md has the figure).
#if defined(__GNUC__) || defined(__clang__)
#define KORVANE_STEP [[gnu::always_inline]] inline
#else
#define KORVANE_STEP inline
#endif

namespace korvane::fp {

inline constexpr int kWatched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if KORVANE_FLAGS_IN_MXCSR
// On x86-64 every float and double operation runs in SSE, whose sticky flags live in MXCSR at the
// same bit positions as the FE_ constants. glibc's <cfenv> calls save and reload the whole x87
// environment as well, which costs more than the whole calculation; reading and writing MXCSR
// directly gives the same answers for SSE arithmetic.
//
// Inline assembly rather than _mm_getcsr: clang declares that intrinsic as touching only its own
// stack slot, so the optimiser could move the volatile accesses of a step across it. A volatile asm
// with a memory clobber keeps its place among them with every compiler.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08);

inline unsigned readCsr() {
    unsigned csr;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}

inline void writeCsr(unsigned csr) {
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
}

inline int raisedFlags() {
    return static_cast<int>(readCsr()) & kWatched;
}

inline void clearFlags() {
    const unsigned csr = readCsr();
    if (csr & kWatched) writeCsr(csr & ~static_cast<unsigned>(kWatched));
}

// The caller's floating-point state, saved on entry and put back on the way out. In between the
// calculation runs as it is defined: round to nearest, every exception masked (no traps), the
// watched flags clear, and subnormal numbers kept as they are, both as results and as operands
// (flush-to-zero and denormals-are-zero off), which a caller built for speed may have turned on:
// a cover a_s of 1e-39 mm is a subnormal single and must stay one.
class SavedFlags {
  public:
    SavedFlags() : m_csr(readCsr()) {
        constexpr unsigned kRounding = 0x6000;          // RC bits; zero is round to nearest
        constexpr unsigned kMasks = 0x1F80;             // all six exception masks
        constexpr unsigned kFlushToZero = 0x8000;       // FTZ: subnormal results become zero
        constexpr unsigned kDenormalsAreZero = 0x0040;  // DAZ: subnormal operands read as zero
        constexpr unsigned kCleared =
            kRounding | kFlushToZero | kDenormalsAreZero | static_cast<unsigned>(kWatched);
        // Writing the register stalls the arithmetic that follows; the usual caller's state
        // already is the calculation's.
        const unsigned wanted = (m_csr & ~kCleared) | kMasks;
        if (wanted != m_csr) writeCsr(wanted);
    }
    ~SavedFlags() { writeCsr(m_csr); }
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

// The caller's whole floating-point environment is saved and the default one taken, whose flags
// are clear, whose rounding is to nearest and which keeps subnormals (a caller's flush-to-zero
// lives in the environment too); the caller's comes back at the end.
class SavedFlags {
  public:
    SavedFlags() {
        std::fegetenv(&m_env);
        std::fesetenv(FE_DFL_ENV);
    }
    ~SavedFlags() { std::fesetenv(&m_env); }
    SavedFlags(const SavedFlags&) = delete;
    SavedFlags& operator=(const SavedFlags&) = delete;

  private:
    std::fenv_t m_env;
};
#endif

using formulas::single;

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

// Whether a quick run may leave the order of its steps to the compiler. Its flags are read once,
// at the end, so only two things matter there: every step it takes has been done by then, and none
// has been dropped. Each step feeds a stored field or a branch, so none is dead; and settle()
// below makes the stored fields reach memory before the flags are read, which an asm statement
// can force only where the flags are read with one.
#if KORVANE_FLAGS_IN_MXCSR
inline constexpr bool kFreeQuickRun = true;
#else
inline constexpr bool kFreeQuickRun = false;
#endif

template <Watch W>
inline constexpr bool kOrdered = W == Watch::EachStep || !kFreeQuickRun;

// A field of the record, read (get) and written (put) through a volatile access where the steps
// keep their order.
template <Watch W>
double get(const float& field) {
    if constexpr (kOrdered<W>) return *static_cast<const volatile float*>(&field);
    return field;
}

template <Watch W>
void put(float& field, float value) {
    if constexpr (kOrdered<W>)
        *static_cast<volatile float*>(&field) = value;
    else
        field = value;
}

// An intermediate result that a careful run tests before it is rounded.
template <Watch W>
using Step = std::conditional_t<kOrdered<W>, volatile double, double>;

// Makes every value of `object` computed and stored before what follows, in a quick run whose
// steps are free: the flags read next then hold what those steps raised.
template <class T>
void settle(const T& object) {
#if KORVANE_FLAGS_IN_MXCSR
    asm volatile("" : : "m"(object) : "memory");
#else
    (void)object;
#endif
}

}  // namespace korvane::fp
