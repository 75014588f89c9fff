#include "lenient_number.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace korvane {

namespace {

// Walks the text while skipping the characters that never count, wherever they stand.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    // The next significant character, or -1 at the end.
    int peek() {
        while (m_pos < m_text.size() && skipped(m_text[m_pos])) ++m_pos;
        return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos]) : -1;
    }
    void advance() { ++m_pos; }

  private:
    static bool skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

int digitValue(int c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

double overflowed(bool negative) {
    // Beyond the double range: the infinity comes from an overflowing multiplication, so that the
    // overflow flag is raised where the arithmetic raises it (feraiseexcept may set a different
    // status word on some targets) and a tested input reports it.
    volatile double largest = std::numeric_limits<double>::max();
    const double infinity = largest * 2.0;
    return negative ? -infinity : infinity;
}

// "&H" and "&O" integers. The digits are turned into a hexadecimal significand so that
// std::from_chars rounds a value of any length correctly.
double readRadixInteger(Scanner& in, int radix) {
    std::string digits;
    for (int c = in.peek(); digitValue(c) < radix; c = in.peek()) {
        digits += static_cast<char>(c);
        in.advance();
    }
    if (digits.empty()) return 0.0;

    std::string hex;
    if (radix == 16) {
        hex = std::move(digits);
    } else {
        // Three bits an octal digit, regrouped into four-bit hexadecimal digits from the left,
        // after padding the front so that the last group ends on the last bit.
        static constexpr char kHexDigits[] = "0123456789abcdef";
        unsigned bits = 0;
        int count = static_cast<int>((4 - (3 * digits.size()) % 4) % 4);
        for (char d : digits) {
            bits = (bits << 3) | static_cast<unsigned>(d - '0');
            count += 3;
            if (count >= 4) {
                count -= 4;
                hex += kHexDigits[(bits >> count) & 0xF];
            }
        }
    }
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) return overflowed(false);
    return value;
}

// The first eight digits from p on are unrolled: straight-line code whose branches fall through
// goes in faster than a loop that takes a branch back for every digit.
void digitRun(const char*& p, const char* end, std::uint64_t& mantissa) {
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

// A plain decimal with a sign or more than eight characters, such as "-14.3". With at most 15
// digits it is an integer below 2^53 divided by a power of ten up to 10^22: both are exact doubles,
// so the one correctly rounded division gives the correctly rounded value, and a whole number needs
// none. False for anything else, which takes the general path.
bool readPlainDecimal(std::string_view text, double& value) {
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
    if (fractionDigits > 0) magnitude /= lenient::kPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double lenient::readGeneral(std::string_view text) {
    Scanner in(text);

    int c = in.peek();
    if (c == '&') {
        in.advance();
        c = in.peek();
        in.advance();
        if (c == 'H' || c == 'h') return readRadixInteger(in, 16);
        if (c == 'O' || c == 'o') return readRadixInteger(in, 8);
        return 0.0;
    }

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.advance();
    }

    // The significant characters go into a compact buffer in the form std::from_chars reads.
    std::string number;
    bool seenPoint = false;
    bool seenDigit = false;
    for (c = in.peek(); isDigit(c) || (c == '.' && !seenPoint); c = in.peek()) {
        seenDigit = seenDigit || isDigit(c);
        seenPoint = seenPoint || c == '.';
        number += static_cast<char>(c);
        in.advance();
    }
    if (!seenDigit) return 0.0;

    // Exponent part, taken only when at least one digit follows the letter and its sign. Nothing is
    // read after it, so a letter without digits needs no stepping back.
    std::int64_t exponent = 0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        in.advance();
        bool expNegative = false;
        std::string expText;
        int s = in.peek();
        if (s == '+' || s == '-') {
            expNegative = s == '-';
            in.advance();
        }
        for (int d = in.peek(); isDigit(d); d = in.peek()) {
            expText += static_cast<char>(d);
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (d - '0');
            in.advance();
        }
        if (!expText.empty()) {
            number += expNegative ? "e-" : "e";
            number += expText;
            if (expNegative) exponent = -exponent;
        }
    }

    double magnitude = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                           std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading digit: integer digits from the first nonzero one, or the
        // zeros after the point before it.
        std::int64_t lead = 0;
        const std::size_t first = number.find_first_of("123456789");
        const std::size_t point = number.find('.');
        const std::size_t end = point == std::string::npos ? number.find('e') : point;
        const std::size_t intEnd = end == std::string::npos ? number.size() : end;
        if (first < intEnd)
            lead = static_cast<std::int64_t>(intEnd - first) - 1;
        else
            lead = -static_cast<std::int64_t>(first - point);
        if (lead + exponent >= 0) return overflowed(negative);
        return negative ? -0.0 : 0.0;
    }
    return negative ? -magnitude : magnitude;
}

double lenient::readNotShort(std::string_view text) {
    if (double value; readPlainDecimal(text, value)) return value;
    return readGeneral(text);
}

}  // namespace korvane
