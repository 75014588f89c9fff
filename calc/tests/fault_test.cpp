#include <gtest/gtest.h>

#include "calculation.h"
#include "test_support.h"

namespace korvane {
namespace {

using namespace korvane::testing;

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

TEST(CalculationFault, DescribesKindThenQuantity) {
    EXPECT_EQ(describe({kDivide, Quantity::e0}), "division by zero at e0");
    EXPECT_EQ(describe({kInvalid, Quantity::zeta2}), "invalid operation at zeta2");
    EXPECT_EQ(describe({kOverflow, Quantity::As}), "overflow at As");
}

}  // namespace
}  // namespace korvane
