// Number text shared by the report, the result captions and the batch tool: the shortest decimal
// digits that read back as the same single (or double), in plain notation for everyday
// magnitudes.
#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Shortest round-trip digits (those std::to_chars picks for the float). Fixed notation when the
// decimal exponent of the leading digit is from -5 to 14 ("300000000", "0.0033", "1845.438"),
// otherwise "d.dddE+XX" with a sign and at least two exponent digits ("1.5E+20", "3E-06"). A '-'
// before a negative value, nothing before another; zero of either sign is "0"; infinities are
// "inf" and "-inf". No grouping, and '.' whatever the locale.
std::string numberText(float value);

// The same text written to `out`, which must hold kNumberTextMax characters; returns the end. The
// bytes after the end, up to kNumberTextMax, may be overwritten.
inline constexpr std::size_t kNumberTextMax = 24;
char* writeNumberText(char* out, float value);

// The text of a result caption: one blank before a value that is not negative, zero included, and
// the '-' before a negative one, then the digits of numberText.
std::string captionText(float value);

// The same rules for a double: the shortest digits that read back as the same double (those
// std::to_chars picks for it), in the same notation; an exponent of three digits where it needs
// them ("1E-300"). `out` must hold kDoubleTextMax characters; returns the end.
inline constexpr std::size_t kDoubleTextMax = 32;
char* writeDoubleText(char* out, double value);
std::string doubleText(double value);

}  // namespace korvane
