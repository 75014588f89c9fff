/*
 * Reads a row's inputs through m_cells, then refuses an N that is not above 0 and splits M into
 * magnitude and sign. refusalInChinese() tells the same refusal again from the cell faults m_cells
 * still holds.
 */
#include "window_cells.h"

#include "design.h"
#include "lenient_number.h"

namespace korvane::batch {
namespace {

// The refusal of a row whose N is not a compression.
code2010::Fault noCompression() {
    return {code2010::FaultKind::NotPositive, std::string(kInputNames[indexOf(Input::N)])};
}

}  // namespace

std::optional<std::string> WindowCells::read(const std::vector<std::string_view>& fields,
                                             const std::array<std::size_t, kInputCount>& inputField,
                                             std::int64_t line, InputTexts& texts,
                                             bool& negativeM) {
    m_cells.startRow();
    for (std::size_t input = 0; input < kInputCount; ++input)
        texts[input] = m_cells.number(input, kInputNames[input], fields[inputField[input]]);
    if (m_cells.faulted()) return m_cells.fault(line);
    // Negated so that a NaN, which compares false, is refused too.
    if (!(readLenient(texts[indexOf(Input::N)]) > 0))
        return code2010::describe(noCompression());
    std::string_view& m = texts[indexOf(Input::M)];
    // "-300" becomes "300" with negativeM true; only the view moves.
    negativeM = m.front() == '-';
    if (negativeM) m.remove_prefix(1);
    return std::nullopt;
}

std::string WindowCells::refusalInChinese(std::int64_t line) const {
    // N's refusal is not stored: with no cell fault it is taken as the reason.
    if (m_cells.faulted()) return m_cells.faultInChinese(line);
    return code2010::describeInChinese(noCompression());
}

}  // namespace korvane::batch
