#include "design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "clauses.h"
#include "figures.h"

namespace korvane::code2010 {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using namespace clause;

// ---- the steps, each with its clause ----------------------------------------------------------

// 11.1.6, eccentric compression column: γRE = 0.75 when N/(fc·A) < 0.15, otherwise 0.80.
double seismicFactor(double axialRatio) {
    return lowAxialRatio(axialRatio) ? kGammaRELow : kGammaRE;
}

// 6.2.1-5: εcu = 0.0033 − (fcu,k − 50)·10⁻⁵, at most 0.0033 (the bound is the caller's).
double ultimateStrain(double fcu_k) {
    return kEpsCuMax - (fcu_k - kBaseGrade) * 1e-5;
}

// 6.2.6: the base value up to C50, the top value at C80, linear between:
// α1 = 1.0 − 0.06·(fcu,k − 50)/30, β1 = 0.8 − 0.06·(fcu,k − 50)/30.
double stressBlockFactor(double fcu_k, double base, double top) {
    if (baseGrade(fcu_k)) return base;
    return base - (base - top) * (fcu_k - kBaseGrade) / (kTopGrade - kBaseGrade);
}

// 6.2.7-1, steel with a yield point: ξb = β1 / (1 + fy/(Es·εcu)).
double balancedDepth(double beta1, double fy, double Es, double eps_cu) {
    return beta1 / (1 + fy / (Es * eps_cu));
}

// 6.2.5: ea = max(20 mm, h/30).
double additionalEccentricity(double h) {
    return std::max(kMinEa, h / 30);
}

// 6.2.3: the radius of gyration of the rectangle in the bending plane, i = h/√12.
double radiusOfGyration(double h) {
    return h / std::sqrt(12.0);
}

// 6.2.3: the limit of lc/i below which the member's own second-order effect may be ignored,
// 34 − 12·M1/M2.
double slendernessLimit(double momentRatio) {
    return 34 - 12 * momentRatio;
}

// 6.2.3: the effect may be ignored when M1/M2 ≤ 0.9, N/(fc·A) ≤ 0.9 and lc/i ≤ 34 − 12·M1/M2.
bool secondOrderIgnored(const Design& d) {
    return momentRatioMet(d) && axialRatioMet(d) && slendernessMet(d);
}

// 6.2.4-2: Cm = 0.7 + 0.3·M1/M2, at least 0.7 (the bound is the caller's).
double momentFactor(double momentRatio) {
    return 0.7 + 0.3 * momentRatio;
}

// 6.2.4-4: ζc = 0.5·fc·A/N, at most 1 (the bound is the caller's).
double curvatureFactor(double fc, double A, double N) {
    return 0.5 * fc * A / N;
}

// 6.2.4-3: ηns = 1 + (lc/h)²·ζc / (1300·(M2/N + ea)/h0).
double magnifier(const Design& d) {
    const double slender = d.L / d.h;
    return 1 + slender * slender * d.zeta_c / (1300 * (d.M2 / d.N + d.ea) / d.h0);
}

// 6.2.17-1 with As = A′s and fy = f′y: x = N/(α1·fc·b).
double compressionDepth(const Design& d) {
    return d.N / (d.alpha1 * d.fc * d.b);
}

// 6.2.17-2 with x ≥ 2a′s: As = A′s = (N·e − α1·fc·b·x·(h0 − x/2)) / (f′y·(h0 − a′s)).
double largeCaseSteel(const Design& d) {
    return (d.N * d.e - d.alpha1 * d.fc * d.b * d.x * (d.h0 - d.x / 2)) /
           (d.fy_prime * (d.h0 - d.a_s));
}

// 6.2.14, x < 2a′s: moments about the compression steel, e′s = ei − h/2 + a′s.
double compressionSteelEccentricity(const Design& d) {
    return d.ei - d.h / 2 + d.a_s;
}

// 6.2.14: As = N·e′s / (fy·(h0 − a′s)).
double steelAboutCompressionSteel(const Design& d) {
    return d.N * d.e_s_prime / (d.fy * (d.h0 - d.a_s));
}

// 6.2.17-8, symmetric small eccentricity: ξ = (N − ξb·α1·fc·b·h0) /
// ((N·e − 0.43·α1·fc·b·h0²) / ((β1 − ξb)·(h0 − a′s)) + α1·fc·b·h0) + ξb.
double smallCaseDepth(const Design& d) {
    const double block = d.alpha1 * d.fc * d.b * d.h0;
    return (d.N - d.xi_b * block) /
               ((d.N * d.e - 0.43 * block * d.h0) / ((d.beta1 - d.xi_b) * (d.h0 - d.a_s)) + block) +
           d.xi_b;
}

// 6.2.17-2 with x = ξ·h0: As = A′s = (N·e − ξ·(1 − 0.5ξ)·α1·fc·b·h0²) / (f′y·(h0 − a′s)).
double smallCaseSteel(const Design& d) {
    return (d.N * d.e - d.xi * (1 - 0.5 * d.xi) * d.alpha1 * d.fc * d.b * d.h0 * d.h0) /
           (d.fy_prime * (d.h0 - d.a_s));
}

// ---- the design in stages ---------------------------------------------------------------------

// The first input that is not a finite number, not above 0, or out of order.
std::optional<Fault> inputFault(const Column& c) {
    const std::pair<std::string_view, double> numbers[] = {
        {"N", c.N}, {"M1", c.M1}, {"M2", c.M2}, {"L", c.L}, {"b", c.b}, {"h", c.h}, {"a_s", c.a_s}};
    for (const auto& [name, number] : numbers)
        if (!std::isfinite(number)) return Fault{FaultKind::NotFinite, std::string(name)};
    if (!(c.N > 0)) return Fault{FaultKind::NotPositive, "N"};
    if (std::fabs(c.M1) > std::fabs(c.M2)) return Fault{FaultKind::EndMoments, "M1"};
    const std::pair<std::string_view, double> lengths[] = {
        {"L", c.L}, {"b", c.b}, {"h", c.h}, {"a_s", c.a_s}};
    for (const auto& [name, length] : lengths)
        if (!(length > 0)) return Fault{FaultKind::NotPositive, std::string(name)};
    if (c.h <= 2 * c.a_s) return Fault{FaultKind::CoverTooDeep, "a_s"};
    return std::nullopt;
}

// The section, the materials and the design loads: γRE in a seismic combination (11.1.6), and
// the moments turned so that M2 ≥ 0.
void takeLoads(Design& d, const Column& c) {
    d.given = {c.N, c.M1, c.M2};
    d.L = c.L;
    d.b = c.b;
    d.h = c.h;
    d.a_s = c.a_s;
    d.A = d.b * d.h;
    d.fcu_k = d.concrete.fcu_k;
    d.fc = d.concrete.fc;
    d.fy = d.steel.fy;
    d.fy_prime = d.steel.fy_prime;
    d.Es = d.steel.Es;
    d.seismic = c.seismic;
    d.mu_N = d.gamma_RE = kNaN;
    double factor = 1;
    if (d.seismic) {
        d.mu_N = c.N / (d.fc * d.A);
        d.gamma_RE = factor = seismicFactor(d.mu_N);
    }
    const double sense = std::signbit(c.M2) ? -1.0 : 1.0;
    d.N = factor * c.N;
    d.M1 = sense * factor * c.M1;
    d.M2 = sense * factor * c.M2;
}

// εcu, α1, β1 and ξb of the grades (6.2.1, 6.2.6, 6.2.7), and h0, ea and i of the section.
void takeStressBlock(Design& d) {
    d.eps_cu_formula = ultimateStrain(d.fcu_k);
    d.eps_cu = std::min(kEpsCuMax, d.eps_cu_formula);
    d.alpha1 = stressBlockFactor(d.fcu_k, kAlpha1Base, kAlpha1Top);
    d.beta1 = stressBlockFactor(d.fcu_k, kBeta1Base, kBeta1Top);
    d.xi_b = balancedDepth(d.beta1, d.fy, d.Es, d.eps_cu);
    d.h0 = d.h - d.a_s;
    d.ea = additionalEccentricity(d.h);
    d.i = radiusOfGyration(d.h);
}

// The 6.2.3 test and, when it is not met, the moment of 6.2.4; otherwise M = M2.
void takeSecondOrder(Design& d) {
    d.moment_ratio = d.M2 == 0 ? 1.0 : d.M1 / d.M2;
    d.axial_ratio = d.N / (d.fc * d.A);
    d.slenderness = d.L / d.i;
    d.slenderness_limit = slendernessLimit(d.moment_ratio);
    d.secondOrder = !secondOrderIgnored(d);
    d.Cm_formula = d.Cm = d.zeta_c_formula = d.zeta_c = d.eta_ns = d.Cm_eta_ns = kNaN;
    if (!d.secondOrder) {
        d.M = d.M2;
        return;
    }
    d.Cm_formula = momentFactor(d.moment_ratio);
    d.Cm = std::max(kMinCm, d.Cm_formula);
    d.zeta_c_formula = curvatureFactor(d.fc, d.A, d.N);
    d.zeta_c = std::min(kMaxZetaC, d.zeta_c_formula);
    d.eta_ns = magnifier(d);
    d.Cm_eta_ns = d.Cm * d.eta_ns;
    d.M = std::max(kMinCmEtaNs, d.Cm_eta_ns) * d.M2;  // 6.2.4-1: M = Cm·ηns·M2, Cm·ηns at least 1
}

// e0 = M/N, ei = e0 + ea (6.2.17-4), e = ei + h/2 − as (6.2.17-3).
void takeEccentricity(Design& d) {
    d.e0 = d.M / d.N;
    d.ei = d.e0 + d.ea;
    d.e = d.ei + d.h / 2 - d.a_s;
}

// The case by ξ = x/h0 against ξb, and As by its formula.
void takeSteel(Design& d) {
    d.x_large = compressionDepth(d);
    d.xi_large = d.x_large / d.h0;
    d.e_s_prime = d.xi_formula = kNaN;
    if (d.xi_large <= d.xi_b) {
        d.x = d.x_large;
        d.xi = d.xi_large;
        if (d.x >= 2 * d.a_s) {
            d.designCase = DesignCase::Large;
            d.As = largeCaseSteel(d);
        } else {
            d.designCase = DesignCase::Large2as;
            d.e_s_prime = compressionSteelEccentricity(d);
            d.As = steelAboutCompressionSteel(d);
        }
        return;
    }
    d.designCase = DesignCase::Small;
    d.xi_formula = smallCaseDepth(d);
    d.xi = std::min(d.xi_formula, d.h / d.h0);  // ξ beyond h/h0 is taken as h/h0
    d.x = d.xi * d.h0;
    d.As = smallCaseSteel(d);
}

// The first figure that has a meaning here and is not finite.
std::optional<Fault> resultFault(const Design& d) {
    for (const FigureInfo& info : kFigures)
        if (applies(info.figure, d) && !std::isfinite(value(d, info.figure)))
            return Fault{FaultKind::NotFiniteResult, std::string(info.name)};
    return std::nullopt;
}

}  // namespace

std::string_view caseName(DesignCase designCase) {
    switch (designCase) {
        case DesignCase::Large:
            return "large";
        case DesignCase::Large2as:
            return "large-2as";
        case DesignCase::Small:
            return "small";
    }
    return "?";
}

Outcome design(const Column& column) {
    Design d;
    auto concrete = concreteGrade(column.concrete);
    if (auto* fault = std::get_if<Fault>(&concrete)) return std::move(*fault);
    auto steel = steelGrade(column.steel);
    if (auto* fault = std::get_if<Fault>(&steel)) return std::move(*fault);
    if (auto fault = inputFault(column)) return std::move(*fault);
    d.concrete = std::get<ConcreteGrade>(concrete);
    d.steel = std::get<SteelGrade>(steel);
    takeLoads(d, column);
    takeStressBlock(d);
    takeSecondOrder(d);
    takeEccentricity(d);
    takeSteel(d);
    if (auto fault = resultFault(d)) return std::move(*fault);
    return d;
}

}  // namespace korvane::code2010
