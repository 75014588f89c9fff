// The two parts that hold a worksheet's cells: the shared strings, which text cells point into,
// and the worksheet itself, read into rows of cell texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "xml_parser.h"

namespace korvane::xlsx {

using Rows = std::vector<std::vector<std::string>>;

// What the numbers of a worksheet's cells are: which cell formats show dates, by index, and the
// epoch of the workbook's dates.
struct CellStyles {
    std::vector<bool> dateStyles;
    bool epoch1904 = false;
};

// The shared strings part: one text per item, the runs of a rich text joined, phonetic guides
// left out.
class SharedStringsReader : public XmlHandler {
  public:
    explicit SharedStringsReader(std::vector<std::string>& out) : m_out(&out) {}
    void start(std::string_view ns, std::string_view name, const XmlAttributes&) override;
    void end(std::string_view ns, std::string_view name) override;
    void text(std::string_view text) override;

  private:
    std::vector<std::string>* m_out;
    std::string m_raw;
    bool m_inItem = false;
    bool m_inText = false;
    int m_phonetic = 0;  // depth inside phonetic runs
};

// The worksheet part: each row the texts of its cells from column A to its last cell that is not
// empty, gaps filled with empty texts; rows missing before a row are empty rows.
class WorksheetPartReader : public XmlHandler {
  public:
    WorksheetPartReader(std::string_view worksheet, const std::vector<std::string>& sharedStrings,
                        const CellStyles& styles, std::uint64_t maxCells, Rows& out);
    void start(std::string_view ns, std::string_view name,
               const XmlAttributes& attributes) override;
    void end(std::string_view ns, std::string_view name) override;
    void text(std::string_view text) override;

  private:
    void startRow(const XmlAttributes& attributes);
    void startCell(const XmlAttributes& attributes);
    void endCell();
    std::string cellText();
    // `text` about the cell being read: its worksheet's name for %1, its reference for %2, and
    // `values` from %3 on.
    Message atCell(Text text, std::initializer_list<std::string> values) const;
    bool takeCells(std::uint64_t count);

    std::string_view m_worksheet;
    const std::vector<std::string>* m_sharedStrings;
    const CellStyles* m_styles;
    std::uint64_t m_cellsLeft;
    Rows* m_rows;
    bool m_inData = false;
    bool m_inRow = false;
    // The cell being read.
    std::uint32_t m_row = 0;     // from 0, of the row being read
    std::uint32_t m_column = 0;  // from 0
    bool m_cellStarted = false;  // in the row being read, a cell before this one
    std::string m_type;
    bool m_dateStyle = false;
    std::string m_value;
    std::string m_inline;
    std::string m_formula;
    bool m_hasFormula = false;
    enum class Into { kNothing, kValue, kInline, kFormula } m_into = Into::kNothing;
    bool m_inInline = false;
    int m_phonetic = 0;
};

// Text as the format stores it, with the escapes "_xHHHH_" of characters that XML cannot hold (a
// carriage return is "_x000D_") turned back into those characters.
std::string decodeStoredText(std::string_view stored);

}  // namespace korvane::xlsx
