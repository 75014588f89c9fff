// Writing the sheet's HTML: text escaped into valid UTF-8, and a builder that puts markup, text and
// figures into one string.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "number_text.h"

namespace korvane::sheet {

// The bytes of a field as HTML text: markup characters escaped, and what is not UTF-8 (a label
// saved in GBK, say), a control character or a character that sets the direction of the text
// after it (U+202E and its kin) shown as U+FFFD, so that the file stays valid UTF-8 whatever the
// schedule held and no field turns the text around it.
void appendEscaped(std::string& out, std::string_view text);

// Writing HTML: raw markup with <<, escaped text with text(), and quantities with num(), which
// prints a single with the project's number text (a double is rounded to single first, once).
class Html {
  public:
    explicit Html(std::string& out) : m_out(out) {}
    Html& operator<<(std::string_view markup) {
        m_out += markup;
        return *this;
    }
    Html& operator<<(char c) {
        m_out += c;
        return *this;
    }
    Html& text(std::string_view text) {
        appendEscaped(m_out, text);
        return *this;
    }
    Html& num(float value) {
        char digits[kNumberTextMax];
        m_out.append(digits, writeNumberText(digits, value));
        return *this;
    }
    Html& num(double value) { return num(static_cast<float>(value)); }
    // A ratio as a percentage to two places, for reading beside its figure.
    Html& percent(double ratio) {
        fixed<64>(ratio * 100, 2);
        m_out += '%';
        return *this;
    }
    Html& whole(std::uint64_t value) {
        m_out += std::to_string(value);
        return *this;
    }
    // A drawing coordinate, to a tenth of a unit, a whole one without its ".0".
    Html& at(double value) {
        fixed<32>(value, 1);
        if (m_out.ends_with(".0")) m_out.resize(m_out.size() - 2);
        return *this;
    }

  private:
    // `value` to `places` decimals; nothing when it takes more than `Room` characters.
    template <std::size_t Room>
    void fixed(double value, int places) {
        char digits[Room];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, places);
        m_out.append(digits, written.ec == std::errc{} ? written.ptr : digits);
    }

    std::string& m_out;
};

}  // namespace korvane::sheet
