#include "column_checks.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "check_text.h"
#include "checked.h"
#include "column_of.h"

namespace korvane::checks {
namespace {

using namespace testing;

std::string sideBarsText(const ColumnChecks& c) {
    if (!c.sideBars) return "";
    char out[kSideBarsTextMax];
    return std::string(out, writeSideBarsText(out, *c.sideBars));
}

// Every figure as the batch output prints it; "" for an empty column.
struct Expected {
    std::string As_min, As_req, governs, barCount, barDiameter, As_provided, sideBars, rho, mu_N,
        phi, Nu, capacityRatio, check;
};

struct Case {
    const char* what;
    ColumnDesign record;
    Expected expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Worked by hand from each record's N, As, e, b, h, L, fc and fy (A = b·h):
// - defaults, As = 1845.438: As_min = max(0.002·240000, 0.006·240000/2) = 720, so As governs.
//   Centres over 400 − 70 = 330 mm: two bars would stand 330 apart, more than 300, so a layer has
//   three or more. Least area ≥ As: 3Φ28 (1847.3, clear 137), before 4Φ25 (1963.5) and 5Φ22
//   (1900.7); 3·π·28²/4 = 1847.2565. ρ = 2·1847.2565/240000; μN = 3e6/(14.3·240000); L/b = 10.5,
//   φ = 0.98 − 0.25·0.03 = 0.9725; Nu = 0.9·0.9725·(14.3·240000 + 300·2·1847.2565) = 3973944.8.
//   In the plane, with As = As′ = 1847.2565, e = 385, ξ ≥ ζb: σs = −1200·(ξ − 0.8), and the moment
//   balance (fc·b·h0·ξ + fy·As − σs·As)·e = fc·b·h0²·ξ·(1 − ξ/2) + fy·As·(h0 − αs) is a quadratic
//   in ξ with root 0.77746693, Nu = 3016845.4, ratio 1.0056151. h = 600: the side faces carry
//   ⌈530/300⌉ − 1 = 1 bar each, Φ12, the smallest diameter.
// - a light column, N = 100 kN, M = 10 kN·m: As = −107.7 < 720, the minimum governs: 3Φ18
//   (763.4; 5Φ14 769.7, 4Φ16 804.2); Nu = 0.87525·(3432000 + 600·763.407) = 3404761.2. e′s =
//   e − (h0 − αs) = 385 − 530 < 0: the force lies between the faces' steel and x ≥ 2αs.
// - a wide one, 700 × 400, N = 800 kN, M = 120 kN·m: As_min = 0.003·280000 = 840; centres over
//   630 mm, so at least 4 bars (210 apart); least area: 8Φ12 (904.8, clear 78) before 6Φ14
//   (923.6) and 4Φ18 (1017.9); L/b = 6, φ = 1; h = 400, no side bars.
// - an over-reinforced one, 600 × 250, N = 2000 kN, M = 200 kN·m: As = 6110.8; 5Φ40 (6283.2, clear
//   92.5) is the only layer enough; ρ = 8.4% > 5%, so Nu = 0.9·(fc·(150000 − 12566.4) +
//   300·12566.4) = 5161691; no heavier layer fits, so 5Φ40 stays with its failure.
// - defaults at L = 21 m, N = 500 kN: L/b = 52.5 lies beyond the table: no φ, no Nu.
// - N = 8000 kN: As = 10514.9, more than any layer gives (5Φ40 6283.2); 2·10514.918/240000 =
//   8.76% > 5%, said of As_req; out of plane As_req carries 0.87525·(14.3·(240000 − 21029.8) +
//   300·21029.8) = 8262571 ≥ N.
// - N = 2500 kN, M = 50 kN·m, L = 12 m: As < As_min = 720; L/b = 30, φ = 0.52, so out of plane
//   each face needs (2.5e6/0.468 − 3432000)/600 = 3183.1 mm²: 4Φ32 (3217.0, ρ 2.68% < 3%), Nu =
//   0.468·(3432000 + 600·3216.991) = 2509507 ≥ N.
// - N = 1000 kN, M = 120 kN·m, L = 3 m, 300 × 400: As = 622.8 from the small-case closed form;
//   2Φ20 (628.3) carries 0.997·N in the plane, so the next heavier layer, 2Φ22 (760.3; 3Φ18 763.4,
//   4Φ16 804.2, and 4Φ14 615.8 too light), with ratio 1.0538816.
// - C5-A of the sample, 600 × 600, fc 23.1, fy 435 (500 MPa steel): f′y = 400 out of plane, so
//   Nu = 0.9·(23.1·360000 + 400·2·904.7787) = 8135840.6 (8192842 with 435).
const Case kCases[] = {
    {"defaults",
     calculated({}),
     {"720", "1845.438", "As", "3", "28", "1847.2565", "1Φ12 each side", "0.015393804",
      "0.87412584", "0.9725", "3973944.8", "1.0056151", "ok"}},
    {"light column: the minimum governs",
     calculated({{N, "100"}, {M, "10"}}),
     {"720", "720", "minimum", "3", "18", "763.40704", "1Φ12 each side", "0.0063617253",
      "0.02913753", "0.9725", "3404761.2", "25.091349", "ok"}},
    {"wide column: more bars than the area needs",
     calculated({{N, "800"}, {M, "120"}, {b, "700"}, {h, "400"}}),
     {"840", "840", "minimum", "8", "12", "904.7787", "", "0.006462705", "0.1998002", "1",
      "4092180.5", "1.6896977", "ok"}},
    {"over-reinforced column",
     calculated({{N, "2000"}, {M, "200"}, {b, "600"}, {h, "250"}}),
     {"450", "6110.8125", "As", "5", "40", "6283.1855", "", "0.0837758", "0.93240094", "1",
      "5161691", "1.0186228", "rho 8.4% > 5%"}},
    {"L/b beyond the table",
     calculated({{N, "500"}, {L, "21"}}),
     {"720", "2387.4412", "As", "3", "32", "2412.7432", "1Φ12 each side", "0.020106193",
      "0.14568764", "", "", "1.0100156", "L/b 52.5 > 50"}},
    {"no layer carries the area, and As_req is above 5 per cent",
     calculated({{N, "8000"}}),
     {"720", "10514.918", "As", "", "", "", "1Φ12 each side", "", "2.3310022", "0.9725", "", "",
      "bars do not fit in one layer; As_req gives rho 8.8% > 5%"}},
    {"out of plane asks for more steel",
     calculated({{N, "2500"}, {M, "50"}, {L, "12"}}),
     {"720", "720", "out-of-plane", "4", "32", "3216.991", "1Φ12 each side", "0.026808258",
      "0.7284382", "0.52", "2509507", "1.5357591", "ok"}},
    {"in plane asks for more steel",
     calculated({{N, "1000"}, {M, "120"}, {L, "3"}, {b, "300"}, {h, "400"}}),
     {"360", "622.81384", "in-plane", "2", "22", "760.26544", "", "0.012671091", "0.58275056",
      "0.98", "1915844.5", "1.0538816", "ok"}},
    {"500 MPa steel out of plane",
     calculated({{N, "6200"},
                 {M, "380"},
                 {L, "4.8"},
                 {b, "600"},
                 {h, "600"},
                 {fc, "23.1"},
                 {fy, "435"},
                 {a_s, "45"},
                 {zeta_b, "0.482"}}),
     {"900", "900", "minimum", "8", "12", "904.7787", "1Φ12 each side", "0.005026548",
      "0.74555075", "1", "8135841", "1.023309", "ok"}},
};

class Checks : public ::testing::TestWithParam<Case> {};

TEST_P(Checks, GiveTheHandWorkedFigures) {
    const Case& c = GetParam();
    const ColumnChecks checks = checkColumn(c.record, CheckOptions{});
    const CheckFigures f = figures(checks);
    const Expected& x = c.expected;
    EXPECT_EQ(text(f.As_min), x.As_min);
    EXPECT_EQ(text(f.As_req), x.As_req);
    EXPECT_EQ(governsName(checks), x.governs);
    EXPECT_EQ(text(f.barCount), x.barCount);
    EXPECT_EQ(text(f.barDiameter), x.barDiameter);
    EXPECT_EQ(text(f.As_provided), x.As_provided);
    EXPECT_EQ(sideBarsText(checks), x.sideBars);
    EXPECT_EQ(text(f.rho), x.rho);
    EXPECT_EQ(text(f.mu_N), x.mu_N);
    EXPECT_EQ(text(f.phi), x.phi);
    EXPECT_EQ(text(f.Nu), x.Nu);
    EXPECT_EQ(text(f.capacityRatio), x.capacityRatio);
    EXPECT_EQ(checkText(checks), x.check);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Checks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return testName(p.param.what);
                         });

// A check text with the row's labels and the run's structure.
struct TextCase {
    const char* what;
    ColumnDesign record;
    RowLabels labels;
    Structure structure;
    const char* check;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

const ColumnDesign kC65 =
    calculated({{N, "4419.36"}, {fc, "29.7"}, {fy, "360"}, {a_s, "40"}, {zeta_b, "0.518"}});

const TextCase kTextCases[] = {
    {"grade 1", calculated({}), {1}, Structure::Frame, "axial ratio 0.87 > 0.65 (grade 1)"},
    {"grade 2", calculated({}), {2}, Structure::Frame, "axial ratio 0.87 > 0.75 (grade 2)"},
    {"grade 3", calculated({}), {3}, Structure::Frame, "axial ratio 0.87 > 0.85 (grade 3)"},
    {"grade 4", calculated({}), {4}, Structure::Frame, "ok"},
    {"grade 1 in another structure",
     calculated({}),
     {1},
     Structure::Other,
     "axial ratio 0.87 > 0.75 (grade 1 other structure)"},
    {"grade 3 in another structure", calculated({}), {3}, Structure::Other, "ok"},
    // μN = 4419360/(29.7·240000) = 0.62: within 0.65 of grade 1, beyond the 0.60 of C65.
    {"C65 lowers the limit", kC65, {1}, Structure::Frame, "axial ratio 0.62 > 0.60 (grade 1 C65)"},
    {"C65 in another structure", kC65, {1}, Structure::Other, "ok"},
    // 250 mm wide and 14 m long in grade 1: no layer fits As = 7636.3 (15.3 % of the section),
    // the axial ratio is above its limit and L/b beyond the table, named in that order.
    {"every failure",
     calculated({{b, "250"}, {h, "400"}, {L, "14"}, {N, "1500"}}),
     {1},
     Structure::Frame,
     "bars do not fit in one layer; As_req gives rho 15.3% > 5%; axial ratio 1.05 > 0.65 (grade "
     "1); L/b 56.0 > 50"},
};

class CheckText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CheckText, NamesTheFailuresWithTheirFigures) {
    const TextCase& c = GetParam();
    CheckOptions options;
    options.structure = c.structure;
    EXPECT_EQ(checkText(checkColumn(c.record, options, c.labels)), c.check);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, CheckText, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& p) {
                             return testName(p.param.what);
                         });

TEST(FailureText, FiguresNeverRoundOntoTheirLimit) {
    ColumnChecks c{};
    c.rho = 0.05004;
    EXPECT_EQ(failureText(c, Failure::SteelRatio), "rho 5.004% > 5%");
    c.mu_N = 0.8500001;
    c.muLimit = 0.85;
    c.labels.seismicGrade = 3;
    EXPECT_EQ(failureText(c, Failure::AxialRatio), "axial ratio 0.8500001 > 0.85 (grade 3)");
    c.column.N = 3000000;
    c.Nu = 2999700;
    EXPECT_EQ(failureText(c, Failure::OutOfPlane), "N 3000.0 kN > Nu 2999.7 kN (out of plane)");
    c.capacity = Capacity{0, 0, 0, 0.9996, false};
    EXPECT_EQ(failureText(c, Failure::InPlane), "capacity ratio 0.9996 < 1");
    c.capacity = Capacity{50, 0.1, 0, 0.98978, true};
    EXPECT_EQ(failureText(c, Failure::InPlane), "capacity ratio 0.99 < 1 (x < 2a_s)");
}

// The figures of the texts are those std::to_chars writes to as many places, halves of the binary
// value included (0.125 to two places is 0.12, 0.375 is 0.38), signs, and values too large for
// whole units to count in a word.
TEST(FailureText, FixedFiguresAreThoseOfToChars) {
    std::mt19937_64 random(2010);
    std::vector<double> values = {0, -0.0, 0.125, 0.375, 2.5, 3.5, 0.05, 1e-13, 5.0000000001,
                                  -0.001, 1e15, 1.7976931348623157e308, 3000.04999999};
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<>(-6, 16)(random));
        values.push_back(std::uniform_real_distribution<>(-1, 1)(random) * magnitude);
        // Halves at some number of places, as a percentage or a ratio may come.
        values.push_back(std::round(values.back() * 1000) / 1000 + 0.0005);
    }
    for (const double value : values)
        for (int decimals = 0; decimals <= 12; ++decimals) {
            char expected[400];
            const auto to = std::to_chars(expected, expected + sizeof expected, value,
                                          std::chars_format::fixed, decimals);
            char written[400];
            char* end = writeFixed(written, value, decimals);
            ASSERT_EQ(std::string(+written, end), std::string(+expected, to.ptr))
                << value << " to " << decimals;
        }
}

// A record that cannot be checked gets its reason alone: no figure, no governs, never ok.
struct UnfitCase {
    const char* what;
    ColumnDesign record;
    const char* check;
};

void PrintTo(const UnfitCase& c, std::ostream* os) {
    *os << c.what;
}

const UnfitCase kUnfitCases[] = {
    {"a section beyond single precision", calculated({{b, "3e38"}}),
     "not checkable: As_min is beyond the range of single precision"},
    {"steel with no strength", calculated({{fy, "-300"}}), "not checkable: fy -300 is not above 0"},
    {"no concrete", calculated({{fc, "-14.3"}}), "not checkable: fc -14.3 is not above 0"},
    {"a negative width", calculated({{b, "-400"}}), "not checkable: b -400 is not above 0"},
    {"tension", calculated({{N, "-300"}}), "not checkable: N -300000 is not above 0"},
    {"cover below 0", calculated({{a_s, "-35"}}),
     "not checkable: a_s -35 is outside 0 to h/2 (300)"},
    {"cover beyond the middle", calculated({{a_s, "350"}}),
     "not checkable: a_s 350 is outside 0 to h/2 (300)"},
    {"a negative length", calculated({{L, "-4.2"}}), "not checkable: L -4200 is below 0"},
    {"the balanced depth past the stress block", calculated({{zeta_b, "0.9"}}),
     "not checkable: xi_b 0.9 is outside 0 to beta1 (0.8)"},
};

class UnfitRecord : public ::testing::TestWithParam<UnfitCase> {};

TEST_P(UnfitRecord, SaysWhyAndShowsNoFigure) {
    const UnfitCase& c = GetParam();
    const ColumnChecks checks = checkColumn(c.record, CheckOptions{});
    EXPECT_FALSE(checks.ok());
    EXPECT_EQ(checkText(checks), c.check);
    EXPECT_EQ(governsName(checks), "");
    const CheckFigures f = figures(checks);
    for (const std::optional<float>* figure :
         {&f.As_min, &f.As_req, &f.barCount, &f.As_provided, &f.sideBarCount, &f.rho, &f.mu_N,
          &f.phi, &f.Nu, &f.capacityRatio})
        EXPECT_FALSE(*figure);
}

INSTANTIATE_TEST_SUITE_P(Records, UnfitRecord, ::testing::ValuesIn(kUnfitCases),
                         [](const ::testing::TestParamInfo<UnfitCase>& p) {
                             return testName(p.param.what);
                         });

TEST(UnfitRecord, AFigureThatIsNotFinite) {
    Column column = columnOf(calculated({}));
    column.e = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(checkText(checkColumn(column, CheckOptions{})),
              "not checkable: e is not a finite number");
    column = columnOf(calculated({}));
    column.fy = std::numeric_limits<double>::infinity();
    EXPECT_EQ(checkText(checkColumn(column, CheckOptions{})),
              "not checkable: fy is not a finite number");
}

// N = 1e-15 kN puts the force 3e20 mm off: the compression zone is far shallower than 2αs, and by
// 6.2.14 Nu·e′s = fy·As·(h0 − αs) gives a ratio with a meaning, As over the area that N needs.
TEST(UnfitRecord, ATinyForceIsCheckedAsAnyOther) {
    const ColumnDesign record = calculated({{N, "1e-15"}});
    const ColumnChecks checks = checkColumn(record, CheckOptions{});
    ASSERT_TRUE(checks.bars && checks.capacity);
    EXPECT_TRUE(checks.capacity->aboutCompressionSteel);
    const double e_s = double{record.e} - (double{record.h0} - record.a_s);
    EXPECT_NEAR(checks.capacity->ratio,
                300 * checks.bars->area * (record.h0 - record.a_s) / (e_s * record.N), 1e-9);
    EXPECT_GT(checks.capacity->ratio, 1);
    EXPECT_EQ(checkText(checks), "ok");
}

// The chosen layer passes every check of the bars, and every lighter allowed layer of at least
// As_req fails one: the choice is the smallest layer that passes, over a spread of columns.
TEST(BarChoice, IsTheLightestLayerThatPassesEveryCheck) {
    const CheckOptions options;
    int heavier = 0, checked = 0;
    for (const char* width : {"300", "400", "550"})
        for (const char* depth : {"400", "600"})
            for (int n = 200; n <= 4000; n += 350)
                for (const char* moment : {"20", "150", "400"})
                    for (const char* length : {"3", "9"}) {
                        const std::string force = std::to_string(n);
                        ColumnDesign record;
                        if (calculate(record, korvane::testing::with({{N, force},
                                                                      {M, moment},
                                                                      {L, length},
                                                                      {b, width},
                                                                      {h, depth}}))
                                .fault)
                            continue;
                        const ColumnChecks c = checkColumn(record, options);
                        if (!c.bars || c.fails(Failure::SteelRatio)) continue;
                        ++checked;
                        const bool barsPass = !c.fails(Failure::OutOfPlane) &&
                                              !c.fails(Failure::InPlane) &&
                                              !c.fails(Failure::NoBalance);
                        if (c.governs == Governs::OutOfPlane || c.governs == Governs::InPlane) {
                            ++heavier;
                            EXPECT_TRUE(barsPass) << force << " kN " << moment << " kN·m";
                        }
                        if (!barsPass) continue;
                        const double span = c.column.b - 2 * c.column.a_s;
                        for (const AllowedCounts& a : allowedCounts(span, options.barDiameters))
                            for (double count = a.fewest; count <= a.most; ++count) {
                                const double area = barArea(count, a.diameter);
                                if (area < c.As_req || area >= c.bars->area) continue;
                                const auto capacity = capacityAlong(c.column, area);
                                const bool lighterPasses =
                                    (!c.phi || c.column.N <= axialCapacity(c, area)) &&
                                    capacity && capacity->ratio >= 1;
                                EXPECT_FALSE(lighterPasses)
                                    << force << " kN " << moment << " kN·m: " << count << "Φ"
                                    << a.diameter << " would do";
                            }
                    }
    EXPECT_GT(checked, 300);
    EXPECT_GT(heavier, 10);
}

// Sample column C4-B: 5Φ16 over As = 1003.3 carries 0.999·N in the plane; 4Φ18 (1017.9) is the
// next layer and carries 1.0009·N.
TEST(BarChoice, SampleColumnC4BGetsBarsThatPass) {
    const ColumnDesign record = calculated({{N, "4200"},
                                            {M, "520"},
                                            {L, "3.3"},
                                            {b, "500"},
                                            {h, "600"},
                                            {fc, "21.1"},
                                            {fy, "435"},
                                            {a_s, "45"},
                                            {zeta_b, "0.482"}});
    const ColumnChecks c = checkColumn(record, CheckOptions{});
    ASSERT_TRUE(c.bars);
    EXPECT_EQ(c.bars->count, 4);
    EXPECT_EQ(c.bars->diameter, 18);
    EXPECT_EQ(c.governs, Governs::InPlane);
    EXPECT_EQ(checkText(c), "ok");
    EXPECT_LT(capacityAlong(c.column, barArea(5, 16))->ratio, 1);
}

}  // namespace
}  // namespace korvane::checks
