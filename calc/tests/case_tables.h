// The case tables of the calculation tests, each a set of input texts with what they must give.
// Each test holds the calculation to its own column of a table; the runs test holds the quick and
// the careful run to each other over every table.
#pragma once

#include "calculation.h"
#include "fault.h"
#include "input_texts.h"

namespace korvane::testing {

using enum Input;

// Whole calculations from the texts to As, with the path they take and the values they pin down.
struct ReinforcementCase {
    const char* what;
    InputTexts texts;
    DesignCase designCase;
    float zeta, As, e, eta;  // -1 where a case does not pin zeta or As
};

inline const ReinforcementCase kReinforcementCases[] = {
    {"light load, large eccentricity", with({{N, "500"}}), DesignCase::Large, 0.154712543f,
     1143.73047f, 885.0f, 1.0f},
    {"zeta equal to zeta_b, N just below the rounded Nb",
     with({{N, "918.632"}, {b, "320"}, {h, "400"}}), DesignCase::LargeAfterCheck, 0.550000012f,
     2558.16992f, 540.316284f, 1.0829371f},
    {"N equal to Nb goes to the small case", with({{N, "1777.49"}}), DesignCase::Small,
     0.550000012f, 493.586639f, 453.777313f, 1.0f},
    {"zeta_b of 0.8: lever factor tiny but not zero", with({{zeta_b, "0.8"}}), DesignCase::Small,
     0.800000012f, 1751.79761f, 385.0f, 1.0f},
    {"negative area", with({{N, "100"}, {M, "10"}}), DesignCase::Large, 0.030942509f, -107.709908f,
     385.0f, 1.0f},
    {"heavy load", with({{N, "8000"}}), DesignCase::Small, 0.927073777f, 10514.918f, 322.5f, 1.0f},
    {"L/h exactly 8 takes the magnification formula", with({{L, "4.8"}}), DesignCase::Small, -1.0f,
     -1.0f, 404.97714f, 1.1664762f},
    {"L/h just below 8", with({{L, "4.79"}}), DesignCase::Small, -1.0f, -1.0f, 385.0f, 1.0f},
    {"L/h exactly 15 takes the slenderness formula", with({{L, "9"}}), DesignCase::Small, -1.0f,
     -1.0f, 455.23215f, 1.5852679f},
};

inline constexpr FaultKind kInvalid = FaultKind::InvalidOperation;
inline constexpr FaultKind kDivide = FaultKind::DivisionByZero;
inline constexpr FaultKind kOverflow = FaultKind::Overflow;

// Each case faults at a known step.
struct FaultCase {
    const char* what;
    InputTexts texts;
    CalcFault fault;
};

inline const FaultCase kFaultCases[] = {
    {"N beyond the single range", with({{N, "1e36"}}), {kOverflow, Quantity::N}},
    {"N beyond the double range", with({{N, "-1e400"}}), {kOverflow, Quantity::N}},
    {"M beyond the single range", with({{M, "1e33"}}), {kOverflow, Quantity::M}},
    {"L beyond the single range", with({{L, "1e36"}}), {kOverflow, Quantity::L}},
    {"infinite h and cover", with({{h, "1e39"}, {a_s, "1e39"}}), {kInvalid, Quantity::h0}},
    {"empty N", with({{N, ""}}), {kDivide, Quantity::e0}},
    {"N and M zero", with({{N, "0"}, {M, ""}}), {kInvalid, Quantity::e0}},
    {"e0 beyond the single range", with({{N, "1e-30"}, {M, "1e12"}}), {kOverflow, Quantity::e0}},
    {"h equal to the cover", with({{h, "35"}}), {kDivide, Quantity::zeta1}},
    {"h zero", with({{h, "0"}}), {kDivide, Quantity::zeta2}},
    {"L/h beyond the single range", with({{h, "1e-40"}}), {kOverflow, Quantity::zeta2}},
    {"h and L zero", with({{h, "0"}, {L, "0"}}), {kInvalid, Quantity::zeta2}},
    {"ei zero in a slender column", with({{M, "-60"}, {L, "4.8"}}), {kDivide, Quantity::eta}},
    {"e beyond the single range",
     with({{N, "1e-30"}, {M, "3e5"}, {h, "1e38"}}),
     {kOverflow, Quantity::e}},
    {"b zero", with({{b, "0"}}), {kDivide, Quantity::zeta}},
    {"fc zero", with({{fc, "abc"}}), {kDivide, Quantity::zeta}},
    {"Nb beyond the single range", with({{zeta_b, "-1e38"}}), {kOverflow, Quantity::Nb}},
    {"h0 equal to the cover in the small case", with({{h, "70"}}), {kDivide, Quantity::zeta}},
    {"fy zero in the small case", with({{fy, "0"}}), {kDivide, Quantity::As}},
    {"fy zero in the large case", with({{N, "500"}, {fy, "0"}}), {kDivide, Quantity::As}},
    {"h0 equal to the cover in the large case",
     with({{h, "70"}, {b, "1e9"}}),
     {kDivide, Quantity::As}},
    {"As beyond the single range", with({{N, "500"}, {fy, "1e-36"}}), {kOverflow, Quantity::As}},
};

// Two flags at one test (see CalculationFault.TwoFlagsAtOneTestNameTheFirstKindInOrder).
inline const FaultCase kTwoFlagCases[] = {
    {"division by zero and overflow",
     with({{h, "3e38"}, {a_s, "-3e38"}, {N, ""}}),
     {kDivide, Quantity::e0}},
    {"invalid operation and overflow",
     with({{h, "3e38"}, {a_s, "-3e38"}, {N, ""}, {M, ""}}),
     {kInvalid, Quantity::e0}},
};

// Every way through the chain: each case, ζ1 capped and not, ea floored and not (and h0/30 exactly
// 20), ζ2 and η by their formulas and as 1.
struct ChainCase {
    const char* what;
    InputTexts texts;
    DesignCase designCase;
};

inline const ChainCase kChainCases[] = {
    {"the defaults: small case, ea floored, L/h below 8", kDefaultInputs, DesignCase::Small},
    {"large case", with({{N, "500"}}), DesignCase::Large},
    {"large after the check", with({{N, "918.632"}, {b, "320"}, {h, "400"}}),
     DesignCase::LargeAfterCheck},
    {"zeta1 capped, ea above the floor, L/h above 15",
     with({{N, "1000"}, {M, "400"}, {L, "12"}, {h, "700"}}), DesignCase::Large},
    {"h0/30 exactly 20", with({{h, "635"}}), DesignCase::Small},
    {"L/h exactly 8", with({{L, "4.8"}}), DesignCase::Small},
    {"L/h exactly 15", with({{L, "9"}}), DesignCase::Small},
    {"negative area", with({{N, "100"}, {M, "10"}}), DesignCase::Large},
};

// Inputs beyond the single range that no test names: each is stored as an infinity, and the
// calculation completes all the same.
inline const InputTexts kUntestedInfinities =
    with({{Es, "1e39"}, {eps_u, "-1e400"}, {zeta_b, "1e39"}});

}  // namespace korvane::testing
