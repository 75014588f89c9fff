// The window's method as its rows are shared with the load combinations of a column
// (governing.h): the header as the method reads it, and the writing of one checked row.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calculation.h"
#include "column_checks.h"
#include "column_design.h"
#include "csv_writer.h"
#include "governing.h"
#include "row_checks.h"
#include "schedule_layout.h"

namespace korvane::batch {

// The header as the window's method reads it: which field holds each input, which are carried
// through, and where the labels of the checks and the combination are, if anywhere.
struct WindowLayout : ScheduleLayout {
    std::array<std::size_t, kInputCount> inputField{};
    std::vector<std::size_t> carried;
    LabelFields labelFields;
    std::size_t combinationField = kUnset;
    std::size_t groupField = kUnset;  // the column mark of --governing

    std::unique_ptr<RowLoop> rowLoop(const ScheduleOptions& options) const override;
};

// A checked row of the window's method after its carried fields, as --check writes it: the
// record's fields, the case, the empty fault and the check columns, then γRE when the schedule
// has combinations, then the fields of `extra`, the row left open for the caller to end. The
// number caches are its own.
class CheckedRowWriter {
  public:
    CheckedRowWriter();
    ~CheckedRowWriter();
    CheckedRowWriter(const CheckedRowWriter&) = delete;
    CheckedRowWriter& operator=(const CheckedRowWriter&) = delete;

    // `gammaRE` is none without a combination column, and holds the row's γRE, if any, with one.
    void write(csv::Writer& out, const ColumnDesign& record, const CalcOutcome& outcome,
               const checks::ColumnChecks& checks, std::optional<std::optional<double>> gammaRE,
               std::span<const std::string_view> extra);

  private:
    struct Caches;
    std::unique_ptr<Caches> m_caches;
};

// The window's rows as the combinations of their columns.
std::unique_ptr<CombinationRows> windowCombinations(const WindowLayout& layout,
                                                    const ScheduleOptions& options);

}  // namespace korvane::batch
