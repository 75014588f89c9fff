#include "number_text.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// Digits put together in registers, where the compiler has 128-bit integers on a little-endian
// target; a portable build (KORVANE_PORTABLE) writes them two at a time from a table instead.
#if !defined(KORVANE_PORTABLE) && defined(__SIZEOF_INT128__) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define KORVANE_DIGITS_IN_REGISTERS 1
#endif

namespace korvane {
namespace {

// The decimal exponents of the leading digit that are written in fixed notation.
constexpr int kLowestFixedExponent = -5;
constexpr int kHighestFixedExponent = 14;

// The shortest digits and their exponent come from fmt's Dragonbox core: value = significand ·
// 10^exponent, with the fewest significant digits that read back as the same single, the nearest
// such digits to the value when several are as short, and no trailing zeros.
struct Decimal {
    std::uint32_t significand;
    int exponent;
};

Decimal shortest(float magnitude) {
    const auto d = fmt::detail::dragonbox::to_decimal(magnitude);
    return {d.significand, d.exponent};
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n, one for zero: the binary length times log10(2) (1233/4096, close
// enough below 2^32) gives the count or one less, and one comparison settles which; the first
// entry is 0 so that every n below 8, whose guess is 0, counts one digit.
int digitCount(std::uint32_t n) {
    static constexpr std::uint32_t kPowers[] = {0,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
    const unsigned guess = (std::bit_width(n | 1) * 1233) >> 12;
    return static_cast<int>(guess + (n >= kPowers[guess]));
}

// The `count` decimal digits of n, most significant first, as the start of sixteen bytes written
// at `out` (the rest is left for what follows to overwrite). Where the compiler has 128-bit
// integers the ten digits are put together in registers and shifted into place: the same steps
// for every length, so that lengths varying from row to row cost no mispredicted branch, and one
// store of the result, which a later load of it can take whole.
#if KORVANE_DIGITS_IN_REGISTERS
__extension__ typedef unsigned __int128 Digits;

std::uint64_t pair(std::uint32_t n) {
    std::uint16_t chars;
    std::memcpy(&chars, kPairs + 2 * n, 2);
    return chars;
}

// The last eight digits of n (all of them below 10^8) as eight characters, most significant first
// in memory. The halves, their halves and those halves' digits are split in the lanes of one
// register by multiplying with a reciprocal: each step is one multiplication for all the lanes,
// where division by 100 per pair would chain a multiplication and a table load per pair. `high` is
// the upper half, n / 10^4 % 10^4, which a caller that knows n to be below 10^8 has without the
// remainder.
std::uint64_t eightDigits(std::uint32_t n, std::uint32_t high) {
    // Four digits a lane: the high half first.
    std::uint64_t v = std::uint64_t{high} | std::uint64_t{n % 10000} << 32;
    // v / 100 per lane (exact below 10^4; a product stays within its lane), then the two-digit
    // quotient in the lane's low half and the remainder in its high half.
    const std::uint64_t hundreds = (v * 10486 >> 20) & 0x0000007F0000007F;
    v = hundreds | (v - hundreds * 100) << 16;
    // v / 10 per 16-bit lane (exact below 179), then the tens in the low byte, the units above.
    const std::uint64_t tens = (v * 103 >> 10) & 0x000F000F000F000F;
    v = tens | (v - tens * 10) << 8;
    return v + 0x3030303030303030;
}

// The `count` digits of n as the low bytes of a register, the rest zero. Nearly every number has
// at most eight, which one 64-bit shift puts in place; nine or ten take a 128-bit register.
__attribute__((always_inline)) inline std::uint64_t shortDigitBytes(std::uint32_t n, int count) {
    return eightDigits(n, n / 10000) >> (8 * (8 - count));
}

// The last eight digits' halves are taken from n itself, not from its remainder by 10^8, so that
// they need not wait for that.
__attribute__((always_inline)) inline Digits longDigitBytes(std::uint32_t n, int count) {
    return (Digits{eightDigits(n, n / 10000 % 10000)} << 16 | pair(n / 100000000)) >>
           (8 * (10 - count));
}

__attribute__((always_inline)) inline void writeDigits(char* out, std::uint32_t n, int count) {
    if (count <= 8) [[likely]] {
        const std::uint64_t digits = shortDigitBytes(n, count);
        std::memcpy(out, &digits, 8);
        return;
    }
    const Digits digits = longDigitBytes(n, count);
    std::memcpy(out, &digits, 16);
}

// The digits with a point after the first `whole` of them (fewer than `count`, at most nine), for
// the numbers of nine or ten digits: all the digits, then those after the point stored again one
// place further on, and the point in the gap. Stores only: bytes read back just after being
// written, to be moved, would wait for the write to finish. Out of line, being rare, so that the
// common path needs fewer registers saved.
[[gnu::noinline]] void writeDigitsWithPoint(char* out, std::uint32_t n, int count, int whole) {
    const Digits digits = longDigitBytes(n, count);
    std::memcpy(out, &digits, 16);
    // At most eight digits follow the point.
    const auto fraction = static_cast<std::uint64_t>(digits >> (8 * whole));
    std::memcpy(out + whole + 1, &fraction, 8);
    out[whole] = '.';
}
#else
void writeDigits(char* out, std::uint32_t n, int count) {
    char* p = out + count;
    while (n >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (n >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * n, 2);
    } else {
        *--p = static_cast<char>('0' + n);
    }
}

void writeDigitsWithPoint(char* out, std::uint32_t n, int count, int whole) {
    writeDigits(out + 1, n, count);
    std::memmove(out, out + 1, static_cast<std::size_t>(whole));
    out[whole] = '.';
}

#endif

char* copy(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

char* writeNumberText(char* out, float value) {
    // The special values by their bits: one test for both zeros, and one for infinities and NaNs.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitudeBits = bits & 0x7FFFFFFF;
    if (magnitudeBits == 0) return copy(out, "0", 1);
    if (magnitudeBits >= 0x7F800000) {
        if (magnitudeBits > 0x7F800000) return copy(out, "nan", 3);
        return value < 0 ? copy(out, "-inf", 4) : copy(out, "inf", 3);
    }
    if (bits >> 31) *out++ = '-';
    const auto magnitude = std::bit_cast<float>(magnitudeBits);

    // Below 2^24 every integer is a single and its neighbours lie within 1, so no shorter decimal
    // reads back as it: its shortest digits are its own, in fixed notation. Most inputs and many
    // results are such whole numbers, and their digits cost less than the shortest search. Below
    // 2^24 the conversion to an integer and back is exact for a whole number and changes any other.
    if (magnitude < 16777216.0f) {
        const auto n = static_cast<std::uint32_t>(magnitude);
        if (static_cast<float>(n) == magnitude) {
            const int count = digitCount(n);
            writeDigits(out, n, count);
            return out + count;
        }
    }

    const Decimal d = shortest(magnitude);
    const int count = digitCount(d.significand);
    const int exponent = d.exponent + count - 1;  // of the leading digit

    if (exponent < kLowestFixedExponent || exponent > kHighestFixedExponent) {
        // d.ddd, the point after the leading digit: the digits go one place further on and the
        // leading one comes back in front of the point.
        writeDigits(out + 1, d.significand, count);
        out[0] = out[1];
        if (count > 1) {
            out[1] = '.';
            out += count + 1;
        } else {
            out += 1;
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const auto magnitudeOfExponent =
            static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
        // Two digits at least; a single's exponent has at most two.
        std::memcpy(out, kPairs + 2 * magnitudeOfExponent, 2);
        return out + 2;
    }
#if KORVANE_DIGITS_IN_REGISTERS
    if (count <= 8 && exponent + 1 < count) [[likely]] {
        // A point before the digits, "0." and the zeros before the leading digit (at most four),
        // or among them: each is two stores of eight bytes and the point, chosen without a branch,
        // since values on either side of 1 alternate from row to row.
        const std::uint64_t digits = shortDigitBytes(d.significand, count);
        const bool below = exponent < 0;
        const int whole = exponent + 1;  // the digits before the point, in the second form
        std::uint64_t zeros;
        std::memcpy(&zeros, "0.000000", 8);
        const std::uint64_t first = below ? zeros : digits;
        const std::uint64_t second = digits >> (below ? 0 : 8 * whole);
        const int secondAt = below ? 1 - exponent : whole + 1;
        std::memcpy(out, &first, 8);
        std::memcpy(out + secondAt, &second, 8);
        out[below ? 1 : whole] = '.';
        return out + (below ? secondAt : 1) + count;
    }
#endif
    if (exponent < 0) {
        // "0.", then the zeros after the point before the leading digit (at most four).
        std::memcpy(out, "0.00000", 7);
        out += 1 - exponent;
        writeDigits(out, d.significand, count);
        return out + count;
    }
    if (exponent + 1 >= count) {
        // A whole number: the digits, then zeros up to the units place.
        writeDigits(out, d.significand, count);
        std::memset(out + count, '0', static_cast<std::size_t>(exponent + 1 - count));
        return out + exponent + 1;
    }
    // The integer digits, the point, then the rest.
    writeDigitsWithPoint(out, d.significand, count, exponent + 1);
    return out + count + 1;
}

std::string numberText(float value) {
    char text[kNumberTextMax];
    return std::string(text, writeNumberText(text, value));
}

std::string captionText(float value) {
    std::string text = numberText(value);
    if (text.front() != '-') text.insert(text.begin(), ' ');
    return text;
}

namespace {

// The shortest digits of a positive finite double from std::to_chars in its scientific form,
// "d.ddde+XX": the digits without the point, and the decimal exponent of the leading one.
struct DoubleDigits {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

DoubleDigits shortestDigits(double magnitude) {
    char scientific[kDoubleTextMax];
    const char* const end = std::to_chars(std::begin(scientific), std::end(scientific), magnitude,
                                          std::chars_format::scientific)
                                .ptr;
    DoubleDigits d;
    const char* p = scientific;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    if (p != end) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        std::from_chars(p, end, d.exponent);
        if (negative) d.exponent = -d.exponent;
    }
    return d;
}

}  // namespace

char* writeDoubleText(char* out, double value) {
    if (value == 0) return copy(out, "0", 1);
    if (std::isnan(value)) return copy(out, "nan", 3);
    if (std::isinf(value)) return value < 0 ? copy(out, "-inf", 4) : copy(out, "inf", 3);
    if (std::signbit(value)) *out++ = '-';
    const DoubleDigits d = shortestDigits(std::fabs(value));
    const auto count = static_cast<std::size_t>(d.count);
    const int exponent = d.exponent;
    if (exponent < kLowestFixedExponent || exponent > kHighestFixedExponent) {
        *out++ = d.digits[0];
        if (count > 1) {
            *out++ = '.';
            out = copy(out, d.digits + 1, count - 1);
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitudeOfExponent = exponent < 0 ? -exponent : exponent;
        if (magnitudeOfExponent >= 100) *out++ = static_cast<char>('0' + magnitudeOfExponent / 100);
        return copy(out, kPairs + 2 * (magnitudeOfExponent % 100), 2);
    }
    if (exponent < 0) {
        // "0.", then the zeros after the point before the leading digit.
        out = copy(out, "0.00000", static_cast<std::size_t>(1 - exponent));
        return copy(out, d.digits, count);
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;  // the digits before the point
    if (whole >= count) {
        // A whole number: the digits, then zeros up to the units place.
        out = copy(out, d.digits, count);
        std::memset(out, '0', whole - count);
        return out + (whole - count);
    }
    out = copy(out, d.digits, whole);
    *out++ = '.';
    return copy(out, d.digits + whole, count - whole);
}

std::string doubleText(double value) {
    char text[kDoubleTextMax];
    return std::string(text, writeDoubleText(text, value));
}

}  // namespace korvane
