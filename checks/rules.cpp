#include "rules.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace korvane::checks {
namespace {

// The tables in whole hundredths of a per cent (ratios) or of a unit (axial ratios), so that a sum
// of an entry and its additions is as exact as the decimals the code prints.
constexpr double kPerCentHundredths = 10000;
constexpr double kHundredths = 100;

// Table 8.5.1, total, by the steel's strength class (below 400, 400, 500 MPa).
constexpr std::array<int, 3> kMinimumByClass{60, 55, 50};
// Tables 8.5.1 and 11.4.12-1: what C60 and above adds.
constexpr int kHighStrengthAddition = 10;

// Table 11.4.12-1 by seismic grade 1 to 4: middle and side columns of frame structures, of frames
// in other structures, and corner and frame-supporting columns of either.
constexpr std::array<int, 4> kSeismicFrame{100, 80, 70, 60};
constexpr std::array<int, 4> kSeismicOther{90, 70, 60, 50};
constexpr std::array<int, 4> kSeismicCorner{110, 90, 80, 70};
// Its note: the additions for steel below 400 MPa, of 400 MPa and of 500 MPa.
constexpr std::array<int, 3> kSeismicSteelAddition{10, 5, 0};

// Table 11.4.16 by seismic grade 1 to 4: frame structures; frame–shear wall, frame–core tube and
// tube-in-tube structures.
constexpr std::array<int, 4> kAxialFrame{65, 75, 85, 90};
constexpr std::array<int, 4> kAxialOther{75, 85, 90, 95};
// Its note: the reductions for C65 to C70 and for C75 to C80.
constexpr double kFirstReducedGrade = 65, kSecondReducedGrade = 75;
constexpr int kFirstReduction = 5, kSecondReduction = 10;

// Table 6.2.15: φ at l0/b = 8, 10, ..., 50.
constexpr std::array<double, 22> kStabilityTable{1.00, 0.98, 0.95, 0.92, 0.87, 0.81, 0.75, 0.70,
                                                 0.65, 0.60, 0.56, 0.52, 0.48, 0.44, 0.40, 0.36,
                                                 0.32, 0.29, 0.26, 0.23, 0.21, 0.19};
constexpr double kTableStart = 8;
constexpr double kTableStep = 2;

std::size_t classIndex(SteelClass steel) {
    return static_cast<std::size_t>(steel);
}

std::size_t gradeIndex(int grade) {
    return static_cast<std::size_t>(grade - kFirstSeismicGrade);
}

int highStrengthAddition(std::optional<double> concrete) {
    return highStrength(concrete) ? kHighStrengthAddition : 0;
}

int reductionHundredths(std::optional<double> concrete) {
    if (!concrete) return 0;
    if (*concrete >= kSecondReducedGrade) return kSecondReduction;
    if (*concrete >= kFirstReducedGrade) return kFirstReduction;
    return 0;
}

}  // namespace

// "C60以上": by the way the code's own wording counts, "以上" takes the named grade in, so C60
// itself adds the 0.10 % (8.5.1, and the note of table 11.4.12-1, which words it the same).
bool highStrength(std::optional<double> concrete) {
    return concrete && *concrete >= kHighStrengthGrade;
}

double minimumSteelRatio(SteelClass steel, std::optional<double> concrete) {
    return (kMinimumByClass.at(classIndex(steel)) + highStrengthAddition(concrete)) /
           kPerCentHundredths;
}

double seismicMinimumSteelRatio(int grade, Position position, Structure structure,
                                SteelClass steel, std::optional<double> concrete) {
    const std::array<int, 4>& row = position == Position::Corner ? kSeismicCorner
                                    : structure == Structure::Frame ? kSeismicFrame
                                                                    : kSeismicOther;
    return (row.at(gradeIndex(grade)) + kSeismicSteelAddition.at(classIndex(steel)) +
            highStrengthAddition(concrete)) /
           kPerCentHundredths;
}

double axialRatioLimit(int grade, Structure structure, std::optional<double> concrete) {
    const std::array<int, 4>& row = structure == Structure::Frame ? kAxialFrame : kAxialOther;
    return (row.at(gradeIndex(grade)) - reductionHundredths(concrete)) / kHundredths;
}

double axialRatioReduction(std::optional<double> concrete) {
    return reductionHundredths(concrete) / kHundredths;
}

std::optional<double> stabilityFactor(double slenderness) {
    if (slenderness <= kTableStart) return 1.0;
    if (!(slenderness <= kMaxSlenderness)) return std::nullopt;  // beyond the table, or NaN
    const double steps = (slenderness - kTableStart) / kTableStep;
    const auto i = std::min(static_cast<std::size_t>(steps), kStabilityTable.size() - 2);
    const double t = steps - static_cast<double>(i);
    return kStabilityTable[i] + (kStabilityTable[i + 1] - kStabilityTable[i]) * t;
}

}  // namespace korvane::checks
