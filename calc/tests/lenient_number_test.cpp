#include "lenient_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "guard_page.h"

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

// Short texts take their own way through the reading. Every text of up to five characters over
// an alphabet that forms digits, periods and what ends or spoils a number, and longer ones at
// random, must read bit for bit as the general rule reads them.
TEST(LenientNumber, ShortTextsReadAsTheGeneralRule) {
    static constexpr std::string_view kAlphabet = "0159.-e x\xB0";
    const auto expectSame = [](std::string_view text) {
        const double fast = readLenient(text);
        const double general = lenient::readGeneral(text);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(general))
            << "\"" << text << "\" reads as " << std::hexfloat << fast << ", not " << general;
    };
    std::string text;
    for (std::size_t length = 1; length <= 5; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i) count *= kAlphabet.size();
        text.assign(length, ' ');
        for (std::size_t n = 0; n < count; ++n) {
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= kAlphabet.size())
                text[i] = kAlphabet[rest % kAlphabet.size()];
            expectSame(text);
        }
    }
    std::uint64_t state = 0x2545F4914F6CDD1Du;
    for (int n = 0; n < 300000; ++n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        text.assign(6 + state % 3, ' ');
        // Mostly digits, so that whole numbers and decimals of every shape come up.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned pick = (state >> (8 + 5 * i)) & 31;
            text[i] =
                pick < 20 ? static_cast<char>('0' + pick % 10) : kAlphabet[pick % kAlphabet.size()];
        }
        expectSame(text);
    }
}

#if defined(__unix__)
// A short text is loaded as a whole word: the load must stay within what may be read, whether the
// text ends right at an unreadable page or a few bytes before it.
TEST(LenientNumber, ShortTextsEndingAtAnUnreadablePage) {
    GuardPage guard;
    ASSERT_TRUE(guard.ready());
    for (std::string_view text : {"7", "35", "4.2", "14.3", "0.55", "3000.", "200000", "0.0033"})
        for (std::size_t slack = 0; slack < 8; ++slack) {
            const char* const at = guard.place(std::string(text) + std::string(slack, 'x'));
            const std::string_view placed(at, text.size());
            EXPECT_EQ(readLenient(placed), lenient::readGeneral(text)) << text << " " << slack;
        }
}
#endif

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
