#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "design.h"
#include "figures.h"
#include "hand_worked.h"

namespace korvane::code2010 {
namespace {

using testing::designed;
using testing::HandWorked;
using testing::kHandWorked;
using testing::kN;
using testing::kNm;
using testing::nameOf;

constexpr double kRelative = 1e-9;

Fault faultOf(const Column& column) {
    Outcome outcome = design(column);
    if (!std::holds_alternative<Fault>(outcome)) {
        ADD_FAILURE() << "designed, As = " << std::get<Design>(outcome).As;
        return {};
    }
    return std::get<Fault>(outcome);
}

// The window's default column: 3000 kN, 300 kN·m at both ends, 4.2 m, 400 × 600, as = 35.
Column windowDefault() {
    return {3000 * kN, 300 * kNm, 300 * kNm, 4200, 400, 600, 35, "C30", "HRB335", false};
}

// ---- hand-worked columns, one test each --------------------------------------------------------

class HandWorkedColumn : public ::testing::TestWithParam<HandWorked> {};

TEST_P(HandWorkedColumn, GivesEveryFigureOfTheHandWorking) {
    const HandWorked& worked = GetParam();
    const Design d = designed(worked.column);
    EXPECT_EQ(caseName(d.designCase), caseName(worked.expected.designCase));
    EXPECT_EQ(d.secondOrder, worked.expected.secondOrder);
    for (const testing::Compared& compared : testing::kCompared) {
        const double expected = worked.expected.*compared.expected;
        const double actual = value(d, compared.figure);
        const std::string_view name = figureInfo(compared.figure).name;
        if (std::isnan(expected)) {
            EXPECT_FALSE(applies(compared.figure, d)) << name;
            EXPECT_TRUE(std::isnan(actual)) << name << " = " << actual;
        } else {
            EXPECT_TRUE(applies(compared.figure, d)) << name;
            EXPECT_NEAR(actual, expected, kRelative * std::max(1.0, std::fabs(expected))) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Code2010, HandWorkedColumn, ::testing::ValuesIn(kHandWorked), nameOf);

// ---- the default column ------------------------------------------------------------------------

// ηns = 1 + 7²·0.572/(1300·(100 + 20)/565) = 1.101512, M = 330.45 kN·m, e = 395.15 mm,
// ξ = 0.7455 > ξb = 0.55, As = 2085.5 mm²: the figure the window's default column gives by this
// method with C30 (fc = 14.3) and HRB335 (fy = 300, ξb = 0.55), the window's own defaults.
TEST(DefaultColumn, GivesTheAreaOfTheMethodWithC30AndHRB335) {
    const Design d = designed(windowDefault());
    EXPECT_EQ(d.designCase, DesignCase::Small);
    EXPECT_NEAR(d.As, 2085.5, 0.05);
    EXPECT_EQ(d.fc, 14.3);
    EXPECT_EQ(d.fy, 300);
    EXPECT_NEAR(d.xi_b, 0.55, 1e-12);  // the window's default ξb
}

// ---- the branch boundaries ---------------------------------------------------------------------

// A column of the second-order test's boundary: M1/M2, N/(fc·A) and lc/i each at or just past
// its limit of 6.2.3, the other two well inside.
TEST(SecondOrderTest, EachLimitIsMetAtEquality) {
    Column column{1000 * kN, 360 * kNm, 400 * kNm, 3000, 400, 600, 40, "C30", "HRB400", false};
    EXPECT_FALSE(designed(column).secondOrder) << "M1/M2 = 0.9";
    column.M1 = 361 * kNm;
    EXPECT_TRUE(designed(column).secondOrder) << "M1/M2 = 0.9025";

    column.M1 = 0;
    column.N = 0.9 * 14.3 * 400 * 600;
    EXPECT_FALSE(designed(column).secondOrder) << "N/(fc·A) = 0.9";
    column.N *= 1.001;
    EXPECT_TRUE(designed(column).secondOrder) << "N/(fc·A) = 0.9009";

    // lc/i = 34 at M1/M2 = 0: lc = 34·600/√12.
    column.N = 1000 * kN;
    column.L = 34 * 600 / std::sqrt(12.0);
    const Design atLimit = designed(column);
    EXPECT_EQ(atLimit.slenderness, atLimit.slenderness_limit);
    EXPECT_FALSE(atLimit.secondOrder);
    column.L *= 1.001;
    EXPECT_TRUE(designed(column).secondOrder) << "lc/i = 34.03";
}

TEST(SeismicFactor, ChangesAtAnAxialRatioOf015) {
    // fc·A = 14.3 × 240000 = 3432000 N; 0.15 of it is 514800 N.
    Column column{514800, 50 * kNm, 100 * kNm, 3000, 400, 600, 40, "C30", "HRB400", true};
    EXPECT_EQ(designed(column).gamma_RE, 0.80);
    column.N = 514799;
    const Design below = designed(column);
    EXPECT_EQ(below.gamma_RE, 0.75);
    EXPECT_EQ(below.N, 0.75 * 514799);
    EXPECT_EQ(below.given.N, 514799);
    EXPECT_EQ(below.given.M2, 100 * kNm);
}

TEST(SeismicFactor, HasNoMeaningWithoutASeismicCombination) {
    const Design d = designed(windowDefault());
    EXPECT_FALSE(applies(Figure::gamma_RE, d));
    EXPECT_EQ(d.N, d.given.N);
}

// The sense of bending does not change As: M1, M2 and −M1, −M2 give the same design.
TEST(EndMoments, TheSenseOfBendingIsImmaterial) {
    for (const double M1 : {-300.0, -100.0, 0.0, 150.0, 300.0}) {
        Column column = windowDefault();
        column.M1 = M1 * kNm;
        const Design up = designed(column);
        column.M1 = -column.M1;
        column.M2 = -column.M2;
        const Design down = designed(column);
        EXPECT_EQ(down.As, up.As) << "M1 = " << M1;
        EXPECT_EQ(down.moment_ratio, up.moment_ratio);
        EXPECT_EQ(down.given.M2, -300 * kNm);
    }
}

// x = 2a′s is the large case's own formula (6.2.17 holds for x ≥ 2a′s), ξ = ξb still the large
// case; just past either the branch changes.
TEST(Cases, ChangeAtTwiceTheCoverAndAtTheBalancedDepth) {
    // α1·fc·b = 5720 N/mm: x = 80 = 2a′s at N = 457600 N.
    Column column{457600, 50 * kNm, 100 * kNm, 3000, 400, 600, 40, "C30", "HRB400", false};
    EXPECT_EQ(designed(column).designCase, DesignCase::Large);
    column.N = 457599;
    EXPECT_EQ(designed(column).designCase, DesignCase::Large2as);

    const Design at = designed(column);
    const double balanced = at.xi_b * at.h0 * 5720;  // N at ξ = ξb
    column.N = balanced * (1 - 1e-9);
    EXPECT_EQ(designed(column).designCase, DesignCase::Large);
    column.N = balanced * (1 + 1e-9);
    EXPECT_EQ(designed(column).designCase, DesignCase::Small);
}

// Cm·ηns below 1 is taken as 1 (6.2.4): M is M2 itself, never less.
TEST(EndMoments, DoubleCurvatureNeverLowersTheMomentBelowM2) {
    Column column{800 * kN, -200 * kNm, 400 * kNm, 9000, 400, 600, 40, "C30", "HRB400", false};
    const Design d = designed(column);
    ASSERT_TRUE(d.secondOrder);
    EXPECT_EQ(d.Cm_formula, 0.7 + 0.3 * -0.5);
    EXPECT_EQ(d.Cm, 0.7);
    EXPECT_LT(d.Cm_eta_ns, 1);
    EXPECT_EQ(d.M, 400 * kNm);
}

// As below 0 is reported as the formula gives it: the minimum steel is the checks' business.
TEST(SteelArea, BelowZeroIsReportedAsComputed) {
    const Column column{2000 * kN, 0, 0, 4000, 400, 400, 40, "C30", "HPB300", false};
    const Design d = designed(column);
    EXPECT_LT(d.As, 0);
    EXPECT_EQ(d.M, 0);
    EXPECT_EQ(d.moment_ratio, 1);
}

// ---- the stress block of every grade -----------------------------------------------------------

struct StressBlock {
    std::string_view concrete;
    double eps_cu, alpha1, beta1;
};

// 6.2.1 and 6.2.6, from the code's own tabulated values: εcu falls by 0.00005 a grade above C50,
// α1 and β1 by 0.01.
TEST(StressBlock, FollowsTheGradeAboveC50) {
    constexpr StressBlock kBlocks[] = {
        {"C15", 0.0033, 1.0, 0.8},    {"C30", 0.0033, 1.0, 0.8},    {"C50", 0.0033, 1.0, 0.8},
        {"C55", 0.00325, 0.99, 0.79}, {"C60", 0.0032, 0.98, 0.78},  {"C65", 0.00315, 0.97, 0.77},
        {"C70", 0.0031, 0.96, 0.76},  {"C75", 0.00305, 0.95, 0.75}, {"C80", 0.0030, 0.94, 0.74},
    };
    for (const StressBlock& block : kBlocks) {
        Column column = windowDefault();
        column.concrete = block.concrete;
        const Design d = designed(column);
        EXPECT_NEAR(d.eps_cu, block.eps_cu, 1e-15) << block.concrete;
        EXPECT_NEAR(d.alpha1, block.alpha1, 1e-15) << block.concrete;
        EXPECT_NEAR(d.beta1, block.beta1, 1e-15) << block.concrete;
        EXPECT_EQ(d.xi_b, d.beta1 / (1 + d.fy / (d.Es * d.eps_cu))) << block.concrete;
    }
}

// The 2015 values: HRB500 takes f′y = 435 in a member under bending (400 in axial compression
// only, which the design does not use).
TEST(Steel, Grade500TakesItsFullCompressiveStrengthInBending) {
    Column column = windowDefault();
    column.steel = "HRB500";
    const Design d = designed(column);
    EXPECT_EQ(d.fy, 435);
    EXPECT_EQ(d.fy_prime, 435);
    EXPECT_EQ(d.steel.fy_axial, 400);
    EXPECT_NEAR(d.xi_b, 0.8 / (1 + 435 / (2e5 * 0.0033)), 1e-15);
}

// ---- the faults
// ----------------------------------------------------------------------------------

struct FaultRow {
    std::string_view name;
    void (*change)(Column&);
    FaultKind kind;
    std::string_view subject;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const FaultRow kFaultRows[] = {
    {"unknown concrete", [](Column& c) { c.concrete = " C33 "; }, FaultKind::UnknownConcrete,
     "C33"},
    {"no concrete", [](Column& c) { c.concrete = ""; }, FaultKind::UnknownConcrete, ""},
    {"unknown steel", [](Column& c) { c.steel = "HRB450"; }, FaultKind::UnknownSteel, "HRB450"},
    {"N zero", [](Column& c) { c.N = 0; }, FaultKind::NotPositive, "N"},
    {"N negative zero", [](Column& c) { c.N = -0.0; }, FaultKind::NotPositive, "N"},
    {"N tension", [](Column& c) { c.N = -100 * kN; }, FaultKind::NotPositive, "N"},
    {"N not a number", [](Column& c) { c.N = kNaN; }, FaultKind::NotFinite, "N"},
    {"M2 infinite", [](Column& c) { c.M2 = kInf; }, FaultKind::NotFinite, "M2"},
    {"M1 above M2", [](Column& c) { c.M1 = 301 * kNm; }, FaultKind::EndMoments, "M1"},
    {"M1 above M2 in double curvature", [](Column& c) { c.M1 = -301 * kNm; }, FaultKind::EndMoments,
     "M1"},
    {"b zero", [](Column& c) { c.b = 0; }, FaultKind::NotPositive, "b"},
    {"b infinite", [](Column& c) { c.b = kInf; }, FaultKind::NotFinite, "b"},
    {"h negative", [](Column& c) { c.h = -600; }, FaultKind::NotPositive, "h"},
    {"L zero", [](Column& c) { c.L = 0; }, FaultKind::NotPositive, "L"},
    {"L not a number", [](Column& c) { c.L = kNaN; }, FaultKind::NotFinite, "L"},
    {"a_s zero", [](Column& c) { c.a_s = 0; }, FaultKind::NotPositive, "a_s"},
    {"h equal to 2 a_s", [](Column& c) { c.a_s = 300; }, FaultKind::CoverTooDeep, "a_s"},
    {"h below 2 a_s", [](Column& c) { c.a_s = 400; }, FaultKind::CoverTooDeep, "a_s"},
    {"section too large to compute", [](Column& c) { c.b = c.h = 1e200; },
     FaultKind::NotFiniteResult, "A"},
    // The grades are read first, then the inputs in their order.
    {"unknown grade before N",
     [](Column& c) {
         c.steel = "X";
         c.N = -1;
     },
     FaultKind::UnknownSteel, "X"},
    {"N before b",
     [](Column& c) {
         c.N = 0;
         c.b = 0;
     },
     FaultKind::NotPositive, "N"},
};

TEST(Faults, EachRowNamesItsReason) {
    for (const FaultRow& row : kFaultRows) {
        Column column = windowDefault();
        row.change(column);
        const Fault fault = faultOf(column);
        EXPECT_EQ(fault.kind, row.kind) << row.name << ": " << describe(fault);
        EXPECT_EQ(fault.subject, row.subject) << row.name;
    }
}

// Tiny and huge but finite columns are designed, not faulted: the figures stay finite.
TEST(Faults, AnExtremeButFiniteColumnIsDesigned) {
    Column column = windowDefault();
    column.N = 1e-12;
    const Design tiny = designed(column);
    EXPECT_EQ(tiny.zeta_c, 1);
    EXPECT_TRUE(std::isfinite(tiny.As));
    column = windowDefault();
    column.b = 3e38;
    EXPECT_TRUE(std::isfinite(designed(column).As));
}

}  // namespace
}  // namespace korvane::code2010
