// Detailing and capacity checks of a finished column design: minimum steel, the bar choice of each
// face, the steel ratio, the axial compression ratio, the out-of-plane axial capacity and the
// in-plane capacity of the chosen bars along the design eccentricity. They read the record of a
// completed calculation and nothing else; the calculation, its record and its report are never
// touched. All arithmetic is in double precision from the record's single values; the quantities
// that are shown are rounded to single precision once, by figures().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "column_design.h"

namespace korvane::checks {

// The bar diameters, mm, that a face is given when no other list is asked for.
inline constexpr std::array<double, 11> kStandardBarDiameters{12, 14, 16, 18, 20, 22,
                                                              25, 28, 32, 36, 40};

// The least steel of each face as a ratio of the whole section, whatever the grades.
inline constexpr double kMinFaceSteelRatio = 0.002;
// Clear spacing of the bars of one face, mm; total steel ratio; the end of the stability table.
inline constexpr double kMinClearSpacing = 50;
inline constexpr double kMaxClearSpacing = 300;
inline constexpr double kMaxSteelRatio = 0.05;
inline constexpr double kMaxSlenderness = 50;
// Above this total ratio the bars' own area is taken off the concrete of the axial capacity.
inline constexpr double kDeductSteelRatio = 0.03;
// The factor of the out-of-plane axial capacity 0.9·φ·(fc·A′ + fy·As,total).
inline constexpr double kAxialCapacityFactor = 0.9;

// What a row says of a seismic grade that is neither empty nor 1 to 4: it is not checked.
inline constexpr std::string_view kWrongGradeText = "seismic_grade must be 1 to 4 or empty";

struct CheckOptions {
    std::vector<double> barDiameters{kStandardBarDiameters.begin(), kStandardBarDiameters.end()};
    std::optional<int> seismicGrade;  // 1 to 4; none for no axial-ratio limit
};

enum class Governs { As, Minimum };

// One layer of `count` bars of `diameter` along the width b, centres from αs to b − αs.
struct BarChoice {
    double count;
    double diameter;
    double area;          // count·π·d·d/4, mm²
    double clearSpacing;  // centre spacing less one diameter, mm
};

// The section with the same area As on both faces, in working units.
struct Section {
    double b, h, h0, a_s, fc, fy, zeta_b, As;
};
Section sectionOf(const ColumnDesign& record, double As);

// The tension-side steel stress at relative depth ξ = x/h0: fy up to ζb, then falling linearly to
// zero at ξ = 0.8, kept within −fy to fy.
double steelStress(const Section& section, double xi);

// The relative depths ξ at which that law bends: ζb, where the stress leaves fy, and 1.6 − ζb,
// as far beyond its zero as ζb lies before it, where it reaches −fy.
std::array<double, 2> steelLawBends(const Section& section);

// The axial force and the moment about the section's centroid (N, N·mm) that the section carries
// with the compression zone x deep.
struct Resistance {
    double N;
    double M;
};
Resistance resistanceAt(const Section& section, double x);

// Where the resistance lies on the line of the design eccentricity: the depth x, 0 < x ≤ h, at
// which the section's axial force about the tension steel balances its moments.
struct Capacity {
    double x;
    double xi;     // x/h0
    double Nu;     // N
    double ratio;  // Nu/N of the record
};
// No value when no depth from 0 to h balances the moments.
std::optional<Capacity> capacityAlong(const ColumnDesign& record, double As);

// The failure text of a face that no layer of bars fits.
inline constexpr std::string_view kBarsDoNotFitText = "bars do not fit in one layer";

// The failures, in the order the check text names them.
enum class Failure : std::uint8_t {
    BarsDoNotFit,
    SteelRatio,
    AxialRatio,
    Slenderness,
    OutOfPlane,
    InPlane,
    NoBalance,
};

struct ColumnChecks {
    double N;       // the record's axial force, N
    double area;    // A = b·h, mm²
    double rhoMin;  // total minimum ratio
    double As_min;  // per face, mm²
    double As_req;
    Governs governs;
    std::optional<BarChoice> bars;
    std::optional<double> rho;  // 2·As_provided/A
    double mu_N;                // N/(fc·A)
    std::optional<int> seismicGrade;
    std::optional<double> muLimit;
    double slenderness;         // L/b
    std::optional<double> phi;  // none beyond the table
    std::optional<double> Nu;   // out-of-plane axial capacity, N
    std::optional<Capacity> capacity;
    std::uint8_t failures = 0;

    bool fails(Failure f) const { return (failures >> static_cast<unsigned>(f)) & 1u; }
    bool ok() const { return failures == 0; }
};

double minimumSteelRatio(double fc, double fy);
double axialRatioLimit(int seismicGrade);  // grade 1 to 4
// φ for l0/b; none beyond 50.
std::optional<double> stabilityFactor(double slenderness);
// The lightest allowed layer of bars of at least `required` mm²; none when no diameter fits.
std::optional<BarChoice> chooseBars(double b, double a_s, double required,
                                    std::span<const double> diameters);

ColumnChecks checkColumn(const ColumnDesign& record, const CheckOptions& options);

// The output quantities, each rounded to single precision once.
struct CheckFigures {
    float As_min;
    float As_req;
    std::optional<float> barCount;
    std::optional<float> barDiameter;
    std::optional<float> As_provided;
    std::optional<float> rho;
    float mu_N;
    std::optional<float> phi;
    std::optional<float> Nu;
    std::optional<float> capacityRatio;
};
CheckFigures figures(const ColumnChecks& checks);

const char* governsName(Governs governs);  // "As" or "minimum"

// "ok", or the failures joined by "; " with their figures, e.g.
// "rho 5.3% > 5%; axial ratio 0.92 > 0.85 (grade 3)".
std::string checkText(const ColumnChecks& checks);
// The text of one failure, which must be among the checks' failures.
std::string failureText(const ColumnChecks& checks, Failure failure);

}  // namespace korvane::checks
