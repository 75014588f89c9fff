#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvane {
namespace {

char* copy(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

char* fill(char* out, std::ptrdiff_t count, char c) {
    for (; count > 0; --count) *out++ = c;
    return out;
}

}  // namespace

char* writeNumberText(char* out, float value) {
    if (value == 0.0f) return copy(out, "0");
    if (std::isinf(value)) return copy(out, value < 0 ? "-inf" : "inf");
    if (std::isnan(value)) return copy(out, "nan");

    // Below 2^24 every integer is a single and its neighbours lie within 1, so no shorter decimal
    // reads back as it: its shortest digits are its own, in fixed notation. Most inputs and many
    // results are such whole numbers, and integer digits cost a fraction of the shortest search.
    if (std::fabs(value) < 16777216.0f && value == std::trunc(value))
        return std::to_chars(out, out + kNumberTextMax, static_cast<std::int32_t>(value)).ptr;

    // The scientific form gives the shortest digits and their exponent: "-1.0770991e+02".
    char sci[kNumberTextMax];
    const char* const sciEnd =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    if (*p == '-') *out++ = *p++;
    char digits[12];
    std::ptrdiff_t count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    const bool negativeExponent = p[1] == '-';
    int magnitude = 0;
    std::from_chars(p + 2, sciEnd, magnitude);
    const int exponent = negativeExponent ? -magnitude : magnitude;

    if (exponent < -5 || exponent > 14) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + count, out);
        }
        *out++ = 'E';
        *out++ = negativeExponent ? '-' : '+';
        if (magnitude < 10) *out++ = '0';
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        out = copy(out, "0.");
        out = fill(out, -exponent - 1, '0');
        return std::copy(digits, digits + count, out);
    }
    if (exponent + 1 >= count) {
        out = std::copy(digits, digits + count, out);
        return fill(out, exponent + 1 - count, '0');
    }
    out = std::copy(digits, digits + exponent + 1, out);
    *out++ = '.';
    return std::copy(digits + exponent + 1, digits + count, out);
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

}  // namespace korvane
