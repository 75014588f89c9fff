#include "lenient_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace korvane {
namespace {

TEST(LenientNumber, ReadsAsMuchAsFormsANumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"3000", 3000.0},
        {" 3 000", 3000.0},
        {"\t1\n2 . 5", 12.5},
        {"+7", 7.0},
        {"-60", -60.0},
        {"14,3", 14.0},
        {"1.2.3", 1.2},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1D3", 1000.0},
        {"2.5d-1", 0.25},
        {"1E + 2", 100.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1ex", 1.0},
        {"12abc", 12.0},
        {"4.2m", 4.2},
        {"0.0033", 0.0033},
        {"&H1F", 31.0},
        {"&hff", 255.0},
        {"&O17", 15.0},
        {"&o 7 7", 63.0},
        {"&H", 0.0},
        {"&X1", 0.0},
        {"&HFFFFFFFFFFFFFFFFF", 295147905179352825856.0},      // 17 digits, beyond 64 bits
        {"&O7777777777777777777777", 73786976294838206464.0},  // 2^66 - 1 rounds to 2^66
        {"abc", 0.0},
        {"", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"\r5", 0.0},  // a carriage return is not skipped
        {"1e-400", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(readLenient(c.text)),
                  std::bit_cast<std::uint64_t>(c.value))
            << '"' << c.text << "\" read as " << std::hexfloat << readLenient(c.text);
}

TEST(LenientNumber, SignOfZeroFollowsTheText) {
    EXPECT_TRUE(std::signbit(readLenient("-0")));
    EXPECT_TRUE(std::signbit(readLenient("-1e-999")));
    EXPECT_FALSE(std::signbit(readLenient("-x")));
}

TEST(LenientNumber, LongTextsRoundCorrectly) {
    // Digits far beyond a double's precision, and an exponent that brings them back.
    EXPECT_EQ(readLenient("0." + std::string(400, '0') + "1e401"), 1.0);
    EXPECT_EQ(readLenient(std::string(300, '9')), 1e300);
}

// Plain decimals, the common box content, must read exactly as std::from_chars reads them,
// whatever their length and the place of the point.
TEST(LenientNumber, PlainDecimalsAreCorrectlyRounded) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string digits = std::to_string(next() % 1'000'000'000'000'000'000u);
        digits.resize(1 + next() % digits.size());
        const std::size_t point = next() % (digits.size() + 1);
        const std::string sign = next() % 2 ? "-" : "";
        const std::string text = point < digits.size()
                                     ? sign + digits.substr(0, point) + "." + digits.substr(point)
                                     : sign + digits;
        double expected = 0;
        std::from_chars(text.data() + (text[0] == '-'), text.data() + text.size(), expected);
        if (text[0] == '-') expected = -expected;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(readLenient(text)),
                  std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

TEST(LenientNumber, BeyondDoubleRangeIsAnInfinityWithTheOverflowFlag) {
    for (const char* text :
         {"1e400", "-1e400", "923456789e300", "0.01e311", "1e99999999999999999999"}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const double value = readLenient(text);
        EXPECT_TRUE(std::isinf(value)) << text;
        EXPECT_EQ(std::signbit(value), text[0] == '-') << text;
        EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW)) << text;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(readLenient("0.001e-330"), 0.0);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
}

}  // namespace
}  // namespace korvane
