#include "column_checks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation.h"
#include "input_texts.h"
#include "number_text.h"

namespace korvane::checks {
namespace {

using enum Input;

ColumnDesign calculated(std::initializer_list<std::pair<Input, std::string_view>> changes) {
    ColumnDesign record;
    const CalcOutcome outcome = calculate(record, testing::with(changes));
    EXPECT_FALSE(outcome.fault) << describe(*outcome.fault);
    return record;
}

std::string text(std::optional<float> value) {
    return value ? numberText(*value) : "";
}

// Every figure as the batch output prints it; "" for an empty column.
struct Expected {
    std::string As_min, As_req, governs, barCount, barDiameter, As_provided, rho, mu_N, phi, Nu,
        capacityRatio, check;
};

struct Case {
    const char* what;
    ColumnDesign record;
    Expected expected;
};

// A check text on its own, with the seismic grade of the row.
struct TextCase {
    const char* what;
    ColumnDesign record;
    std::optional<int> grade;
    const char* check;
};

// Worked by hand from each record's N, As, b, h, L, fc and fy (A = b·h):
// - defaults, As = 1845.438: As_min = max(0.002·240000, 0.006·240000/2) = 720, so As governs.
//   Width for the centres 400 − 70 = 330. Allowed layers and their least area ≥ As: 2Φ36 (2035.8;
//   2 bars need d ≥ 30 for a clear 330 − d ≤ 300), 3Φ28 (1847.3, clear 137), 4Φ25 (1963.5),
//   5Φ22 (1900.7), 6Φ16 too small and 7 bars do not fit: 3Φ28, 3·π·28²/4 = 1847.2565. ρ =
//   2·1847.2565/240000; μN = 3e6/(14.3·240000); L/b = 10.5, φ = 0.98 − 0.25·0.03 = 0.9725;
//   Nu = 0.9·0.9725·(14.3·240000 + 300·2·1847.2565) = 3973944.8. In the plane, with As = As′ =
//   1847.2565, e = 385, ξ ≥ ζb: σs = −1200·(ξ − 0.8), and the moment balance
//   (fc·b·h0·ξ + fy·As − σs·As)·e = fc·b·h0²·ξ·(1 − ξ/2) + fy·As·(h0 − αs) is a quadratic in ξ
//   with root 0.77746693, Nu = 3016845.4, ratio 1.0056151.
// - a light column, N = 100 kN, M = 10 kN·m: As = −107.7 < 720, the minimum governs: 3Φ18
//   (763.4; 5Φ14 769.7, 4Φ16 804.2); Nu = 0.87525·(3432000 + 600·763.407) = 3404761.2.
// - a wide one, 700 × 400, N = 800 kN, M = 120 kN·m: As_min = 0.003·280000 = 840; centres over
//   630 mm, so 2 bars never and 3 only from Φ16 (315 − d ≤ 300); least area: 8Φ12 (904.8, clear
//   78) before 6Φ14 (923.6) and 3Φ20 (942.5); L/b = 6, φ = 1.
// - an over-reinforced one, 600 × 250, N = 2000 kN, M = 200 kN·m: As = 6110.8; 5Φ40 (6283.2, clear
//   92.5) is the only layer enough; ρ = 8.4% > 3%, so Nu = 0.9·(fc·(150000 − 12566.4) +
//   300·12566.4) = 5161691.
// - defaults at L = 21 m: L/b = 52.5 lies beyond the table: no φ, no Nu.
// - N = 2500 kN, M = 50 kN·m, L = 12 m: L/b = 30, φ = 0.52, Nu = 1821 kN < N.
// - N = 8000 kN: As = 10514.9, more than 5Φ32 or 3Φ40 give.
const Case kCases[] = {
    {"defaults",
     calculated({}),
     {"720", "1845.438", "As", "3", "28", "1847.2565", "0.015393804", "0.87412584", "0.9725",
      "3973944.8", "1.0056151", "ok"}},
    {"light column: the minimum governs",
     calculated({{N, "100"}, {M, "10"}}),
     {"720", "720", "minimum", "3", "18", "763.40704", "0.0063617253", "0.02913753", "0.9725",
      "3404761.2", "25.091349", "ok"}},
    {"wide column: more than two bars for the spacing",
     calculated({{N, "800"}, {M, "120"}, {b, "700"}, {h, "400"}}),
     {"840", "840", "minimum", "8", "12", "904.7787", "0.006462705", "0.1998002", "1", "4092180.5",
      "1.6896977", "ok"}},
    {"over-reinforced column",
     calculated({{N, "2000"}, {M, "200"}, {b, "600"}, {h, "250"}}),
     {"450", "6110.8125", "As", "5", "40", "6283.1855", "0.0837758", "0.93240094", "1", "5161691",
      "1.0186228", "rho 8.4% > 5%"}},
    {"L/b beyond the table",
     calculated({{N, "500"}, {L, "21"}}),
     {"720", "2387.4412", "As", "3", "32", "2412.7432", "0.020106193", "0.14568764", "", "",
      "1.0100156", "L/b 52.5 > 50"}},
    {"no layer carries the area",
     calculated({{N, "8000"}}),
     {"720", "10514.918", "As", "", "", "", "", "2.3310022", "0.9725", "", "",
      "bars do not fit in one layer"}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

std::string testName(const char* what) {
    std::string name;
    for (const char* p = what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

class Checks : public ::testing::TestWithParam<Case> {};

TEST_P(Checks, GiveTheHandWorkedFigures) {
    const Case& c = GetParam();
    const ColumnChecks checks = checkColumn(c.record, CheckOptions{});
    const CheckFigures f = figures(checks);
    const Expected& x = c.expected;
    EXPECT_EQ(numberText(f.As_min), x.As_min);
    EXPECT_EQ(numberText(f.As_req), x.As_req);
    EXPECT_EQ(governsName(checks.governs), x.governs);
    EXPECT_EQ(text(f.barCount), x.barCount);
    EXPECT_EQ(text(f.barDiameter), x.barDiameter);
    EXPECT_EQ(text(f.As_provided), x.As_provided);
    EXPECT_EQ(text(f.rho), x.rho);
    EXPECT_EQ(numberText(f.mu_N), x.mu_N);
    EXPECT_EQ(text(f.phi), x.phi);
    EXPECT_EQ(text(f.Nu), x.Nu);
    EXPECT_EQ(text(f.capacityRatio), x.capacityRatio);
    EXPECT_EQ(checkText(checks), x.check);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Checks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return testName(p.param.what);
                         });

const TextCase kTextCases[] = {
    {"grade 1", calculated({}), 1, "axial ratio 0.87 > 0.65 (grade 1)"},
    {"grade 2", calculated({}), 2, "axial ratio 0.87 > 0.75 (grade 2)"},
    {"grade 3", calculated({}), 3, "axial ratio 0.87 > 0.85 (grade 3)"},
    {"grade 4", calculated({}), 4, "ok"},
    {"out-of-plane capacity short", calculated({{N, "2500"}, {M, "50"}, {L, "12"}}), std::nullopt,
     "N 2500 kN > Nu 1821 kN (out of plane)"},
    // The small-eccentricity area comes from a closed form; with the steel law itself, 2Φ20 over
    // As = 622.8 carry a little less than N.
    {"in-plane capacity short",
     calculated({{N, "1000"}, {M, "120"}, {L, "3"}, {b, "300"}, {h, "400"}}), std::nullopt,
     "capacity ratio 0.997 < 1"},
    // 250 mm wide and 14 m long in grade 1: no layer fits, the axial ratio is above its limit and
    // L/b beyond the table, named in that order.
    {"several failures", calculated({{b, "250"}, {h, "400"}, {L, "14"}, {N, "1500"}}), 1,
     "bars do not fit in one layer; axial ratio 1.05 > 0.65 (grade 1); L/b 56.0 > 50"},
};

class CheckText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CheckText, NamesTheFailuresWithTheirFigures) {
    const TextCase& c = GetParam();
    CheckOptions options;
    options.seismicGrade = c.grade;
    EXPECT_EQ(checkText(checkColumn(c.record, options)), c.check);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, CheckText, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& p) {
                             return testName(p.param.what);
                         });

// The total minimum ratio by the steel's strength, 0.001 more above C60 (fc 27.5 N/mm²).
struct MinimumSteelCase {
    double fc, fy;
    double ratio;
};

const MinimumSteelCase kMinimumSteelCases[] = {
    // fy below 360, below 435, and from 435 up
    {14.3, 300, 0.006},
    {14.3, 359.9, 0.006},
    {14.3, 360, 0.0055},
    {14.3, 435, 0.005},
    // C60 itself adds nothing; above it, 0.001 more
    {27.5, 300, 0.006},
    {27.6, 435, 0.005 + 0.001},
};

TEST(MinimumSteel, RatioFollowsTheSteelAndConcreteGrades) {
    for (const auto& [fc, fy, ratio] : kMinimumSteelCases)
        EXPECT_EQ(minimumSteelRatio(fc, fy), ratio) << "fc " << fc << ", fy " << fy;
}

TEST(BarChoice, SpacingLimitsAreInclusive) {
    // Centres over 330 mm: two Φ30 stand 300 clear, four Φ60 stand 50 clear; both allowed.
    const double d30[] = {30};
    const auto two = chooseBars(400, 35, 1000, d30);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->count, 2);
    EXPECT_EQ(two->clearSpacing, 300);
    const double d60[] = {60};
    const auto four = chooseBars(400, 35, 10000, d60);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->count, 4);
    EXPECT_EQ(four->clearSpacing, 50);
    // Five Φ60 would stand 22.5 clear, and two Φ29 301: nothing else fits.
    EXPECT_FALSE(chooseBars(400, 35, 12000, d60));
    const double d29[] = {29};
    EXPECT_EQ(chooseBars(400, 35, 1000, d29)->count, 3);
}

TEST(BarChoice, WideFaceTakesMoreBarsThanTheAreaNeeds) {
    // 930 mm of centres: two or three Φ25 would stand more than 300 apart, although two give 982.
    const double d25[] = {25};
    const auto bars = chooseBars(1000, 35, 900, d25);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count, 4);
    EXPECT_EQ(bars->clearSpacing, 285);
}

TEST(BarChoice, EqualAreasGoToFewerBars) {
    // 4Φ18 and 9Φ12 both give 1017.9 mm².
    const double both[] = {12, 18};
    const auto bars = chooseBars(600, 35, 950, both);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count, 4);
    EXPECT_EQ(bars->diameter, 18);
    const double reversed[] = {18, 12};
    EXPECT_EQ(chooseBars(600, 35, 950, reversed)->count, 4);
}

TEST(BarChoice, AnotherListOfDiameters) {
    CheckOptions options;
    options.barDiameters = {25};
    const CheckFigures f = figures(checkColumn(calculated({}), options));
    EXPECT_EQ(f.barCount, 4.0f);
    EXPECT_EQ(f.barDiameter, 25.0f);
}

TEST(BarChoice, NoRoomBetweenTheCovers) {
    EXPECT_FALSE(chooseBars(70, 35, 100, kStandardBarDiameters));
    EXPECT_FALSE(chooseBars(60, 35, 100, kStandardBarDiameters));
}

// φ by l0/b: 1 up to the table's start at 8, interpolated in it, none beyond 50.
struct StabilityCase {
    double slenderness;
    std::optional<double> phi;
};

const StabilityCase kStabilityCases[] = {
    {-3, 1.0},  {8, 1.0},   {9, 0.99},  {10.5, 0.9725},
    {29, 0.54}, {49, 0.20}, {50, 0.19}, {50.001, std::nullopt},
};

TEST(StabilityFactor, TableAndItsInterpolation) {
    for (const auto& [slenderness, phi] : kStabilityCases) {
        const std::optional<double> got = stabilityFactor(slenderness);
        EXPECT_EQ(got.has_value(), phi.has_value()) << "L/b " << slenderness;
        if (!got || !phi) continue;
        // Below the table φ is 1 itself; inside it the interpolation rounds.
        if (slenderness <= 8) {
            EXPECT_EQ(*got, *phi) << "L/b " << slenderness;
        } else {
            EXPECT_DOUBLE_EQ(*got, *phi) << "L/b " << slenderness;
        }
    }
}

TEST(AxialRatio, GradeLimits) {
    const std::pair<int, double> limits[] = {{1, 0.65}, {2, 0.75}, {3, 0.85}, {4, 0.90}};
    for (const auto& [grade, limit] : limits)
        EXPECT_EQ(axialRatioLimit(grade), limit) << "grade " << grade;
}

TEST(FailureText, FiguresNeverRoundOntoTheirLimit) {
    ColumnChecks c{};
    c.rho = 0.05004;
    EXPECT_EQ(failureText(c, Failure::SteelRatio), "rho 5.004% > 5%");
    c.mu_N = 0.8500001;
    c.muLimit = 0.85;
    c.seismicGrade = 3;
    EXPECT_EQ(failureText(c, Failure::AxialRatio), "axial ratio 0.8500001 > 0.85 (grade 3)");
    c.N = 3000000;
    c.Nu = 2999700;
    EXPECT_EQ(failureText(c, Failure::OutOfPlane), "N 3000.0 kN > Nu 2999.7 kN (out of plane)");
    c.capacity = Capacity{0, 0, 0, 0.9996};
    EXPECT_EQ(failureText(c, Failure::InPlane), "capacity ratio 0.9996 < 1");
}

// With the record's own As on both faces, the capacity along e is the record's N again in the
// large-eccentricity case, to within the single rounding of ζ and As: the section's axial force
// there is fc·b·x, and As came from the same moment balance at x = ζ·h0.
TEST(InPlaneCapacity, OwnAreaGivesBackTheDesignForceInTheLargeCase) {
    const char* const sections[][2] = {{"300", "500"}, {"400", "600"}, {"500", "800"}};
    int large = 0;
    for (const auto& [width, depth] : sections)
        for (int n = 200; n <= 3000; n += 200)
            for (int m = 50; m <= 600; m += 110)
                for (const char* length : {"3", "9", "15"}) {
                    const std::string nText = std::to_string(n), mText = std::to_string(m);
                    ColumnDesign record;
                    const CalcOutcome outcome = calculate(
                        record, testing::with(
                                    {{N, nText}, {M, mText}, {L, length}, {b, width}, {h, depth}}));
                    if (outcome.fault || outcome.designCase == DesignCase::Small || record.As <= 0)
                        continue;
                    ++large;
                    const auto capacity = capacityAlong(record, record.As);
                    ASSERT_TRUE(capacity) << n << " kN, " << m << " kN·m";
                    EXPECT_NEAR(capacity->ratio, 1, 1e-5) << n << " kN, " << m << " kN·m";
                    EXPECT_NEAR(capacity->xi, record.zeta, 1e-5) << n << " kN, " << m << " kN·m";
                }
    EXPECT_GT(large, 100);
}

// The small-eccentricity ζ comes from a closed form that takes ξ·(1 − ξ/2) as 0.45; the moment
// balance with the true steel law lands near, not on, the design force.
TEST(InPlaneCapacity, OwnAreaComesCloseInTheSmallCase) {
    const ColumnDesign record = calculated({});
    const auto capacity = capacityAlong(record, record.As);
    ASSERT_TRUE(capacity);
    EXPECT_NEAR(capacity->xi, 0.77740894, 1e-8);
    EXPECT_NEAR(capacity->ratio, 1.0053444, 1e-7);
}

TEST(InPlaneCapacity, ResistanceCurveMeetsItsEnds) {
    const ColumnDesign record = calculated({});
    const Section s = sectionOf(record, 1847.2565);
    // Near x = 0 the faces' steel alone: no force, the bending of both faces.
    const Resistance bending = resistanceAt(s, 0);
    EXPECT_EQ(bending.N, 0);
    EXPECT_DOUBLE_EQ(bending.M, 2 * 300 * 1847.2565 * 265);
    // At x = h the whole section is compressed and the far steel yields in compression
    // (h/h0 = 1.062 beyond 1.6 − ζb = 1.05): squash load, no moment.
    const Resistance squash = resistanceAt(s, 600);
    EXPECT_DOUBLE_EQ(squash.N, double{14.3f} * 400 * 600 + 2 * 300 * 1847.2565);
    EXPECT_NEAR(squash.M, 0, 1e-6);
    // At the balanced depth both faces yield, tension and compression equal.
    const Resistance balanced = resistanceAt(s, s.zeta_b * s.h0);
    EXPECT_DOUBLE_EQ(balanced.N, s.fc * s.b * s.zeta_b * s.h0);
}

}  // namespace
}  // namespace korvane::checks
