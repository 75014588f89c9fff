/*
 * Pins the number texts of singles and doubles in two ways. Tables fix the exact text at the
 * places where the notation changes, and sweeps step through bit patterns and read each text back
 * with std::from_chars. The sweep over singles also compares digit counts with std::to_chars,
 * since a text can read back correctly and still be longer than needed.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvane {
namespace {

float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// The rows sit on both sides of each switch: 1e-5 and 1e14 are the last powers of ten in fixed
// notation, 9.99e-6 and 1e15 already take an exponent. 16777215 takes the whole-number shortcut of
// writeNumberText, while 16777216 goes through the shortest-digit search.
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
        {16777215.0f, "16777215"},  // the last whole number below 2^24
        {16777216.0f, "16777216"},
        {-16777218.0f, "-16777218"},
        {123456789.0f, "123456790"},  // the single 123456792 needs only eight digits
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

// Across the whole range of singles: the text reads back as the same single, with as many
// significant digits as the shortest form and no more.
TEST(NumberText, ReadsBackAsTheSameSingle) {
    // The counter has 64 bits so that it can pass 2^32 and end the loop; about 106,000 patterns
    // are tried, of both signs. Neither zero is among them: -0 is written "0" and would fail the
    // bit comparison below.
    for (std::uint64_t bits = 1; bits < 0x1'0000'0000; bits += 40503) {
        const float value = fromBits(static_cast<std::uint32_t>(bits));
        // "nan" keeps neither sign nor payload, so its bits could not match.
        if (std::isnan(value)) continue;
        const std::string text = numberText(value);
        float back = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        // from_chars stops quietly at the first character it cannot use, so the end pointer must
        // be checked too.
        ASSERT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value))
            << std::hexfloat << value << " written as " << text;

        char shortest[32];
        const char* end =
            std::to_chars(shortest, shortest + 32, value, std::chars_format::scientific).ptr;
        const char* begin = shortest;
        const std::string sci(begin, std::find(begin, end, 'e'));
        // Counts from the first nonzero digit to the last, so zeros that only place the point drop
        // out: "0.0033" gives 2 and "123456790" gives 8, as "1.2345679" does. The text needs a
        // nonzero digit, or both searches find nothing.
        const auto significant = [](const std::string& s) {
            const auto first = s.find_first_not_of("-0.");
            const auto last = s.find_last_not_of("0.E+-");
            return std::count_if(s.begin() + static_cast<std::ptrdiff_t>(first),
                                 s.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                 [](char c) { return c >= '0' && c <= '9'; });
        };
        // Exponent digits must go first: "1.5E+20" would otherwise count 3 instead of 2.
        const std::string mantissa = text.substr(0, text.find('E'));
        ASSERT_EQ(significant(mantissa), significant(sci)) << text << " vs " << sci;
    }
}

// Negative zero gets the blank because numberText has already dropped its sign.
TEST(NumberText, CaptionPutsBlankOrSignBeforeDigits) {
    EXPECT_EQ(captionText(1845.438f), " 1845.438");
    EXPECT_EQ(captionText(-107.709908f), "-107.70991");
    EXPECT_EQ(captionText(0.0f), " 0");
    EXPECT_EQ(captionText(-0.0f), " 0");
    EXPECT_EQ(captionText(-std::numeric_limits<float>::infinity()), "-inf");
}

// A double takes the single's notation with its own shortest digits, which are usually more.
TEST(DoubleText, ChoosesFixedOrExponentFormWithTheDoublesDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3000000.0, "3000000"},
        {2085.52344911312, "2085.52344911312"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.1015116666666667, "1.1015116666666667"},
        {0.0033, "0.0033"},
        {-110.15116666666667, "-110.15116666666667"},
        {1e-5, "0.00001"},
        {1.2345e-5, "0.000012345"},
        {9.99e-6, "9.99E-06"},
        {1e14, "100000000000000"},
        {123456789012345.67, "123456789012345.67"},
        {9007199254740993.0, "9.007199254740992E+15"},  // 2^53 + 1 is not a double
        {1e15, "1E+15"},
        {-2.5e-30, "-2.5E-30"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(doubleText(c.value), c.text) << std::hexfloat << c.value;
}

// Across the range of doubles: the text reads back as the same double, never longer than the room.
TEST(DoubleText, ReadsBackAsTheSameDouble) {
    // Stopping below the bits of infinity leaves only finite values, so no NaN test is needed; the
    // sign comes from the negation.
    for (std::uint64_t bits = 1; bits < 0x7FF0'0000'0000'0000; bits += 0x0000'6A09'E667'F3BD) {
        for (const double value : {std::bit_cast<double>(bits), -std::bit_cast<double>(bits)}) {
            const std::string text = doubleText(value);
            // The longest texts take 24 characters, such as a sign, 17 digits, a point and
            // "E-308".
            ASSERT_LE(text.size(), kDoubleTextMax);
            double back = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value))
                << std::hexfloat << value << " written as " << text;
        }
    }
}

}  // namespace
}  // namespace korvane
