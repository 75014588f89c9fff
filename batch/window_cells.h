// The inputs of a row of the window's method read strictly (cell_reading.h), with the batch tool's
// own checks of them: N must be a compression, and M is taken by its magnitude, since the same
// steel on both faces makes the sign of the moment no matter to the steel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation.h"
#include "cell_reading.h"

namespace korvane::batch {

class WindowCells {
  public:
    explicit WindowCells(TextEncoding encoding) : m_cells(encoding, kInputCount) {}

    // The input texts of the row of `fields`, on `line`, whose input i is in field
    // inputField[i], into `texts`; M without its sign, and `negativeM` then true. The fault that
    // refuses the row, if any. The texts stay valid until the next row.
    std::optional<std::string> read(const std::vector<std::string_view>& fields,
                                    const std::array<std::size_t, kInputCount>& inputField,
                                    std::int64_t line, InputTexts& texts, bool& negativeM);
    // The fault of the last read() that refused its row, in Chinese for the sheet and check_zh.
    std::string refusalInChinese(std::int64_t line) const;

  private:
    RowCells m_cells;
};

}  // namespace korvane::batch
