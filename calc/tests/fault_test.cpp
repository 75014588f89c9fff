#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "calculation.h"
#include "case_tables.h"
#include "fast/fp_steps.h"
#include "test_support.h"

namespace korvane {
namespace {

using namespace korvane::testing;
using enum Input;

// Each case faults at a known step. The record starts from a completed calculation of other inputs
// and must come back bit for bit unchanged.
TEST(CalculationFault, NamesKindAndQuantityAndLeavesTheRecordAlone) {
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.what);
        ColumnDesign record;
        ASSERT_FALSE(calculate(record, with({{N, "2500"}, {L, "7"}})).fault);
        const ColumnDesign before = record;

        const CalcOutcome outcome = calculate(record, c.texts);
        ASSERT_TRUE(outcome.fault.has_value());
        EXPECT_EQ(describe(*outcome.fault), describe(c.fault));
        EXPECT_TRUE(testing::identical(record, before));
    }
}

// h − αs = 6e38 passes its test as a double and overflows only as it is stored as h0: that flag is
// still up at the test of e0, where the division adds its own.
TEST(CalculationFault, TwoFlagsAtOneTestNameTheFirstKindInOrder) {
    for (const FaultCase& c : kTwoFlagCases) {
        SCOPED_TRACE(c.what);
        ColumnDesign record;
        EXPECT_EQ(calculate(record, c.texts).fault, c.fault);
    }
}

// No step of the calculation raises an invalid operation and a division by zero at one test, so the
// order among all three is checked on the flag test itself, with flags raised by real arithmetic
// so that they stand wherever this target keeps them.
TEST(FlagTest, NamesInvalidThenDivisionByZeroThenOverflow) {
    const struct {
        int flags;
        FaultKind kind;
    } cases[] = {
        {FE_INVALID | FE_DIVBYZERO, kInvalid},
        {FE_DIVBYZERO | FE_OVERFLOW, kDivide},
        {FE_INVALID | FE_OVERFLOW, kInvalid},
        {FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW, kInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const fp::SavedFlags callerFlags;
        volatile double zero = 0.0, one = 1.0, largest = std::numeric_limits<double>::max();
        if (c.flags & FE_INVALID) zero = zero / zero;
        if (c.flags & FE_DIVBYZERO) one = one / 0.0;
        if (c.flags & FE_OVERFLOW) largest = largest * 2.0;
        ASSERT_EQ(fp::raisedFlags(), c.flags);
        EXPECT_EQ(fp::test(Quantity::As), (CalcFault{c.kind, Quantity::As}));
    }
}

// Each quantity by its record field: the name that fault texts and the batch tool use, the symbol
// of the report, and whether it faults while its input text is read.
TEST(CalculationFault, NamesEachQuantityByItsField) {
    const struct {
        Quantity quantity;
        const char* name;
        const char* symbol;
        bool input;
    } cases[] = {
        {Quantity::N, "N", "N", true},           {Quantity::M, "M", "M", true},
        {Quantity::L, "L", "L", true},           {Quantity::h0, "h0", "h0", false},
        {Quantity::e0, "e0", "e0", false},       {Quantity::ea, "ea", "ea", false},
        {Quantity::ei, "ei", "ei", false},       {Quantity::zeta1, "zeta1", "ζ1", false},
        {Quantity::zeta2, "zeta2", "ζ2", false}, {Quantity::eta, "eta", "η", false},
        {Quantity::e, "e", "e", false},          {Quantity::zeta, "zeta", "ζ", false},
        {Quantity::Nb, "Nb", "Nb", false},       {Quantity::As, "As", "As", false},
    };
    static_assert(std::size(cases) == kQuantities.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quantityName(c.quantity), c.name);
        EXPECT_EQ(quantitySymbol(c.quantity), c.symbol);
        EXPECT_EQ(isInputQuantity(c.quantity), c.input);
    }
}

TEST(CalculationFault, DescribesKindThenQuantity) {
    EXPECT_EQ(describe({kDivide, Quantity::e0}), "division by zero at e0");
    EXPECT_EQ(describe({kInvalid, Quantity::zeta2}), "invalid operation at zeta2");
    EXPECT_EQ(describe({kOverflow, Quantity::As}), "overflow at As");
}

}  // namespace
}  // namespace korvane
