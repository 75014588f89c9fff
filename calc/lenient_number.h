// Lenient number reading: the text of an input box becomes a double, never an error.
#pragma once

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

}  // namespace korvane
