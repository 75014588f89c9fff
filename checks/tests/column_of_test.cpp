// The adapters: what each design method's record becomes for the checks.
#include "column_of.h"

#include <gtest/gtest.h>

#include <variant>

#include "check_text.h"
#include "checked.h"
#include "column_checks.h"
#include "design.h"

namespace korvane::checks {
namespace {

using namespace testing;

code2010::Design designed(const code2010::Column& column) {
    code2010::Outcome outcome = code2010::design(column);
    EXPECT_TRUE(std::holds_alternative<code2010::Design>(outcome));
    return std::get<code2010::Design>(outcome);
}

TEST(ColumnOf, TheWindowsRecord) {
    const ColumnDesign record = calculated({});
    const Column c = columnOf(record);
    EXPECT_EQ(c.method, Method::Window);
    EXPECT_EQ(c.N, 3e6);
    EXPECT_EQ(c.N_ratio, 3e6);
    EXPECT_EQ(c.e, record.e);
    EXPECT_EQ(c.h0, record.h0);
    EXPECT_EQ(c.alpha1, 1);
    EXPECT_EQ(c.beta1, 0.8);
    EXPECT_EQ(c.xi_b, record.zeta_b);
    EXPECT_EQ(c.fy_prime, 300);
    EXPECT_EQ(c.fy_axial, 300);
    EXPECT_EQ(c.concreteGrade, 30);
    EXPECT_EQ(c.steelClass, SteelClass::Below400);
    EXPECT_EQ(c.As, record.As);
}

// A seismic combination of HRB500 in C70: the capacities are checked against γRE·N, the axial
// compression ratio is of N as given; the code's α1, β1 and ξb; f′y = 400 out of plane.
TEST(ColumnOf, TheCodesDesign) {
    const code2010::Design d =
        designed({2000e3, 200e6, 300e6, 4000, 400, 600, 40, "C70", "HRB500", true});
    const Column c = columnOf(d);
    EXPECT_EQ(c.method, Method::Code2010);
    EXPECT_EQ(c.N, d.N);
    EXPECT_EQ(c.N_ratio, 2000e3);
    EXPECT_DOUBLE_EQ(c.N, 0.8 * 2000e3);  // μN = 2e6/(31.8·240000) = 0.26 ≥ 0.15
    EXPECT_EQ(c.e, d.e);
    EXPECT_EQ(c.alpha1, d.alpha1);
    EXPECT_EQ(c.beta1, d.beta1);
    EXPECT_EQ(c.xi_b, d.xi_b);
    EXPECT_EQ(c.fy, 435);
    EXPECT_EQ(c.fy_prime, 435);
    EXPECT_EQ(c.fy_axial, 400);
    EXPECT_EQ(c.concreteGrade, 70);
    EXPECT_EQ(c.steelClass, SteelClass::Class500);
    EXPECT_EQ(c.As, d.As);

    // Grade 1 of a frame: 0.60 for C70; the ratio is of the given force.
    const ColumnChecks checks = checkColumn(c, CheckOptions{}, {1});
    EXPECT_DOUBLE_EQ(checks.mu_N, 2000e3 / (31.8 * 240000));
    EXPECT_EQ(checks.muLimit, 0.60);
}

// The window's default column by the code: As = 2085.5, so 3Φ32 (2412.7; 5Φ25 2454.4, and six
// bars or more of Φ20 and Φ22 stand closer than 50), which passes every check.
TEST(ColumnOf, TheCodesDefaultColumnIsChecked) {
    const code2010::Design d =
        designed({3000e3, 300e6, 300e6, 4200, 400, 600, 35, "C30", "HRB335", false});
    const ColumnChecks checks = checkColumn(columnOf(d), CheckOptions{});
    ASSERT_TRUE(checks.bars);
    EXPECT_EQ(checks.bars->count, 3);
    EXPECT_EQ(checks.bars->diameter, 32);
    EXPECT_EQ(checkText(checks), "ok");
}

}  // namespace
}  // namespace korvane::checks
