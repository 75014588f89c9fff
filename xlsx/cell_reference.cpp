// Column letters are a base-26 numeral without a zero: A..Z, then AA..ZZ, then AAA...
#include "cell_reference.h"

#include <algorithm>
#include <charconv>

namespace korvane::xlsx {
namespace {

// Converts both ways between positions counted from 0 and references such as "AA10". The letters
// pass through a number counted from 1, as their numeral has no zero. Reading checks the
// worksheet's limits; writing leaves them to the caller.
constexpr std::uint32_t kLetters = 26;
constexpr std::size_t kMaxLetters = 3;  // XFD

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<std::uint32_t> columnIndex(std::string_view letters) {
    if (letters.empty() || letters.size() > kMaxLetters) return std::nullopt;
    std::uint32_t number = 0;  // from 1
    for (char c : letters) {
        if (!isLetter(c)) return std::nullopt;
        const char upper = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
        // "AA" gives 1, then 1 * 26 + 1 = 27, so index 26. Three letters reach at most 18278, so
        // nothing overflows.
        number = number * kLetters + static_cast<std::uint32_t>(upper - 'A' + 1);
    }
    if (number > kMaxColumns) return std::nullopt;
    return number - 1;
}

std::string columnLetters(std::uint32_t index) {
    std::string letters;
    // Taking 1 off before each division makes Z a digit: 26 gives 'Z' and ends, 27 gives 'A' and
    // leaves 1, another 'A'. The last letter comes first, hence the reversal.
    for (std::uint32_t number = index + 1; number > 0; number = (number - 1) / kLetters)
        letters += static_cast<char>('A' + (number - 1) % kLetters);
    std::reverse(letters.begin(), letters.end());
    return letters;
}

std::optional<CellPosition> parseCellReference(std::string_view reference) {
    const std::size_t digits = reference.find_first_of("0123456789");
    if (digits == std::string_view::npos) return std::nullopt;
    const auto column = columnIndex(reference.substr(0, digits));
    // Without a leading zero the row is at least 1, so row - 1 below cannot wrap.
    if (!column || reference[digits] == '0') return std::nullopt;
    std::uint32_t row = 0;
    const char* const end = reference.data() + reference.size();
    const auto [stop, ec] = std::from_chars(reference.data() + digits, end, row);
    if (ec != std::errc() || stop != end || row > kMaxRows) return std::nullopt;
    return CellPosition{row - 1, *column};
}

std::string cellReference(CellPosition position) {
    return columnLetters(position.column) + std::to_string(position.row + 1);
}

}  // namespace korvane::xlsx
