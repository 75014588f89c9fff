// UTF-8 as a workbook needs it: every text in a workbook is Unicode, and its width in a column is
// counted in characters, East Asian wide ones twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::xlsx {

// What stands for a character that cannot be given.
inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-8 form of a code point, which must be a Unicode scalar value.
void appendUtf8(std::string& out, std::uint32_t point);

// The text with every byte that does not belong to a well-formed UTF-8 sequence, and every NUL,
// replaced by U+FFFD, so that no text makes a workbook unreadable.
std::string wellFormedUtf8(std::string_view text);

// The width a well-formed UTF-8 text takes in a column, in widths of a digit: 1 for each
// character, 2 for a wide one (CJK ideographs, kana, hangul, full-width forms).
std::size_t displayWidth(std::string_view text);

}  // namespace korvane::xlsx
