// Lenient number reading: the text of an input box becomes a double, never an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvane {

// Blanks, tabs and line feeds are skipped wherever they stand. Then an optional sign, decimal
// digits with at most one period, and an optional exponent (E or D in either case, optional sign,
// digits); reading stops at the first character that cannot continue the number, and a text that
// does not start with a number reads as 0. "&H" or "&O" (either case) starts a hexadecimal or octal
// integer instead, read as a non-negative value of any length.
//
// The result is correctly rounded. A value beyond the double range reads as an infinity of its sign
// and raises the floating-point overflow flag; one below the smallest subnormal reads as a zero of
// its sign. "-0" reads as negative zero.
double readLenient(std::string_view text);

namespace lenient {

// Every text: the whole rule above.
double readGeneral(std::string_view text);

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits from p on are added to `mantissa` and p is left after them. The first eight are
// unrolled: the readings of a calculation are bound by how fast the processor can take in their
// instructions, and straight-line code whose branches fall through goes in faster than a loop
// that takes a branch back for every digit.
inline void digitRun(const char*& p, const char* end, std::uint64_t& mantissa) {
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
    for (int i = 0; i < 8; ++i) {
        if (p == end || static_cast<unsigned char>(*p - '0') >= 10) return;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
    }
    while (p < end && static_cast<unsigned char>(*p - '0') < 10)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
}

// The usual content of a box is a plain decimal such as "3000" or "-14.3", with nothing to skip.
// With at most 15 digits it is an integer below 2^53 divided by a power of ten up to 10^22: both
// are exact doubles, so the one correctly rounded division gives the correctly rounded value, and a
// whole number needs none. False for anything else, which takes the general path. Inline, so that
// the eleven readings of a calculation overlap.
inline bool readPlainDecimal(std::string_view text, double& value) {
    if (text.empty() || text.size() > 17) return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    std::uint64_t mantissa = 0;
    const char* const first = p;
    digitRun(p, end, mantissa);
    auto digits = p - first;
    std::ptrdiff_t fractionDigits = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        digitRun(p, end, mantissa);
        fractionDigits = p - fraction;
        digits += fractionDigits;
    }
    if (p != end || digits == 0 || digits > 15) return false;
    // Below 10^15, so the signed conversion, which needs no test of the top bit, is exact.
    double magnitude = static_cast<double>(static_cast<std::int64_t>(mantissa));
    if (fractionDigits > 0) magnitude /= kPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace lenient

inline double readLenient(std::string_view text) {
    if (double value; lenient::readPlainDecimal(text, value)) return value;
    return lenient::readGeneral(text);
}

}  // namespace korvane
