// The numbers of the clauses that both the design and its chain of steps test against, and the
// three conditions of 6.2.3, so that the chain states the branch the design took.
#pragma once

#include "design.h"

namespace korvane::code2010::clause {

inline constexpr double kEpsCuMax = 0.0033;  // 6.2.1
inline constexpr double kBaseGrade = 50;  // fcu,k up to which εcu, α1 and β1 keep their values
inline constexpr double kTopGrade = 80;   // 6.2.6: the grade of α1 = 0.94 and β1 = 0.74
inline constexpr double kAlpha1Base = 1.0, kAlpha1Top = 0.94;
inline constexpr double kBeta1Base = 0.8, kBeta1Top = 0.74;
inline constexpr double kMinEa = 20;            // 6.2.5, mm
inline constexpr double kLimitRatio = 0.9;      // 6.2.3: M1/M2 and N/(fc·A)
inline constexpr double kMinCm = 0.7;           // 6.2.4
inline constexpr double kMaxZetaC = 1.0;        // 6.2.4
inline constexpr double kMinCmEtaNs = 1.0;      // 6.2.4
inline constexpr double kLowAxialRatio = 0.15;  // 11.1.6
inline constexpr double kGammaRELow = 0.75, kGammaRE = 0.80;

// 6.2.3: the member's own second-order effect may be ignored when all three hold.
constexpr bool momentRatioMet(const Design& d) {
    return d.moment_ratio <= kLimitRatio;
}
constexpr bool axialRatioMet(const Design& d) {
    return d.axial_ratio <= kLimitRatio;
}
constexpr bool slendernessMet(const Design& d) {
    return d.slenderness <= d.slenderness_limit;
}

// 11.1.6: the low value of γRE is for an axial compression ratio below 0.15.
constexpr bool lowAxialRatio(double mu_N) {
    return mu_N < kLowAxialRatio;
}

// 6.2.6: up to C50 α1 and β1 keep their base values.
constexpr bool baseGrade(double fcu_k) {
    return fcu_k <= kBaseGrade;
}

}  // namespace korvane::code2010::clause
