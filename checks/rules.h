// The figures of the clauses that the checks hold a column to, each with its clause: the minimum
// steel (8.5.1 and, with seismic detailing, 11.4.12), the detailing of the bars (9.3.1), the axial
// compression ratio (11.4.16) and the stability factor (6.2.15).
#pragma once

#include <optional>

#include "column.h"

namespace korvane::checks {

// 8.5.1: each face holds at least this share of the whole section, whatever the grades.
inline constexpr double kMinFaceSteelRatio = 0.002;
// 8.5.1, 11.4.12: concrete of this grade and above (C60, "C60以上") adds 0.10 % to the minimum.
inline constexpr double kHighStrengthGrade = 60;

// 9.3.1: main bars, their clear spacing, the centre spacing of the bars on the faces at right
// angles to the bending plane, and the total steel ratio.
inline constexpr double kMinMainBarDiameter = 12;
inline constexpr double kMinClearSpacing = 50;
inline constexpr double kMaxCentreSpacing = 300;
inline constexpr double kMaxSteelRatio = 0.05;
// 9.3.1: a column this deep or deeper carries longitudinal bars of at least kMinSideBarDiameter
// on its side faces, here at most kMaxSideBarSpacing apart (centre to centre, the main bars at
// the corners included).
inline constexpr double kSideBarsDepth = 600;
inline constexpr double kMinSideBarDiameter = 10;
inline constexpr double kMaxSideBarSpacing = 300;

// 6.2.15: the end of the stability table, the steel ratio above which the bars' own area is
// taken off the concrete, and the factor of 0.9·φ·(fc·A′ + f′y·A′s).
inline constexpr double kMaxSlenderness = 50;
inline constexpr double kDeductSteelRatio = 0.03;
inline constexpr double kAxialCapacityFactor = 0.9;

// The seismic grades, 1 to 4.
inline constexpr int kFirstSeismicGrade = 1;
inline constexpr int kLastSeismicGrade = 4;

// Whether concrete of grade `concrete` (fcu,k; none below the lowest grade) counts from C60 on.
bool highStrength(std::optional<double> concrete);

// The minimum total steel ratio of 8.5.1 (table 8.5.1): 0.60 % below 400 MPa, 0.55 % for 400 MPa
// and 0.50 % for 500 MPa steel, 0.10 % more from C60 on.
double minimumSteelRatio(SteelClass steel, std::optional<double> concrete);

// The minimum total steel ratio of a frame column with seismic detailing (table 11.4.12-1), for
// seismic grade 1 to 4: by position and structure, 0.10 % more for steel below 400 MPa and 0.05 %
// more for 400 MPa, and 0.10 % more from C60 on.
double seismicMinimumSteelRatio(int grade, Position position, Structure structure,
                                SteelClass steel, std::optional<double> concrete);

// The limit of the axial compression ratio of a frame column (table 11.4.16), for seismic grade 1
// to 4: by structure, 0.05 lower for C65 to C70 and 0.10 lower for C75 to C80.
double axialRatioLimit(int grade, Structure structure, std::optional<double> concrete);
// How much table 11.4.16 lowers its limits for the concrete: 0, 0.05 or 0.10.
double axialRatioReduction(std::optional<double> concrete);

// φ for l0/b (table 6.2.15, linear between its entries); none beyond 50.
std::optional<double> stabilityFactor(double slenderness);

}  // namespace korvane::checks
