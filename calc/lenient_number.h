// Lenient number reading: the text of an input box becomes a double, never an error.
#pragma once

#include <cstddef>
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
//
// This is the calculation's own reading: a short plain decimal, the usual content of a box, is read
// with word operations (fast/short_text.h), any other text by readNotShort.
double readLenient(std::string_view text);

namespace lenient {

// Every text: the whole rule above.
double readGeneral(std::string_view text);

// Any text that is not a short plain decimal (one to eight characters, digits and at most one
// period): a signed or longer plain decimal, read with an integer mantissa, or else the general
// rule.
double readNotShort(std::string_view text);

inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace lenient

}  // namespace korvane
