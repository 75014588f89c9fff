// A schedule's number cells read strictly. The window reads a box leniently ("3,000" as 3, an empty
// box as 0), which is right for a box that shows its value as it is typed; a schedule made in Excel
// has nobody watching each cell, so a cell of the batch tool holds a number only when the lenient
// rule reads all of it, and any other text is its row's fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fast/short_text.h"
#include "schedule_text.h"

namespace korvane::batch {

// What is wrong with a cell, if anything.
enum class CellProblem : std::uint8_t {
    None,
    Empty,                // nothing but blanks
    ExcelError,           // #DIV/0!, #N/A, #REF!...
    ThousandsSeparators,  // 3,000 or 12,345.6
    DecimalComma,         // 0,55
    NotANumber,           // any other text: 4800mm, (300), 待定
};

// A cell read strictly: the number's text as the lenient rule reads it whole, without the blanks
// around it and with full-width digits, point, signs and exponent letters in their ASCII forms;
// or the problem, with an empty text.
struct CellNumber {
    std::string_view text;
    CellProblem problem = CellProblem::None;
};

// readCellNumber (below) for any cell but the usual one, a short plain decimal, which it takes at
// once.
CellNumber readOtherCell(std::string_view cell, TextEncoding encoding, std::string& folded);

// Reads `cell`, a text of a schedule in `encoding`. A cell with full-width forms gets its ASCII
// text in `folded`, which the result then views until `folded` changes.
inline CellNumber readCellNumber(std::string_view cell, TextEncoding encoding,
                                 std::string& folded) {
    // Digits with at most one point, eight characters at most, as the calculation's own first
    // reading finds them: a number when a digit is among them.
    if (fast::shortDigits(cell).plain && cell != ".") return {cell, CellProblem::None};
    return readOtherCell(cell, encoding, folded);
}

// The problem of a cell of input `column`.
struct CellFault {
    std::string_view column;
    std::string_view cell;
    CellProblem problem;
};

// The faults of one row's cells, which the row's fault column then holds together:
// "line 4: N: "3,000" is not a number (thousands separators are not read); M is empty", and the
// sheet and check_zh in Chinese: "第 4 行：N："3,000" 不是数字（不读千位分隔符）；M 为空".
class CellFaults {
  public:
    explicit CellFaults(TextEncoding encoding) : m_encoding(encoding) {}

    void clear() { m_faults.clear(); }
    bool empty() const { return m_faults.empty(); }
    // Adds the problem of the cell of input `column`; nothing for CellProblem::None. The texts
    // are made when asked for, from `column` and `cell`, which must stay valid until then.
    void add(std::string_view column, std::string_view cell, CellProblem problem) {
        if (problem != CellProblem::None) m_faults.push_back({column, cell, problem});
    }
    // The row's fault: the line of its record in the schedule, then each cell's problem, which
    // quotes the cell in its own bytes.
    std::string text(std::int64_t line) const;
    // The same in Chinese, which quotes the cell in UTF-8.
    std::string textInChinese(std::int64_t line) const;

  private:
    TextEncoding m_encoding;
    std::vector<CellFault> m_faults;
};

// A fault's text on the schedule's line `line`: "line 7: TEXT".
std::string onLine(std::int64_t line, std::string_view text);
// The same in the sheet's words: "第 7 行：TEXT".
std::string onLineInChinese(std::int64_t line, std::string_view text);

}  // namespace korvane::batch

namespace korvane::batch {

// The number cells of one row after another, each read strictly, with the faults of the row.
class RowCells {
  public:
    RowCells(TextEncoding encoding, std::size_t inputs)
        : m_encoding(encoding), m_faults(encoding), m_folded(inputs) {}

    // Begins a row.
    void startRow() { m_faults.clear(); }
    // The number text of the cell of input `i`, called `name`; an empty text, with the cell's
    // fault kept, when it is not a number. The text stays valid until the next row.
    std::string_view number(std::size_t i, std::string_view name, std::string_view cell) {
        const CellNumber read = readCellNumber(cell, m_encoding, m_folded[i]);
        if (read.problem != CellProblem::None) m_faults.add(name, cell, read.problem);
        return read.text;
    }
    // Whether a cell of the row is not a number, and the row's fault then, on `line`.
    bool faulted() const { return !m_faults.empty(); }
    std::string fault(std::int64_t line) const { return m_faults.text(line); }
    // The row's fault in Chinese, for the sheet and check_zh.
    std::string faultInChinese(std::int64_t line) const { return m_faults.textInChinese(line); }

  private:
    TextEncoding m_encoding;
    CellFaults m_faults;
    std::vector<std::string> m_folded;
};

// Whether every field of a row is empty or blank, as a row that Excel writes for an empty line of
// a sheet is.
bool isBlankRow(const std::vector<std::string_view>& fields);

}  // namespace korvane::batch
