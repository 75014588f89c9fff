// A worksheet's cell references: column letters A to XFD, rows 1 to 1048576, as in "AA10".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::xlsx {

// The size of a worksheet.
inline constexpr std::uint32_t kMaxColumns = 16384;  // A to XFD
inline constexpr std::uint32_t kMaxRows = 1048576;

// The column index of column letters, from 0: "A" is 0, "Z" 25, "AA" 26, "XFD" 16383. Upper or
// lower case; none for anything else, an empty text or a column beyond XFD.
std::optional<std::uint32_t> columnIndex(std::string_view letters);

// The letters of a column index from 0, which must be below kMaxColumns.
std::string columnLetters(std::uint32_t index);

// A cell reference: its row and column, both from 0.
struct CellPosition {
    std::uint32_t row;
    std::uint32_t column;
};

// "B3" as {row 2, column 1}; none for a malformed reference or one outside the worksheet. The
// absolute form ("$B$3") is not a cell's own reference and is not read.
std::optional<CellPosition> parseCellReference(std::string_view reference);

// "B3" for {row 2, column 1}.
std::string cellReference(CellPosition position);

}  // namespace korvane::xlsx
