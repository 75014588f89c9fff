// The in-plane capacity along the design eccentricity: the moments about the compression steel
// when x < 2a′s (6.2.14), the stress block and steel law of each method (6.2.6, 6.2.8), and the
// capacity of each design's own area, which gives its force back where the design's formula and
// the check's agree.
#include "capacity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include "checked.h"
#include "column_of.h"
#include "design.h"
#include "grades.h"

namespace korvane::checks {
namespace {

using namespace testing;

// N = 300 kN, M = 250 kN·m, 4.8 m, 400 × 600, fc 14.3, fy 360, αs 40, ζb 0.518: e = 1138.9332 and
// the compression zone of 2Φ25 (981.7 mm²) with the compression steel at fy would be 53.1 mm deep,
// less than 2αs = 80. By 6.2.14 Nu·e′s = fy·As·(h0 − αs) with e′s = e − (h0 − αs) = 618.9332: Nu =
// 360·981.7477·520/618.9332 = 296935.4, 0.98978 of N (the compression steel at fy would have given
// 1.0118), and N needs 300000·618.9332/(360·520) = 991.88 mm².
TEST(InPlaneCapacity, ShallowZoneTakesMomentsAboutTheCompressionSteel) {
    const Column column = columnOf(calculated({{N, "300"},
                                               {M, "250"},
                                               {L, "4.8"},
                                               {b, "400"},
                                               {h, "600"},
                                               {fc, "14.3"},
                                               {fy, "360"},
                                               {a_s, "40"},
                                               {zeta_b, "0.518"}}));
    const auto twoBars = capacityAlong(column, 981.7477042468104);
    ASSERT_TRUE(twoBars);
    EXPECT_TRUE(twoBars->aboutCompressionSteel);
    EXPECT_LT(twoBars->x, 2 * column.a_s);
    EXPECT_NEAR(twoBars->ratio, 0.98978463, 1e-7);
    const auto needed = capacityAlong(column, 991.880128);
    ASSERT_TRUE(needed);
    EXPECT_NEAR(needed->ratio, 1, 1e-6);
}

// A shallow section whose 2a′s passes ξb·h0: 300 × 300, αs 60, h0 240, ζb 0.482 (ξb·h0 = 115.68
// < 120). N = 916.2 kN, M = 274.3 kN·m, 3 m, fc 25.3, fy 435: e = 426.53168. With 3Φ36
// (3053.6281 mm²) the large case's depth, fc·b·x(e − h0 + x/2) = fy·As·(h0 − αs), is 126.2 mm,
// beyond ξb·h0: the small case holds and 6.2.14 does not, although x < 2αs. Its σs = fy·(ξ −
// 0.8)/(ξb − 0.8) and the moments about the tension steel give x = 118.2 mm and Nu = 941064.4 N,
// 1.0271387 of N (6.2.14's Nu·e′s = fy·As·(h0 − αs) would have given 1.0586).
TEST(InPlaneCapacity, SmallCaseBelowTwoAsTakesTheSmallCasesFormula) {
    const Column column = columnOf(calculated({{N, "916.2"},
                                               {M, "274.3"},
                                               {L, "3"},
                                               {b, "300"},
                                               {h, "300"},
                                               {fc, "25.3"},
                                               {fy, "435"},
                                               {a_s, "60"},
                                               {zeta_b, "0.482"}}));
    const auto capacity = capacityAlong(column, 3053.628059289279);
    ASSERT_TRUE(capacity);
    EXPECT_FALSE(capacity->aboutCompressionSteel);
    EXPECT_GT(capacity->x, column.xi_b * column.h0);
    EXPECT_LT(capacity->x, 2 * column.a_s);
    EXPECT_NEAR(capacity->Nu, 941064.449, 1e-3);
    EXPECT_NEAR(capacity->ratio, 1.02713867, 1e-8);
}

// With the record's own As on both faces the capacity along e is the record's N again in the
// large-eccentricity case with x ≥ 2αs, to within the single rounding of ζ and As: the section's
// axial force there is fc·b·x, and As came from the same moment balance at x = ζ·h0. With x < 2αs
// the window's design keeps the compression steel at fy, which 6.2.14 does not: the own area then
// falls short, by As against N·e′s/(fy·(h0 − αs)).
TEST(InPlaneCapacity, OwnAreaOfTheWindowsLargeCase) {
    const char* const sections[][2] = {{"300", "500"}, {"400", "600"}, {"500", "800"}};
    int large = 0, shallow = 0;
    for (const auto& [width, depth] : sections)
        for (int n = 200; n <= 3000; n += 200)
            for (int m = 50; m <= 600; m += 110)
                for (const char* length : {"3", "9", "15"}) {
                    const std::string nText = std::to_string(n), mText = std::to_string(m);
                    ColumnDesign record;
                    const CalcOutcome outcome = calculate(
                        record, korvane::testing::with(
                                    {{N, nText}, {M, mText}, {L, length}, {b, width}, {h, depth}}));
                    if (outcome.fault || outcome.designCase == DesignCase::Small || record.As <= 0)
                        continue;
                    const Column column = columnOf(record);
                    const auto capacity = capacityAlong(column, record.As);
                    ASSERT_TRUE(capacity) << n << " kN, " << m << " kN·m";
                    if (record.zeta * record.h0 >= 2 * record.a_s) {
                        ++large;
                        EXPECT_NEAR(capacity->ratio, 1, 1e-5) << n << " kN, " << m << " kN·m";
                        EXPECT_NEAR(capacity->xi, record.zeta, 1e-5) << n << " kN, " << m;
                        continue;
                    }
                    ++shallow;
                    const double e_s = column.e - (column.h0 - column.a_s);
                    const double needed = column.N * e_s / (column.fy * (column.h0 - column.a_s));
                    EXPECT_TRUE(capacity->aboutCompressionSteel) << n << " kN, " << m << " kN·m";
                    EXPECT_NEAR(capacity->ratio, record.As / needed, 1e-9) << n << " kN, " << m;
                }
    EXPECT_GT(large, 100);
    EXPECT_GT(shallow, 10);
}

// The small-eccentricity ζ comes from a closed form that takes ξ·(1 − ξ/2) as 0.45; the moment
// balance with the true steel law lands near, not on, the design force.
TEST(InPlaneCapacity, OwnAreaComesCloseInTheWindowsSmallCase) {
    const ColumnDesign record = calculated({});
    const auto capacity = capacityAlong(columnOf(record), record.As);
    ASSERT_TRUE(capacity);
    EXPECT_NEAR(capacity->xi, 0.77740894, 1e-8);
    EXPECT_NEAR(capacity->ratio, 1.0053444, 1e-7);
}

// The code's own design of every concrete grade with a 400 and a 500 MPa steel: in the large
// case and in its x < 2a′s branch the design's As gives its N back along its e, with its α1, β1
// and ξb, to the last digits.
TEST(InPlaneCapacity, OwnAreaOfTheCodesLargeCases) {
    int large = 0, shallow = 0;
    for (const code2010::ConcreteGrade& concrete : code2010::kConcreteGrades)
        for (const std::string_view steel : {"HRB400", "HRB500"})
            for (const double n : {150e3, 600e3, 1500e3})
                for (const double m : {60e6, 250e6}) {
                    const code2010::Outcome outcome = code2010::design(
                        {n, m, m, 4000, 400, 600, 40, concrete.name, steel, false});
                    const auto* d = std::get_if<code2010::Design>(&outcome);
                    ASSERT_TRUE(d) << concrete.name << " " << steel;
                    if (d->designCase == code2010::DesignCase::Small || d->As <= 0) continue;
                    const auto capacity = capacityAlong(columnOf(*d), d->As);
                    ASSERT_TRUE(capacity) << concrete.name << " " << steel << " " << n;
                    EXPECT_NEAR(capacity->ratio, 1, 1e-9) << concrete.name << " " << steel << " "
                                                          << n << " N, " << m << " N·mm";
                    const bool twoA = d->designCase == code2010::DesignCase::Large2as;
                    EXPECT_EQ(capacity->aboutCompressionSteel, twoA) << concrete.name << " " << n;
                    ++(twoA ? shallow : large);
                }
    EXPECT_GT(large, 10);
    EXPECT_GT(shallow, 10);
}

// 6.2.8 through the concrete's β1: C80 has β1 = 0.74, so the stress leaves fy at ξb, passes zero
// at 0.74 and reaches −f′y as far beyond; the bends of the resistance are 2a′s, ξb·h0 and that.
TEST(SteelLaw, PassesZeroAtBeta1) {
    const code2010::Outcome outcome =
        code2010::design({3000e3, 300e6, 300e6, 4200, 400, 600, 40, "C80", "HRB400", false});
    const Column column = columnOf(std::get<code2010::Design>(outcome));
    EXPECT_DOUBLE_EQ(column.beta1, 0.74);
    EXPECT_DOUBLE_EQ(column.alpha1, 0.94);
    const Section s = sectionOf(column, 1000);
    EXPECT_EQ(steelStress(s, column.xi_b), 360);
    EXPECT_NEAR(steelStress(s, 0.74), 0, 1e-12);
    EXPECT_NEAR(steelStress(s, 0.74 + (0.74 - column.xi_b)), -360, 1e-9);
    EXPECT_EQ(steelStress(s, 1.2), -360);
    const auto bends = resistanceBends(s);
    EXPECT_EQ(bends[0], 80);
    EXPECT_DOUBLE_EQ(bends[1], column.xi_b * 560);
    EXPECT_DOUBLE_EQ(bends[2], (2 * 0.74 - column.xi_b) * 560);
    // The concrete's force is α1·fc·b·x: at the balanced depth both faces yield.
    EXPECT_DOUBLE_EQ(resistanceAt(s, column.xi_b * 560).N, 0.94 * 35.9 * 400 * column.xi_b * 560);
}

TEST(InPlaneCapacity, ResistanceCurveMeetsItsEnds) {
    const ColumnDesign record = calculated({});
    const Section s = sectionOf(columnOf(record), 1847.2565);
    // Near x = 0 the faces' steel alone: no force, the bending of both faces.
    const Resistance bending = resistanceAt(s, 0);
    EXPECT_EQ(bending.N, 0);
    EXPECT_DOUBLE_EQ(bending.M, 2 * 300 * 1847.2565 * 265);
    // Below 2αs the concrete's force acts at the compression steel (6.2.14): the curve runs
    // straight from pure bending to x = 2αs.
    const Resistance shallow = resistanceAt(s, 35);
    EXPECT_DOUBLE_EQ(shallow.M, bending.M + shallow.N * 265);
    // At x = h the whole section is compressed and the far steel yields in compression
    // (h/h0 = 1.062 beyond 1.6 − ζb = 1.05): squash load, no moment.
    const Resistance squash = resistanceAt(s, 600);
    EXPECT_DOUBLE_EQ(squash.N, double{14.3f} * 400 * 600 + 2 * 300 * 1847.2565);
    EXPECT_NEAR(squash.M, 0, 1e-6);
    // At the balanced depth both faces yield, tension and compression equal.
    const Resistance balanced = resistanceAt(s, s.xi_b * s.h0);
    EXPECT_DOUBLE_EQ(balanced.N, s.fc * s.b * s.xi_b * s.h0);
}

}  // namespace
}  // namespace korvane::checks
