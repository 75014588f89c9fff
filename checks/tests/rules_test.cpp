// The tables of the clauses, a case a row: the minimum steel of 8.5.1 and of table 11.4.12-1, the
// axial ratio limits of table 11.4.16, the stability factor of table 6.2.15, and the grades the
// window's record is read as.
#include "rules.h"

#include <gtest/gtest.h>

#include <optional>

#include "checked.h"
#include "column_checks.h"
#include "column_of.h"

namespace korvane::checks {
namespace {

using namespace testing;
using enum SteelClass;

constexpr std::optional<double> kNoGrade;

struct MinimumCase {
    SteelClass steel;
    std::optional<double> concrete;
    double ratio;
};

// 0.60 / 0.55 / 0.50 % by the steel, 0.10 % more from C60 on ("C60以上" takes C60 in).
const MinimumCase kMinimumCases[] = {
    {Below400, 30, 0.006}, {Class400, 30, 0.0055}, {Class500, 30, 0.005},
    {Below400, 55, 0.006}, {Below400, 60, 0.007},  {Class400, 60, 0.0065},
    {Class500, 80, 0.006}, {Class400, kNoGrade, 0.0055},
};

TEST(MinimumSteel, Table851) {
    for (const auto& [steel, concrete, ratio] : kMinimumCases)
        EXPECT_EQ(minimumSteelRatio(steel, concrete), ratio)
            << "class " << static_cast<int>(steel) << ", C" << concrete.value_or(0);
}

struct SeismicCase {
    int grade;
    Position position;
    Structure structure;
    SteelClass steel;
    std::optional<double> concrete;
    double ratio;
};

// Table 11.4.12-1 with its notes: the row by position and structure, 0.10 % more for steel below
// 400 MPa, 0.05 % for 400 MPa, and 0.10 % from C60 on.
const SeismicCase kSeismicCases[] = {
    {1, Position::MiddleOrSide, Structure::Frame, Class400, 30, 0.0105},
    {2, Position::MiddleOrSide, Structure::Frame, Below400, 30, 0.009},
    {3, Position::MiddleOrSide, Structure::Frame, Class500, 30, 0.007},
    {4, Position::MiddleOrSide, Structure::Frame, Class400, 80, 0.0075},
    {1, Position::MiddleOrSide, Structure::Other, Class500, 30, 0.009},
    {2, Position::MiddleOrSide, Structure::Other, Below400, 30, 0.008},
    {4, Position::MiddleOrSide, Structure::Other, Class400, 55, 0.0055},
    {1, Position::Corner, Structure::Frame, Below400, 30, 0.012},
    {3, Position::Corner, Structure::Other, Class500, 60, 0.009},
    {4, Position::Corner, Structure::Frame, Class400, kNoGrade, 0.0075},
};

TEST(MinimumSteel, Table11412) {
    for (const auto& [grade, position, structure, steel, concrete, ratio] : kSeismicCases)
        EXPECT_DOUBLE_EQ(seismicMinimumSteelRatio(grade, position, structure, steel, concrete),
                         ratio)
            << "grade " << grade << ", position " << static_cast<int>(position)
            << ", structure " << static_cast<int>(structure) << ", class "
            << static_cast<int>(steel) << ", C" << concrete.value_or(0);
}

// With a grade the larger of the two minimums governs, each face at least 0.2 %: the light
// default column (N = 100 kN, As < 0, HRB335) in grade 1 needs 1.1 % of 240000 mm², 1320 a face;
// as a corner column of grade 3 with fy 435 and C60 (fc 27.5), 0.8 + 0.1 = 0.9 %, 1080 a face.
TEST(MinimumSteel, TheSeismicMinimumGovernsTheBars) {
    const ColumnDesign light = calculated({{N, "100"}, {M, "10"}});
    ColumnChecks c = checkColumn(light, CheckOptions{}, {1, Position::MiddleOrSide});
    EXPECT_TRUE(c.seismicMinimum);
    EXPECT_DOUBLE_EQ(c.As_min, 1320);
    EXPECT_EQ(c.governs, Governs::Minimum);
    const ColumnDesign corner =
        calculated({{N, "100"}, {M, "10"}, {fc, "27.5"}, {fy, "435"}, {zeta_b, "0.482"}});
    c = checkColumn(corner, CheckOptions{}, {3, Position::Corner});
    EXPECT_DOUBLE_EQ(c.As_min, 1080);
    EXPECT_EQ(checkColumn(corner, CheckOptions{}).As_min, 0.006 * 240000 / 2);
}

struct AxialCase {
    int grade;
    Structure structure;
    std::optional<double> concrete;
    double limit;
};

// Table 11.4.16: frame structures 0.65 / 0.75 / 0.85 / 0.90, frames of other structures 0.75 /
// 0.85 / 0.90 / 0.95; 0.05 lower for C65 to C70, 0.10 lower for C75 to C80.
const AxialCase kAxialCases[] = {
    {1, Structure::Frame, 30, 0.65},       {2, Structure::Frame, 60, 0.75},
    {3, Structure::Frame, 30, 0.85},       {4, Structure::Frame, kNoGrade, 0.90},
    {1, Structure::Frame, 65, 0.60},       {1, Structure::Frame, 70, 0.60},
    {1, Structure::Frame, 75, 0.55},       {4, Structure::Frame, 80, 0.80},
    {1, Structure::Other, 30, 0.75},       {2, Structure::Other, 30, 0.85},
    {3, Structure::Other, 65, 0.85},       {4, Structure::Other, 80, 0.85},
};

TEST(AxialRatio, Table11416) {
    for (const auto& [grade, structure, concrete, limit] : kAxialCases)
        EXPECT_EQ(axialRatioLimit(grade, structure, concrete), limit)
            << "grade " << grade << ", structure " << static_cast<int>(structure) << ", C"
            << concrete.value_or(0);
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

// The window's record names no grades: the concrete is the highest grade whose fc its fc reaches,
// the steel's class goes by fy, and 500 MPa steel (fy 435) takes f′y = 400 out of plane.
TEST(WindowRecord, GradesReadFromTheStrengths) {
    const struct {
        float fc;
        std::optional<double> grade;
    } concrete[] = {{7.1f, kNoGrade}, {7.2f, 15},  {14.3f, 30}, {27.4f, 55},
                    {27.5f, 60},     {31.8f, 70}, {33.0f, 70}, {40.0f, 80}};
    for (const auto& [strength, grade] : concrete)
        EXPECT_EQ(concreteGradeOf(strength), grade) << "fc " << strength;
    const struct {
        double fy;
        SteelClass steel;
    } steel[] = {{270, Below400}, {300, Below400}, {359.9, Below400},
                 {360, Class400}, {434, Class400}, {435, Class500}};
    for (const auto& [strength, steelClass] : steel)
        EXPECT_EQ(steelClassOf(strength), steelClass) << "fy " << strength;
    EXPECT_EQ(columnOf(calculated({{fy, "435"}, {zeta_b, "0.482"}})).fy_axial, 400);
    EXPECT_EQ(columnOf(calculated({{fy, "360"}, {zeta_b, "0.518"}})).fy_axial, 360);
}

}  // namespace
}  // namespace korvane::checks
