// The in-plane capacity of a section with the same steel on both faces along the design
// eccentricity (6.2.17), with the stress block of the column (6.2.6), the tension steel's stress
// by 6.2.8 and, where the compression zone of the large case is shallower than 2a′s, the moments
// about the compression steel of 6.2.14.
#pragma once

#include <array>
#include <optional>

#include "column.h"

namespace korvane::checks {

// The section with the area As on each face, in working units.
struct Section {
    double b, h, h0, a_s, fc, fy, fy_prime, alpha1, beta1, xi_b, As;
};
Section sectionOf(const Column& column, double As);

// The tension-side steel's stress at the relative depth ξ = x/h0 (6.2.8): fy up to ξb, then
// linear through zero at ξ = β1, within −f′y to fy.
double steelStress(const Section& section, double xi);

// The depths x at which the section's resistance changes its law: 2a′s, below which the
// concrete's force is taken at the compression steel (6.2.14); ξb·h0, where the tension steel's
// stress leaves fy; and the depth where it reaches −f′y. Not in order.
std::array<double, 3> resistanceBends(const Section& section);

// The axial force and the moment about the section's centroid (N, N·mm) that the section carries
// with the compression zone x deep: the concrete α1·fc·b·x at x/2 from the compression face (at
// a′s when x < 2a′s in the large case), f′y·A′s and the tension steel's σs·As.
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
    double ratio;  // Nu/N of the column
    bool aboutCompressionSteel;  // x < 2a′s, ξ ≤ ξb: Nu·e′s = fy·As·(h0 − a′s) (6.2.14)
};
// No value when no depth from 0 to h balances the moments.
std::optional<Capacity> capacityAlong(const Column& column, double As);

}  // namespace korvane::checks
