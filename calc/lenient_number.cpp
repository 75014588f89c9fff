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

}  // namespace korvane
