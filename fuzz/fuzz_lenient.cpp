// Fuzz target for the lenient number reader: any bytes, no crash, the same bits every time, never a
// NaN, only the overflow flag raised and only for an infinity, and the value that the C library's
// own conversions give wherever they can express the text.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "lenient_number.h"

namespace {

using korvane::fuzz::require;
using korvane::fuzz::sameBytes;

bool skipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An independent reading of the same rules through strtod, which is correctly rounded in glibc.
// The blanks go first; what is left is cut down to characters that strtod reads the same way, so
// that it cannot take "0x", "inf" or "nan" for a number. Octal integers too long for 64 bits are
// left out.
std::optional<double> reference(std::string_view text) {
    std::string s;
    for (char c : text)
        if (!skipped(c)) s += c;

    if (!s.empty() && s[0] == '&') {
        const char radix = s.size() > 1 ? s[1] : '\0';
        std::size_t i = 2;
        if (radix == 'H' || radix == 'h') {
            std::string hex = "0x";
            while (i < s.size() && isHexDigit(s[i])) hex += s[i++];
            return hex.size() == 2 ? 0.0 : std::strtod(hex.c_str(), nullptr);
        }
        if (radix == 'O' || radix == 'o') {
            std::uint64_t value = 0;
            int significant = 0;
            for (; i < s.size() && s[i] >= '0' && s[i] <= '7'; ++i) {
                if (value != 0 && ++significant > 20) return std::nullopt;
                value = value * 8 + static_cast<std::uint64_t>(s[i] - '0');
            }
            return static_cast<double>(value);
        }
        return 0.0;
    }

    std::string decimal;
    for (char c : s) {
        if (isDecimalDigit(c) || c == '+' || c == '-' || c == '.')
            decimal += c;
        else if (c == 'e' || c == 'E' || c == 'd' || c == 'D')
            decimal += 'e';
        else
            break;
    }
    return std::strtod(decimal.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::feclearexcept(FE_ALL_EXCEPT);
    const double first = korvane::readLenient(text);
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const double second = korvane::readLenient(text);

    require(sameBytes(first, second), "two readings of one text give the same bits");
    require(!std::isnan(first), "a reading is never a NaN");
    // A tested input would otherwise report the wrong kind of fault, or one that did not happen.
    require((raised & (FE_INVALID | FE_DIVBYZERO)) == 0,
            "reading raises no invalid-operation or division-by-zero flag");
    require(((raised & FE_OVERFLOW) != 0) == std::isinf(first),
            "the overflow flag is raised exactly when the reading is an infinity");

    if (const auto expected = reference(text))
        require(sameBytes(first, *expected), "the reading agrees with strtod");
    return 0;
}
