// The design's formulas, one a step in the order the calculation takes them, from the effective
// depth to the steel area. Each is a pure function of values: the calculation's runs (fast/) and
// the chain of steps that the report and the sheet show (chain.h) call this code, and nothing
// restates it.
//
// Every quantity is formed in double from the singles of the record, each product strictly left
// to right as written in the code, and rounded to a single once, where it is stored: a step returns
// the double it forms, which the caller rounds with single(), or, where it floors, caps or
// branches, the single it stores. The calculation tests for a fault after each step; "tested
// before the rounding" marks the steps it tests on the double, so that a value beyond the single
// range, which overflows only as it is stored, is a fault of the step after it.
#pragma once

namespace korvane::formulas {

// The rounding point: a double to the nearest single, ties to even. A value beyond the single
// range becomes an infinity and raises the overflow flag.
inline float single(double x) {
    return static_cast<float>(x);
}

// The floor and the cap, as the comparisons are written: a NaN q gives the floor, and a NaN x
// gives itself.
inline float atLeast(float q, float floor) {
    return q > floor ? q : floor;
}

inline double atMost(double x, double cap) {
    return x > cap ? cap : x;
}

// ---- the inputs ---------------------------------------------------------------------------

// An input in working units: the value of its text times its unit's factor (kInputs), rounded once,
// so that 4.2 m gives exactly 4200 mm.
inline float workingValue(double value, double factor) {
    return single(value * factor);
}

// ---- the eccentricity ----------------------------------------------------------------------

// Effective depth: h0 = h − αs; tested before the rounding.
inline double h0(double h, double a_s) {
    return h - a_s;
}

// Load eccentricity: e0 = M / N.
inline double e0(double M, double N) {
    return M / N;
}

// Additional eccentricity: ea = max(h0/30, 20) mm. The share h0/30, tested before the rounding, is
// rounded to a single first, and the floor of 20 applies to that single; ea is the share where it
// exceeds the floor.
inline constexpr float kEaFloor = 20.0f;

inline double eaShare(double h0) {
    return h0 / 30.0;
}

inline float ea(float share) {
    return atLeast(share, kEaFloor);
}

inline bool eaIsShare(float share) {
    return share > kEaFloor;
}

// Initial eccentricity: ei = e0 + ea; tested before the rounding.
inline double ei(double e0, double ea) {
    return e0 + ea;
}

// Curvature factor: ζ1 = 0.2 + 2.7 ei/h0 ≤ 1, formed as (ei·2.7)/h0 + 0.2 and tested before the
// rounding. The cap applies to the double, before the rounding.
inline constexpr double kZeta1Cap = 1.0;

inline double zeta1Uncapped(double ei, double h0) {
    return ei * 2.7 / h0 + 0.2;
}

inline float zeta1(double uncapped) {
    return single(atMost(uncapped, kZeta1Cap));
}

inline bool zeta1Capped(double uncapped) {
    return uncapped > kZeta1Cap;
}

// Slenderness L/h, tested before the rounding (as a step of ζ2). Rounded to a single, it chooses
// the branches of ζ2 and η; η's formula takes it at full precision.
inline double slenderness(double L, double h) {
    return L / h;
}

// Slenderness factor: ζ2 = 1.15 − 0.01 L/h where L/h ≥ 15, else 1; formed as 1.15 − (L·0.01)/h
// and rounded.
inline constexpr float kZeta2From = 15.0f;

inline bool zeta2IsOne(double slenderness) {
    return single(slenderness) < kZeta2From;
}

inline float zeta2(double slenderness, double L, double h) {
    if (zeta2IsOne(slenderness)) return 1.0f;
    return single(1.15 - L * 0.01 / h);
}

// Magnification factor: η = 1 + (L/h)² ζ1 ζ2 h0 / (1400 ei) where L/h ≥ 8, else 1; formed as
// 1 + (L/h)·(L/h)·ζ1·ζ2·h0 / (ei·1400) and rounded.
inline constexpr float kEtaFrom = 8.0f;

inline bool etaIsOne(double slenderness) {
    return single(slenderness) < kEtaFrom;
}

inline float eta(double slenderness, double zeta1, double zeta2, double h0, double ei) {
    if (etaIsOne(slenderness)) return 1.0f;
    const double p = slenderness;
    return single(1.0 + p * p * zeta1 * zeta2 * h0 / (ei * 1400.0));
}

// Axial force to the tension steel: e = η ei + h/2 − αs, formed as ei·η + h/2 − αs.
inline double e(double ei, double eta, double h, double a_s) {
    return ei * eta + h / 2.0 - a_s;
}

// Relative depth of the compression zone: ζ = N / (fc b h0), formed as N / (b·fc·h0).
inline double zeta(double N, double b, double fc, double h0) {
    return N / (b * fc * h0);
}

// ---- the reinforcement ---------------------------------------------------------------------

// Large eccentricity: ζ < ζb, both singles. Otherwise the balanced capacity decides.
inline bool largeEccentricity(double zeta, double zeta_b) {
    return zeta < zeta_b;
}

// Balanced capacity: Nb = fc b h0 ζb.
inline double Nb(double fc, double b, double h0, double zeta_b) {
    return fc * b * h0 * zeta_b;
}

// With ζ ≥ ζb the large-eccentricity area still holds while N < Nb, both singles: N = Nb is a
// small eccentricity.
inline bool belowBalanced(double N, double Nb) {
    return N < Nb;
}

// Small eccentricity, the relative depth in closed form:
//   ζ = ζb + (N − fc b h0 ζb) / ((N e − 0.45 fc b h0²) / ((0.8 − ζb)(h0 − αs)) + fc b h0),
// formed as below and tested before the rounding. The surplus takes fc b h0 ζb afresh in double,
// not the rounded Nb, and 0.8 − ζb is a double: with ζb typed as 0.8 the single 0.800000012 leaves
// about −1.2e−8 there, where a single-precision difference would be exactly zero.
inline double zetaSmall(double N, double e, double b, double fc, double h0, double zeta_b,
                        double a_s) {
    const double surplus = N - b * fc * h0 * zeta_b;
    const double moment = e * N - fc * 0.45 * b * h0 * h0;
    const double lever = (h0 - a_s) * (0.8 - zeta_b);
    const double divisor = moment / lever + b * fc * h0;
    return surplus / divisor + zeta_b;
}

// Steel area per face: As = As' = (N e − fc b h0² ζ(1 − 0.5ζ)) / (fy (h0 − αs)), formed as
// (e·N − fc·b·h0·h0·(ζ − ζ·0.5·ζ)) / ((h0 − αs)·fy) from the stored ζ.
inline double As(double N, double e, double fc, double b, double h0, double zeta, double a_s,
                 double fy) {
    const double Z = zeta - zeta * 0.5 * zeta;
    const double numerator = e * N - fc * b * h0 * h0 * Z;
    const double denominator = (h0 - a_s) * fy;
    return numerator / denominator;
}

}  // namespace korvane::formulas
