// The calculation sheet of a schedule: one self-contained HTML file (inline CSS and SVG, nothing
// fetched) with a summary table of every row first and then, a page each, every row's inputs, the
// eccentricity chain with its formulas, the checks, a section sketch to scale and the N–M
// interaction diagram of the chosen bars. It is written as the schedule streams: the summary goes
// straight into the file and the sections into a scratch file beside it, appended at the end, so
// that memory stays flat however long the schedule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calculation.h"
#include "column_checks.h"
#include "column_design.h"
#include "system_io.h"

namespace korvane::sheet {

class Html;
class SheetFile;

// The sheet could not be written: what() names the file and gives the system's reason.
class SheetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One row of the schedule as the sheet shows it.
struct SheetRow {
    std::uint64_t number;                         // 1 for the first row after the header
    const std::vector<std::string_view>& fields;  // the row's fields as read
    const InputTexts& texts;                      // its eleven input texts
    const ColumnDesign& record;                   // the completed record, when no fault
    const CalcOutcome& outcome;
    const checks::ColumnChecks* checks;  // none for a faulted row or a wrong seismic grade
    bool gradeWrong;                     // the seismic grade is not empty or 1 to 4
    // Why the row was not calculated, when a cell is not a number or the batch tool's own
    // checks of the inputs refuse it; empty for a row handed to the calculation.
    std::string_view refused = {};

    bool faulted() const { return outcome.fault || !refused.empty(); }
    // The fault of a faulted row.
    std::string faultText() const;
};

class SheetWriter {
  public:
    // Creates the sheet and its scratch file. Throws SheetError with the system's reason.
    explicit SheetWriter(const sys::Argument& path);
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The schedule's name as the messages give it, its header, the fields it carries through
    // and its seismic grade field (or an index beyond the header for none), and the bar
    // diameters the checks choose from.
    void begin(std::string_view source, const std::vector<std::string_view>& header,
               const std::vector<std::size_t>& carried, std::size_t gradeField,
               const std::vector<double>& barDiameters);
    void row(const SheetRow& row);
    // Ends the summary, appends the sections and closes the file. `failure`, when not empty,
    // is why the schedule ended before its last row. Throws SheetError; so do begin() and row().
    void finish(std::string_view failure = {});

  private:
    void summaryRow(const SheetRow& row);
    void section(const SheetRow& row);
    void sectionHeading(Html& html, const SheetRow& row) const;

    std::unique_ptr<SheetFile> m_sheet;
    std::unique_ptr<SheetFile> m_sections;
    std::vector<std::string> m_carriedNames;
    std::vector<std::size_t> m_carried;
    std::size_t m_gradeField = 0;
    std::uint64_t m_rows = 0, m_passed = 0, m_failed = 0, m_faulted = 0;
    std::string m_text;  // the row's HTML before it is written, kept for its capacity
};

}  // namespace korvane::sheet

// The batch tool writes the sheet under these names.
namespace korvane::batch {
using sheet::SheetError;
using sheet::SheetRow;
using sheet::SheetWriter;
}  // namespace korvane::batch
