#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "calculation.h"
#include "fast/fp_steps.h"
#include "test_support.h"

namespace korvane {
namespace {

using namespace korvane::testing;
using enum Input;

constexpr FaultKind kInvalid = FaultKind::InvalidOperation;
constexpr FaultKind kDivide = FaultKind::DivisionByZero;
constexpr FaultKind kOverflow = FaultKind::Overflow;

// Each case faults at a known step. The record starts from a completed calculation of other inputs
// and must come back bit for bit unchanged.
TEST(CalculationFault, NamesKindAndQuantityAndLeavesTheRecordAlone) {
    const struct {
        const char* what;
        InputTexts texts;
        CalcFault fault;
    } cases[] = {
        {"N beyond the single range", with({{N, "1e36"}}), {kOverflow, Quantity::N}},
        {"N beyond the double range", with({{N, "-1e400"}}), {kOverflow, Quantity::N}},
        {"M beyond the single range", with({{M, "1e33"}}), {kOverflow, Quantity::M}},
        {"L beyond the single range", with({{L, "1e36"}}), {kOverflow, Quantity::L}},
        {"infinite h and cover", with({{h, "1e39"}, {a_s, "1e39"}}), {kInvalid, Quantity::h0}},
        {"empty N", with({{N, ""}}), {kDivide, Quantity::e0}},
        {"N and M zero", with({{N, "0"}, {M, ""}}), {kInvalid, Quantity::e0}},
        {"e0 beyond the single range",
         with({{N, "1e-30"}, {M, "1e12"}}),
         {kOverflow, Quantity::e0}},
        {"h equal to the cover", with({{h, "35"}}), {kDivide, Quantity::zeta1}},
        {"h zero", with({{h, "0"}}), {kDivide, Quantity::zeta2}},
        {"L/h beyond the single range", with({{h, "1e-40"}}), {kOverflow, Quantity::zeta2}},
        {"h and L zero", with({{h, "0"}, {L, "0"}}), {kInvalid, Quantity::zeta2}},
        {"ei zero in a slender column", with({{M, "-60"}, {L, "4.8"}}), {kDivide, Quantity::eta}},
        {"e beyond the single range",
         with({{N, "1e-30"}, {M, "3e5"}, {h, "1e38"}}),
         {kOverflow, Quantity::e}},
        {"b zero", with({{b, "0"}}), {kDivide, Quantity::zeta}},
        {"fc zero", with({{fc, "abc"}}), {kDivide, Quantity::zeta}},
        {"Nb beyond the single range", with({{zeta_b, "-1e38"}}), {kOverflow, Quantity::Nb}},
        {"h0 equal to the cover in the small case", with({{h, "70"}}), {kDivide, Quantity::zeta}},
        {"fy zero in the small case", with({{fy, "0"}}), {kDivide, Quantity::As}},
        {"fy zero in the large case", with({{N, "500"}, {fy, "0"}}), {kDivide, Quantity::As}},
        {"h0 equal to the cover in the large case",
         with({{h, "70"}, {b, "1e9"}}),
         {kDivide, Quantity::As}},
        {"As beyond the single range",
         with({{N, "500"}, {fy, "1e-36"}}),
         {kOverflow, Quantity::As}},
    };
    for (const auto& c : cases) {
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
    const struct {
        const char* what;
        InputTexts texts;
        CalcFault fault;
    } cases[] = {
        {"division by zero and overflow",
         with({{h, "3e38"}, {a_s, "-3e38"}, {N, ""}}),
         {kDivide, Quantity::e0}},
        {"invalid operation and overflow",
         with({{h, "3e38"}, {a_s, "-3e38"}, {N, ""}, {M, ""}}),
         {kInvalid, Quantity::e0}},
    };
    for (const auto& c : cases) {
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
