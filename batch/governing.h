// The load combinations of one column (--governing COLUMN): the rows with the same text in COLUMN
// are that column's combinations, wherever they stand in the schedule. One layer of bars is chosen
// for all of them, the lightest that passes every check of every combination, each with its own
// design; the output has one row per column, in the order of the columns' first rows: that of the
// governing combination with its checks for the chosen layer, then the count of combinations and
// the line of the governing one. The whole schedule is read before the first column is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cell_reading.h"
#include "column_checks.h"
#include "schedule_layout.h"
#include "sheet.h"

namespace korvane::batch {

// The output columns that follow a column's row.
inline constexpr std::string_view kCombinationsColumn = "combinations";
inline constexpr std::string_view kGoverningColumn = "governing";

// The section and materials that every combination of a column shares: the bars are laid once.
struct SharedFigure {
    std::string_view name;
    double checks::Column::*figure;
};
inline constexpr SharedFigure kSharedFigures[] = {
    {"b", &checks::Column::b},   {"h", &checks::Column::h},   {"a_s", &checks::Column::a_s},
    {"fc", &checks::Column::fc}, {"fy", &checks::Column::fy},
};

// A combination as its design method gives it to the checks.
struct CheckedRow {
    checks::Column column;
    checks::RowLabels labels;
    double M = 0;  // the design point's moment N·η·ei, N·mm, for the sheet's diagram
};

// What the choice asks of a design method about the rows of its own format.
class CombinationRows {
  public:
    virtual ~CombinationRows() = default;
    // Whether the row is left out, as the run leaves out a blank row.
    virtual bool skips(const std::vector<std::string_view>& fields) const = 0;
    // The row's column and labels for the checks, or the text, naming `line`, of the fault that
    // stops its design: a cell the run does not read, the calculation's fault, or a seismic grade
    // or position that cannot be read.
    virtual std::variant<CheckedRow, std::string> read(const std::vector<std::string_view>& fields,
                                                       std::int64_t line) = 0;
    // The row of `line` as --check writes it, with `checks` as its checks, then the fields of
    // `extra`; and its column's page of the sheet, when one is asked for, with all its
    // `combinations`.
    virtual void write(csv::Writer& out, const std::vector<std::string_view>& fields,
                       std::int64_t line, const checks::ColumnChecks& checks,
                       std::span<const std::string_view> extra,
                       std::span<const sheet::SheetCombination> combinations) = 0;
    // The row's carried fields, the empty figures, `fault` in the fault column, the empty checks,
    // then the fields of `extra`; and its page of the sheet, which gives the row's own fault or
    // wrong label, or else `sheetFault`, each naming `line`.
    virtual void writeFaulted(csv::Writer& out, const std::vector<std::string_view>& fields,
                              std::int64_t line, std::string_view fault,
                              std::string_view sheetFault,
                              std::span<const std::string_view> extra) = 0;
};

// The sheet, if any, into which a method's combinations write their columns' pages, numbered in
// the order they are written.
struct ColumnPages {
    sheet::SheetWriter* sheet;
    // Whether each row ends in its verdict in Chinese, the text of its column's line of the
    // sheet's summary (ScheduleOptions::chineseVerdicts).
    bool verdicts = false;
    std::uint64_t written = 0;

    std::uint64_t next() { return ++written; }
};

// Where the column that names a row's column is, its name, and the schedule's shape.
struct GroupedLayout {
    std::size_t groupField;
    std::string_view groupName;
    const ScheduleLayout& schedule;
};

// The field of `name` among the carried fields of a header; throws csv::Error when it has none.
std::size_t governingField(const std::vector<std::string_view>& header,
                           const std::vector<std::size_t>& carried, std::string_view name,
                           std::int64_t line);

// The rows of a schedule read as the combinations of their columns: one loop for the whole run,
// on one thread.
std::unique_ptr<RowLoop> governingLoop(GroupedLayout layout, std::unique_ptr<CombinationRows> rows,
                                       const checks::CheckOptions& options);

// One column's combinations, designed and checked: the chosen layer, each combination's checks
// with it, and which one governs. Exposed for the tests.
struct Combination {
    std::int64_t line = 0;
    CheckedRow row;
    checks::ColumnChecks own;      // its checks alone, with the lightest layer that passes them
    checks::ColumnChecks layered;  // its checks with the column's layer
};
struct ColumnChoice {
    std::optional<checks::BarChoice> bars;
    std::vector<Combination> combinations;
    std::size_t governing = 0;  // the place in `combinations` of the governing one
};
ColumnChoice chooseColumn(std::span<const std::int64_t> lines, std::span<const CheckedRow> rows,
                          checks::Checker& checker);

}  // namespace korvane::batch
