// Columns worked by hand, one or more for each branch of the design: every figure was computed
// independently of this code from the clauses, term by term, in double precision (the working is
// not kept here; the default column's is in METHOD.md). kNone marks a figure that has no meaning
// in the column's case. With them, the helpers of the tests that walk them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "design.h"
#include "figures.h"

namespace korvane::code2010::testing {

inline constexpr double kN = 1e3;   // N
inline constexpr double kNm = 1e6;  // N·mm
inline constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The figures a hand-worked column gives, in N, N·mm and mm.
struct Expected {
    DesignCase designCase;
    bool secondOrder;
    double gamma_RE, N, M1, M2, eps_cu, alpha1, beta1, xi_b, h0, ea, Cm, zeta_c, eta_ns, M, e0, ei,
        e, e_s_prime, x, xi, As;
};

// Each expected figure with the figure of the design it is compared with.
struct Compared {
    Figure figure;
    double Expected::*expected;
};

inline constexpr std::array<Compared, 21> kCompared{{
    {Figure::gamma_RE, &Expected::gamma_RE},
    {Figure::N, &Expected::N},
    {Figure::M1, &Expected::M1},
    {Figure::M2, &Expected::M2},
    {Figure::eps_cu, &Expected::eps_cu},
    {Figure::alpha1, &Expected::alpha1},
    {Figure::beta1, &Expected::beta1},
    {Figure::xi_b, &Expected::xi_b},
    {Figure::h0, &Expected::h0},
    {Figure::ea, &Expected::ea},
    {Figure::Cm, &Expected::Cm},
    {Figure::zeta_c, &Expected::zeta_c},
    {Figure::eta_ns, &Expected::eta_ns},
    {Figure::M, &Expected::M},
    {Figure::e0, &Expected::e0},
    {Figure::ei, &Expected::ei},
    {Figure::e, &Expected::e},
    {Figure::e_s_prime, &Expected::e_s_prime},
    {Figure::x, &Expected::x},
    {Figure::xi, &Expected::xi},
    {Figure::As, &Expected::As},
}};

struct HandWorked {
    std::string_view name;
    Column column;
    Expected expected;
};

// A failing case is named by its name.
inline void PrintTo(const HandWorked& column, std::ostream* os) {
    *os << column.name;
}

// The name of a parameterised test of a hand-worked column: its name in letters, digits and _.
inline std::string nameOf(const ::testing::TestParamInfo<HandWorked>& info) {
    std::string name;
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The design of a column that the test expects to be designed.
inline Design designed(const Column& column) {
    Outcome outcome = design(column);
    if (const auto* fault = std::get_if<Fault>(&outcome)) {
        ADD_FAILURE() << "fault: " << describe(*fault);
        return {};
    }
    return std::get<Design>(outcome);
}

// Column: N, M1, M2, L, b, h, a_s, concrete, steel, seismic.
// Expected: case, second order, then γRE, N, M1, M2, εcu, α1, β1, ξb, h0, ea, Cm, ζc, ηns, M,
// e0, ei, e, e′s, x, ξ, As.
// clang-format off
inline const std::array<HandWorked, 14> kHandWorked{{
    {"default column, equal end moments",
     {3000 * kN, 300 * kNm, 300 * kNm, 4200, 400, 600, 35, "C30", "HRB335", false},
     {DesignCase::Small, true,
      kNone, 3000000.0, 300000000.0, 300000000.0, 0.0033, 1.0, 0.8, 0.55, 565.0, 20.0, 1.0, 0.572,
      1.1015116666666667, 330453500.0, 110.15116666666667, 130.15116666666665, 395.15116666666665,
      kNone, 421.21472350269045, 0.7455127849605141, 2085.52344911312}},
    {"large, second order ignored",
     {1000 * kN, 200 * kNm, 400 * kNm, 3000, 400, 600, 40, "C30", "HRB400", false},
     {DesignCase::Large, false,
      kNone, 1000000.0, 200000000.0, 400000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 560.0,
      20.0, kNone, kNone, kNone, 400000000.0, 400.0, 420.0, 680.0, kNone, 174.82517482517483,
      0.31218781218781216, 1107.9732233578386}},
    {"large, second order needed",
     {1200 * kN, 360 * kNm, 360 * kNm, 6000, 400, 500, 40, "C35", "HRB400", false},
     {DesignCase::Large, true,
      kNone, 1200000.0, 360000000.0, 360000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 460.0,
      20.0, 1.0, 1.0, 1.1592307692307693, 417323076.9230769, 347.7692307692308, 367.7692307692308,
      577.7692307692307, kNone, 179.64071856287424, 0.39052330122363965, 1647.5364289735542}},
    {"large-2as (the issue column)",
     {300 * kN, 250 * kNm, 250 * kNm, 4800, 400, 600, 40, "C30", "HRB400", false},
     {DesignCase::Large2as, true,
      kNone, 300000.0, 250000000.0, 250000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 560.0,
      20.0, 1.0, 1.0, 1.0323076923076924, 258076923.0769231, 860.2564102564104, 880.2564102564104,
      1140.2564102564104, 620.2564102564104, 52.44755244755245, 0.09365634365634365,
      994.0006574621963}},
    {"small, xi within h/h0",
     {2800 * kN, 100 * kNm, 150 * kNm, 3600, 400, 500, 40, "C25", "HRB400", false},
     {DesignCase::Small, true,
      kNone, 2800000.0, 100000000.0, 150000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 460.0,
      20.0, 0.8999999999999999, 0.425, 1.105964212098581, 150000000.0, 53.57142857142857,
      73.57142857142857, 283.57142857142856, kNone, 384.617797003589, 0.836125645659976,
      2010.0284003839236}},
    {"small, xi beyond h/h0",
     {45000 * kN, 0 * kNm, 50 * kNm, 6000, 500, 2000, 30, "C30", "HRB500", false},
     {DesignCase::Small, true,
      kNone, 45000000.0, 0.0, 50000000.0, 0.0033, 1.0, 0.8, 0.4821917808219178, 1970.0,
      66.66666666666667, 0.7, 0.15888888888888889, 1.031972131147541, 50000000.0,
      1.1111111111111112, 67.77777777777779, 1037.7777777777778, kNone, 1999.9999999999998,
      1.015228426395939, 38901.52861713473}},
    {"C70 with HRB500",
     {4500 * kN, 300 * kNm, 400 * kNm, 6000, 400, 600, 40, "C70", "HRB500", false},
     {DesignCase::Small, true,
      kNone, 4500000.0, 300000000.0, 400000000.0, 0.0031, 0.96, 0.76, 0.4466350710900474, 560.0,
      20.0, 0.9249999999999999, 0.848, 1.3354725274725274, 494124835.1648351, 109.80551892551891,
      129.80551892551892, 389.8055189255189, kNone, 358.0995660370667, 0.6394635107804763,
      390.3450145539997}},
    {"C80 HRBF500 large",
     {2000 * kN, 500 * kNm, 600 * kNm, 6600, 500, 700, 45, "C80", "HRBF500", false},
     {DesignCase::Large, true,
      kNone, 2000000.0, 500000000.0, 600000000.0, 0.003, 0.94, 0.74, 0.4289855072463768, 655.0,
      23.333333333333332, 0.95, 1.0, 1.1385285406787615, 648961268.186894, 324.480634093447,
      347.8139674267803, 652.8139674267803, kNone, 118.53256682273457, 0.18096575087440392,
      430.2261227672707}},
    {"HRB500 at C40",
     {1500 * kN, -150 * kNm, 450 * kNm, 5400, 400, 600, 40, "C40", "HRB500", false},
     {DesignCase::Large, false,
      kNone, 1500000.0, -150000000.0, 450000000.0, 0.0033, 1.0, 0.8, 0.4821917808219178, 560.0,
      20.0, kNone, kNone, kNone, 450000000.0, 300.0, 320.0, 580.0, kNone, 196.3350785340314,
      0.35059835452505606, 783.6043717971863}},
    {"double curvature, Cm eta_ns below 1",
     {800 * kN, -200 * kNm, 400 * kNm, 9000, 400, 600, 40, "C30", "HRB400", false},
     {DesignCase::Large, true,
      kNone, 800000.0, -200000000.0, 400000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 560.0,
      20.0, 0.7, 1.0, 1.1863905325443787, 400000000.0, 500.0, 520.0, 780.0, kNone,
      139.86013986013987, 0.24975024975024976, 1239.0173928635465}},
    {"seismic, gamma_RE 0.75",
     {400 * kN, 180 * kNm, 200 * kNm, 4000, 400, 600, 40, "C30", "HRB400", true},
     {DesignCase::Large2as, false,
      0.75, 300000.0, 135000000.0, 150000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 560.0, 20.0,
      kNone, kNone, kNone, 150000000.0, 500.0, 520.0, 780.0, 260.0, 52.44755244755245,
      0.09365634365634365, 416.6666666666667}},
    {"seismic, gamma_RE 0.80",
     {2000 * kN, 250 * kNm, 300 * kNm, 4000, 400, 600, 40, "C30", "HRB400", true},
     {DesignCase::Large, false,
      0.8, 1600000.0, 200000000.0, 240000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 560.0, 20.0,
      kNone, kNone, kNone, 240000000.0, 150.0, 170.0, 430.0, kNone, 279.72027972027973,
      0.4995004995004995, 84.27469965931506}},
    {"moments negative, turned",
     {1000 * kN, -200 * kNm, -400 * kNm, 3000, 400, 600, 40, "C30", "HRB400", false},
     {DesignCase::Large, false,
      kNone, 1000000.0, 200000000.0, 400000000.0, 0.0033, 1.0, 0.8, 0.5176470588235295, 560.0,
      20.0, kNone, kNone, kNone, 400000000.0, 400.0, 420.0, 680.0, kNone, 174.82517482517483,
      0.31218781218781216, 1107.9732233578386}},
    {"no moments",
     {2000 * kN, 0 * kNm, 0 * kNm, 4000, 400, 400, 40, "C30", "HPB300", false},
     {DesignCase::Small, true,
      kNone, 2000000.0, 0.0, 0.0, 0.0033, 1.0, 0.8, 0.5757009345794393, 360.0, 20.0, 1.0, 0.572,
      1.7919999999999998, 0.0, 0.0, 20.0, 180.0, kNone, 318.58806309237383, 0.8849668419232606,
      -66.56536154234023}},
}};
// clang-format on

}  // namespace korvane::code2010::testing
