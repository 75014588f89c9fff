// Helpers of the calculation tests: bit-exact comparison of singles with hexfloats in the failure
// text, and input sets made from the default texts.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "calculation.h"
#include "column_design.h"
#include "fault.h"
#include "input_texts.h"

namespace korvane {

// A fault in a failure message by its text, "division by zero at e0".
inline void PrintTo(const CalcFault& fault, std::ostream* os) {
    *os << describe(fault);
}

}  // namespace korvane

namespace korvane::testing {

inline ::testing::AssertionResult sameSingle(const char* actualExpr, const char* expectedExpr,
                                             float actual, float expected) {
    if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected))
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << actualExpr << " is " << std::hexfloat << actual << " (" << std::defaultfloat
        << std::setprecision(9) << actual << "), expected " << expectedExpr << " = "
        << std::hexfloat << expected << " (" << std::defaultfloat << std::setprecision(9)
        << expected << ")";
    return ::testing::AssertionFailure() << out.str();
}

#define EXPECT_SINGLE(actual, expected) \
    EXPECT_PRED_FORMAT2(::korvane::testing::sameSingle, actual, expected)

// Records compared byte for byte: every field, the echo, and the sign of zero.
inline bool identical(const ColumnDesign& a, const ColumnDesign& b) {
    return std::memcmp(&a, &b, sizeof(ColumnDesign)) == 0;
}

}  // namespace korvane::testing
