#include "calculation.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "guard_page.h"
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "case_tables.h"
#include "test_support.h"

namespace korvane {
namespace {

using namespace korvane::testing;
using enum Input;

// A fault is a non-fatal failure here, because gtest's ASSERT macros need a function returning
// void. The message, which dereferences the fault, is evaluated only when the expectation fails,
// so only when there is one.
ColumnDesign calculated(const InputTexts& texts, DesignCase* designCase = nullptr) {
    ColumnDesign record;
    const CalcOutcome outcome = calculate(record, texts);
    EXPECT_FALSE(outcome.fault) << describe(*outcome.fault);
    if (designCase) *designCase = outcome.designCase;
    return record;
}

TEST(Calculation, DefaultInputsTakeTheSmallEccentricityCase) {
    DesignCase designCase;
    const ColumnDesign r = calculated(kDefaultInputs, &designCase);
    EXPECT_EQ(designCase, DesignCase::Small);

    const float echo[] = {3000000.0f, 300000000.0f, 4200.0f, 400.0f,    600.0f, 14.3f,
                          300.0f,     35.0f,        0.0033f, 200000.0f, 0.55f};
    for (int i = 1; i <= 11; ++i) EXPECT_SINGLE(r.inputEcho[i], echo[i - 1]) << "index " << i;
    EXPECT_SINGLE(r.N, 3000000.0f);
    EXPECT_SINGLE(r.L, 4200.0f);  // 4.2 × 1000 rounded once, not single(4.2) × 1000
    EXPECT_SINGLE(r.h0, 565.0f);
    EXPECT_SINGLE(r.e0, 100.0f);
    EXPECT_SINGLE(r.ea, 20.0f);
    EXPECT_SINGLE(r.ei, 120.0f);
    EXPECT_SINGLE(r.zeta1, 0.7734513f);
    EXPECT_SINGLE(r.zeta2, 1.0f);
    EXPECT_SINGLE(r.eta, 1.0f);
    EXPECT_SINGLE(r.e, 385.0f);
    EXPECT_SINGLE(r.Nb, 1777490.0f);
    // From minpx1: surplus 3000000 − 1777490 = 1222510, moment about 3.3331e8, lever 530 · 0.25 =
    // 132.5, divisor about 5747384, so zeta = 0.2127 + 0.55.
    EXPECT_SINGLE(r.zeta, 0.762707233f);
    EXPECT_SINGLE(r.As, 1845.43799f);
}

TEST(Calculation, SlenderColumnTakesEveryAnalysisBranch) {
    DesignCase designCase;
    // L/h = 12000 / 700, about 17.1, is past both limits, 8 and 15, and h0/30 = 665 / 30 exceeds
    // 20, so ea, zeta2 and eta all leave their default values.
    const ColumnDesign r =
        calculated(with({{N, "1000"}, {M, "400"}, {L, "12"}, {h, "700"}}), &designCase);
    EXPECT_EQ(designCase, DesignCase::Large);
    EXPECT_SINGLE(r.h0, 665.0f);
    EXPECT_SINGLE(r.e0, 400.0f);
    EXPECT_SINGLE(r.ea, 22.166666f);
    EXPECT_SINGLE(r.ei, 422.16666f);
    EXPECT_SINGLE(r.zeta1, 1.0f);
    EXPECT_SINGLE(r.zeta2, 0.9785714f);
    EXPECT_SINGLE(r.eta, 1.3235703f);
    EXPECT_SINGLE(r.e, 873.7672f);
    EXPECT_SINGLE(r.zeta, 0.262895f);
}

// Whole calculations from the texts to As, with the path they take and the values they pin down.
TEST(Calculation, ReinforcementCases) {
    for (const ReinforcementCase& c : kReinforcementCases) {
        SCOPED_TRACE(c.what);
        DesignCase designCase;
        const ColumnDesign r = calculated(c.texts, &designCase);
        EXPECT_EQ(designCase, c.designCase);
        if (c.zeta != -1.0f) {
            EXPECT_SINGLE(r.zeta, c.zeta);
        }
        if (c.As != -1.0f) {
            EXPECT_SINGLE(r.As, c.As);
        }
        EXPECT_SINGLE(r.e, c.e);
        EXPECT_SINGLE(r.eta, c.eta);
    }
}

TEST(Calculation, BoundaryValuesOfTheAnalysis) {
    // h − αs = 600 gives h0/30 = 20 exactly: the second branch, storing the same 20.
    const ColumnDesign q20 = calculated(with({{h, "635"}}));
    EXPECT_SINGLE(q20.h0, 600.0f);
    EXPECT_SINGLE(q20.ea, 20.0f);

    // L = 9 m: L/h = 15 exactly, and the slenderness formula gives exactly 1.
    EXPECT_SINGLE(calculated(with({{L, "9"}})).zeta2, 1.0f);

    // ei = 0 is no fault while L/h < 8.
    const ColumnDesign ei0 = calculated(with({{M, "-60"}}));
    // e0 = −60000000 / 3000000 = −20 cancels ea = 20 exactly, which leaves e = h/2 − αs = 300 − 35
    // = 265.
    EXPECT_SINGLE(ei0.e0, -20.0f);
    EXPECT_SINGLE(ei0.ei, 0.0f);
    EXPECT_SINGLE(ei0.zeta1, 0.2f);
    EXPECT_SINGLE(ei0.eta, 1.0f);
    EXPECT_SINGLE(ei0.e, 265.0f);

    // Lenient texts: blanks inside N, a comma ending fc.
    const ColumnDesign lenient = calculated(with({{N, " 3 000"}, {fc, "14,3"}}));
    EXPECT_SINGLE(lenient.N, 3000000.0f);
    EXPECT_SINGLE(lenient.fc, 14.0f);
}

TEST(Calculation, RecordCarriesOverWhatARunDoesNotWrite) {
    ColumnDesign record;
    ASSERT_FALSE(calculate(record, kDefaultInputs).fault);  // through minpx: Nb written
    const ColumnDesign afterFirst = record;
    ASSERT_FALSE(calculate(record, kDefaultInputs).fault);
    EXPECT_TRUE(testing::identical(record, afterFirst))
        << "same texts twice must give the same bits";

    // This run bypasses minpx, which stores Nb, so the value from the runs before must still
    // stand; a fresh record shows 0 instead.
    ASSERT_FALSE(calculate(record, with({{N, "500"}})).fault);  // directly to maxpx
    EXPECT_SINGLE(record.Nb, 1777490.0f);
    EXPECT_SINGLE(calculated(with({{N, "500"}})).Nb, 0.0f);
}

TEST(Calculation, InputsBeyondTheSingleRangeWithoutTestBecomeInfinities) {
    const ColumnDesign r = calculated(kUntestedInfinities);
    EXPECT_SINGLE(r.Es, std::numeric_limits<float>::infinity());
    EXPECT_SINGLE(r.eps_u, -std::numeric_limits<float>::infinity());
    EXPECT_SINGLE(r.inputEcho[10], std::numeric_limits<float>::infinity());
}

TEST(Calculation, LeavesTheCallersFlagsAsTheyWere) {
    // Flags raised by real arithmetic, so that they stand wherever this target keeps them.
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double tiny = std::numeric_limits<double>::min();
    tiny = tiny * tiny;  // underflow and inexact
    const int before = std::fetestexcept(FE_ALL_EXCEPT);
    ASSERT_NE(before & FE_UNDERFLOW, 0);

    ColumnDesign record;
    EXPECT_TRUE(calculate(record, with({{N, ""}})).fault);  // faults on the way
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before);
    EXPECT_FALSE(calculate(record, kDefaultInputs).fault);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before);
    std::feclearexcept(FE_ALL_EXCEPT);
}

#if defined(__SSE2__)
// A caller built for speed may run with flush-to-zero and denormals-are-zero on (MXCSR bits 15 and
// 6): the calculation still gives a subnormal cover and eccentricity their values, the bits of a
// caller with both off, and hands the caller's state back as it was.
TEST(Calculation, KeepsSubnormalsWhateverTheCallersFlushToZero) {
    constexpr unsigned kFlushToZeroAndDenormalsAreZero = 0x8040;
    const InputTexts tiny = with({{a_s, "1e-39"}, {M, "1e-38"}});
    const ColumnDesign expected = calculated(tiny);
    ASSERT_EQ(std::fpclassify(expected.a_s), FP_SUBNORMAL);
    ASSERT_EQ(std::fpclassify(expected.e0), FP_SUBNORMAL);

    const unsigned callers = _mm_getcsr();
    _mm_setcsr(callers | kFlushToZeroAndDenormalsAreZero);
    ColumnDesign record;
    const CalcOutcome outcome = calculate(record, tiny);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(callers);
    EXPECT_FALSE(outcome.fault);
    EXPECT_SINGLE(record.a_s, expected.a_s);
    EXPECT_SINGLE(record.e0, expected.e0);
    EXPECT_TRUE(identical(record, expected));
    EXPECT_EQ(after & kFlushToZeroAndDenormalsAreZero, kFlushToZeroAndDenormalsAreZero);
}
#endif

TEST(Calculation, FlagsLeftRaisedByTheCallerCauseNoFault) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double zero = 0.0;
    // Flags are sticky, so a calculation that tested them without first setting the caller's aside
    // would take this one for its own fault.
    zero = zero / zero;  // invalid operation, left raised
    ColumnDesign record;
    EXPECT_FALSE(calculate(record, kDefaultInputs).fault);
    EXPECT_SINGLE(record.As, 1845.43799f);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// A short text is read as one word, loaded from around the text: one that ends just before a page
// the process may not read gives the bits and the outcome it gives anywhere else.
TEST(Calculation, ReadsATextEndingBeforeAnUnreadablePageAsAnyOther) {
#if defined(__unix__)
    GuardPage guard;
    ASSERT_TRUE(guard.ready());
    for (const std::string_view text : {"4", "35", "600", "14.3", "0.0033", "200000", "3000.00"}) {
        SCOPED_TRACE(text);
        ColumnDesign placed, anywhere;
        const CalcOutcome expected = calculate(anywhere, with({{h, text}}));
        const CalcOutcome outcome =
            calculate(placed, with({{h, std::string_view(guard.place(text), text.size())}}));
        EXPECT_EQ(outcome.fault, expected.fault);
        EXPECT_EQ(outcome.designCase, expected.designCase);
        EXPECT_TRUE(testing::identical(placed, anywhere));
    }
#else
    GTEST_SKIP() << "no guard page on this system";
#endif
}

// 0 and 12 are the nearest indexes outside the range, so a bound off by one shows here.
TEST(InputEcho, IndexOutsideOneToElevenIsAnError) {
    ColumnDesign r;
    EXPECT_THROW(r.inputEcho[0], std::out_of_range);
    EXPECT_THROW(r.inputEcho[12], std::out_of_range);
    EXPECT_NO_THROW(r.inputEcho[1] = 1.0f);
    EXPECT_NO_THROW(r.inputEcho[11] = 1.0f);
}

}  // namespace
}  // namespace korvane
