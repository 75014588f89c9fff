// Rows written as an Excel workbook (.xlsx) of one worksheet, for reading and printing in Excel:
//
// - row 1 holds the column names as they are, so that the workbook read back has the same header
//   as the CSV; when any column has a unit, row 2 holds the units (empty for a column without
//   one), in italics, as an engineer's table gives them under the names. Both rows are frozen, so
//   they stay in sight while the rows scroll under them;
// - a cell whose text is a number in its plain form (an optional '-', digits without a leading
//   zero unless the only one, an optional fraction and exponent: "3000", "-0.55", "1.5E+20") is
//   a numeric cell holding the double that the text reads as, which reads back as that text's
//   value; every other text is a text cell, so that "007", "+5" or "1,5" keep their characters.
//   libxlsxwriter writes a number with 16 significant digits, which carry exactly every double
//   that a text of up to 16 digits stands for (every number of the window's method, whose
//   figures have 9 at most); one of the doubles of 17 digits is held to the 16-digit number
//   nearest to it, half a unit of its 16th digit away at most, and stays a number;
// - a cell may be marked as a fault or a failed check: it is filled in red or amber, the colours
//   of Excel's own "Bad" and "Neutral" styles;
// - each column is as wide as its widest text, within bounds.
// Texts that are not well-formed UTF-8 have their stray bytes replaced by U+FFFD.
//
// The rows are written as they come, in libxlsxwriter's constant-memory mode, so that a long
// schedule does not have to be held in memory; a scratch file in the system's temporary folder
// holds the workbook until finish() hands its bytes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "csv_writer.h"
#include "xlsx_error.h"

namespace korvane::xlsx {

struct Column {
    std::string name;  // the header cell
    std::string unit;  // the units row's cell, such as "kN" or "N/mm²"; empty for none
};

enum class Mark : std::uint8_t {
    kFault,        // the row could not be calculated
    kFailedCheck,  // the row fails a check
};

struct MarkedCell {
    std::size_t column;  // from 0
    Mark mark;
};

struct WorkbookOptions {
    std::string worksheetName = "results";  // at most 31 characters, none of []:*?/\.
};

class WorkbookWriter {
  public:
    // A workbook with its header rows written. Errors: more columns than a worksheet holds, a
    // worksheet name that Excel does not take, a scratch file that cannot be made.
    static std::variant<std::unique_ptr<WorkbookWriter>, Error> create(
        std::vector<Column> columns, const WorkbookOptions& options = {});
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // The next row: its cells from the first column on (more cells than columns are written
    // too), and those of its cells that are marked. Errors: more rows than a worksheet holds
    // (1048576, the header rows included), a text longer than a cell holds (32767 characters).
    std::optional<Error> addRow(std::span<const std::string_view> cells,
                                std::span<const MarkedCell> marks = {});

    // Completes the workbook and writes its bytes to `out`, whose failure to take them is thrown
    // through, as csv::ByteSink says. Call it once; nothing can be added after it.
    std::optional<Error> finish(csv::ByteSink& out);

  private:
    struct State;
    explicit WorkbookWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// A whole table at once, into a file.
struct WorkbookRow {
    std::vector<std::string> cells;
    std::vector<MarkedCell> marks;
};
std::optional<Error> writeWorkbook(const std::filesystem::path& path, std::vector<Column> columns,
                                   std::span<const WorkbookRow> rows,
                                   const WorkbookOptions& options = {});

// The double a cell text is written as, when it is written as a number (see above).
std::optional<double> numericCellValue(std::string_view text);

}  // namespace korvane::xlsx
