// The design of one rectangular column with the same steel on both faces (As = A′s) by the
// method of GB 50010-2010 (2015 edition) read with GB 55008-2021: the stress block of the grade,
// the member's own second-order effect (6.2.3, 6.2.4), and As by the large-eccentricity formula,
// its x < 2a′s branch (6.2.14) or the symmetric small-eccentricity formula. Computed in double,
// in N, N·mm and mm.
//
// The signs of the end moments: M1/M2 is positive in single curvature and negative in double, and
// |M2| ≥ |M1|. The same steel on both faces makes the sense of the bending immaterial, so when M2
// is below 0 both moments are turned (M1, M2 → −M1, −M2) before the design: the ratio M1/M2 is
// kept and M2 ≥ 0 from then on. When both moments are 0, M1/M2 is taken as 1 (equal end moments,
// the ratio that leaves the most second-order effect).
//
// As is reported as the formula gives it, below 0 too (the section needs no steel for strength);
// the minimum steel of the detailing checks governs after the design, not here.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "fault.h"
#include "grades.h"

namespace korvane::code2010 {

// One column as the schedule gives it, in N, N·mm and mm.
struct Column {
    double N = 0;               // axial force, compression above 0
    double M1 = 0;              // the end moment of the smaller magnitude, signed as above
    double M2 = 0;              // the end moment of the larger magnitude
    double L = 0;               // effective length lc
    double b = 0;               // width, at right angles to the bending plane
    double h = 0;               // depth, in the bending plane
    double a_s = 0;             // face to the centroid of a face's bars, both faces (a′s = as)
    std::string_view concrete;  // grade name, "C30"
    std::string_view steel;     // grade name, "HRB400"
    bool seismic = false;       // a seismic load combination: N, M1, M2 are taken times γRE
};

// Which formula gave As.
enum class DesignCase : std::uint8_t {
    Large,     // ξ ≤ ξb and x ≥ 2a′s: 6.2.17 with x = N/(α1·fc·b)
    Large2as,  // ξ ≤ ξb and x < 2a′s: 6.2.14, moments about the compression steel
    Small,     // ξ > ξb: the symmetric small-eccentricity formula for ξ
};

std::string_view caseName(DesignCase designCase);  // "large", "large-2as", "small"

struct Loads {
    double N = 0, M1 = 0, M2 = 0;
};

// Every figure of a completed design. A figure marked [seismic], [second order], [large-2as] or
// [small] has a meaning only in that case (see applies() in figures.h) and is NaN otherwise.
struct Design {
    ConcreteGrade concrete{};
    SteelGrade steel{};
    bool seismic = false;
    bool secondOrder = false;  // the member's own second-order effect is taken (6.2.3 not met)
    DesignCase designCase = DesignCase::Large;

    Loads given;  // the loads as the column gave them
    // The design loads: the given ones, times γRE in a seismic combination, turned so that M2 ≥ 0.
    double N = 0, M1 = 0, M2 = 0;
    double L = 0, b = 0, h = 0, a_s = 0;
    double A = 0;  // b·h

    double fcu_k = 0, fc = 0, fy = 0, fy_prime = 0, Es = 0;

    double mu_N = 0;      // [seismic] N/(fc·A) of the given N, which chooses γRE
    double gamma_RE = 0;  // [seismic] 11.1.6

    double eps_cu_formula = 0;  // 0.0033 − (fcu,k − 50)·10⁻⁵ before the bound
    double eps_cu = 0, alpha1 = 0, beta1 = 0, xi_b = 0;
    double h0 = 0, ea = 0, i = 0;

    // The three conditions of 6.2.3.
    double moment_ratio = 0;       // M1/M2
    double axial_ratio = 0;        // N/(fc·A)
    double slenderness = 0;        // lc/i
    double slenderness_limit = 0;  // 34 − 12·M1/M2

    double Cm_formula = 0;      // [second order] 0.7 + 0.3·M1/M2 before the bound
    double Cm = 0;              // [second order]
    double zeta_c_formula = 0;  // [second order] 0.5·fc·A/N before the bound
    double zeta_c = 0;          // [second order]
    double eta_ns = 0;          // [second order]
    double Cm_eta_ns = 0;       // [second order] Cm·ηns before the bound of at least 1
    double M = 0;               // design moment at the critical section

    double e0 = 0, ei = 0, e = 0;
    double x_large = 0;     // N/(α1·fc·b), which decides the case
    double xi_large = 0;    // x_large/h0
    double e_s_prime = 0;   // [large-2as] ei − h/2 + a′s
    double xi_formula = 0;  // [small] ξ as the formula gives it, before the bound of h/h0
    double x = 0;           // the depth of the compression zone of the case: ξ·h0 when small
    double xi = 0;          // x/h0
    double As = 0;          // steel area of each face, mm²
};

using Outcome = std::variant<Design, Fault>;

// The design of `column`, or the first fault in this order: the concrete grade, the steel grade,
// a non-finite input (N, M1, M2, L, b, h, a_s), N not above 0, |M1| > |M2|, L, b, h or a_s not
// above 0, h ≤ 2·a_s, and last a figure of the design that is not finite (in the order of
// kFigures).
Outcome design(const Column& column);

}  // namespace korvane::code2010
