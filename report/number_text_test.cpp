#include "number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace korvane {
namespace {

float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

TEST(NumberText, ChoosesFixedOrExponentForm) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {3000000.0f, "3000000"},
        {300000000.0f, "300000000"},
        {14.3f, "14.3"},
        {0.0033f, "0.0033"},
        {0.55f, "0.55"},
        {1845.438f, "1845.438"},
        {-107.709908f, "-107.70991"},
        {0.76270723f, "0.76270723"},
        {1e-5f, "0.00001"},
        {9.99e-6f, "9.99E-06"},
        {3e-6f, "3E-06"},
        {1e14f, "100000000000000"},
        {1e15f, "1E+15"},
        {1.5e20f, "1.5E+20"},
        {-2.5e-30f, "-2.5E-30"},
        {fromBits(0x7f7fffff), "3.4028235E+38"},  // largest finite single
        {fromBits(0x00000001), "1E-45"},          // smallest subnormal
        {0.0f, "0"},
        {-0.0f, "0"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << std::hexfloat << c.value;
}

TEST(NumberText, CaptionPutsBlankOrSignBeforeDigits) {
    EXPECT_EQ(captionText(1845.438f), " 1845.438");
    EXPECT_EQ(captionText(-107.709908f), "-107.70991");
    EXPECT_EQ(captionText(0.0f), " 0");
    EXPECT_EQ(captionText(-0.0f), " 0");
    EXPECT_EQ(captionText(-std::numeric_limits<float>::infinity()), "-inf");
}

}  // namespace
}  // namespace korvane
