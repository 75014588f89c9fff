// The calculation sheet of a schedule: one self-contained HTML file (inline CSS and SVG, nothing
// fetched) with a summary table of every row first and then, a page each, every row's inputs, the
// eccentricity chain with its formulas, the checks, a section sketch to scale and the N–M
// interaction diagram of the chosen bars. It is written as the schedule streams: the summary goes
// straight into the file and the sections into a scratch file beside it, appended at the end, so
// that memory stays flat however long the schedule. The file is written under a name of its own
// and takes the sheet's name only when complete: an old sheet of that name stays whole until then,
// and a run that fails or is stopped leaves it so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation.h"
#include "column_checks.h"
#include "column_design.h"
#include "design.h"
#include "system_io.h"
#include "text.h"

namespace korvane::sheet {

class Html;
class SheetFile;

// The sheet could not be written: the message names the file and gives the system's reason.
class SheetError : public std::runtime_error {
  public:
    // what() is the English; the batch tool shows message() in the user's language.
    explicit SheetError(Message message)
        : std::runtime_error(message.english()), m_message(std::move(message)) {}
    const Message& message() const { return m_message; }

  private:
    Message m_message;
};

// A load combination of a column shown on the column's page (--governing): its line, its design
// point, the layer it takes alone and its checks with the column's layer.
struct SheetCombination {
    std::int64_t line;
    double N;                                // the design force, N
    double M;                                // the design moment N·η·ei, N·mm
    std::optional<checks::BarChoice> alone;  // none when no layer passes alone
    const checks::ColumnChecks* checks;      // with the column's layer
    bool governing;
};

// One row of the schedule as the sheet shows it.
struct SheetRow {
    std::uint64_t number;                         // 1 for the first row after the header
    const std::vector<std::string_view>& fields;  // the row's fields as read
    const InputTexts& texts;                      // its eleven input texts
    const ColumnDesign& record;                   // the completed record, when no fault
    const CalcOutcome& outcome;
    const checks::ColumnChecks* checks;            // none for a faulted row or a wrong label
    std::optional<checks::WrongLabel> wrongLabel;  // the seismic grade or position is wrong
    // Why the row was not calculated, when a cell is not a number or the batch tool's own
    // checks of the inputs refuse it, or why its column was not (--governing), naming the line
    // of the combination at fault; empty for a row handed to the calculation.
    std::string_view refused = {};
    // γRE of a seismic combination, whose N and M the texts hold already scaled.
    std::optional<double> gammaRE = {};
    // The combinations of the row's column, the row's own among them; none for a row alone.
    std::span<const SheetCombination> combinations = {};

    bool faulted() const { return outcome.fault || !refused.empty(); }
    // The fault of a faulted row.
    std::string faultText() const;
};

// What the title block on the summary page holds beside the fields to sign (设计, 校对, 审核,
// 日期), which are left for the signatures: the sheet's title and the project, each as given
// (UTF-8). The sheet has no title block when neither is given.
struct TitleBlock {
    std::optional<std::string> title;
    std::optional<std::string> project;
};

// A row of a schedule designed by GB 50010-2010 (2015 edition).
struct SheetRow2010 {
    std::uint64_t number;
    const std::vector<std::string_view>& fields;
    const code2010::Column& column;  // the row as read
    const code2010::Outcome& outcome;
    const checks::ColumnChecks* checks;  // none for a faulted row or a wrong label
    std::optional<checks::WrongLabel> wrongLabel;
    // Why the row was not designed, when the batch tool's reading of its cells refused it, or
    // why its column was not (--governing), naming the line; or the design's fault as the batch
    // tool gives it in Chinese. Empty for the outcome's own.
    std::string_view refused = {};
    // The combinations of the row's column, the row's own among them; none for a row alone.
    std::span<const SheetCombination> combinations = {};
};

// The method that designed the schedule's rows, which every page names.
enum class SheetMethod : std::uint8_t { Window, Code2010 };

class SheetWriter {
  public:
    // Creates the sheet's file, under a name of its own until it is complete, and its scratch
    // file. Throws SheetError with the system's reason.
    explicit SheetWriter(const sys::Argument& path, TitleBlock titleBlock = {});
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The schedule's name as the messages give it, its header, the fields it carries through
    // and its seismic grade field (or an index beyond the header for none), and the bar
    // diameters the checks choose from.
    void begin(std::string_view source, const std::vector<std::string_view>& header,
               const std::vector<std::size_t>& carried, std::size_t gradeField,
               const std::vector<double>& barDiameters, SheetMethod method = SheetMethod::Window);
    void row(const SheetRow& row);
    void row2010(const SheetRow2010& row);
    // Ends the summary, appends the sections, closes the file and gives it the sheet's name.
    // `failure`, when not empty, is why the schedule ended before its last row. A sheet that was
    // never begun (its schedule's header failed) is not written at all. Throws SheetError; so do
    // begin() and row(). A writer that goes without finishing leaves no file and the old sheet
    // as it was.
    void finish(std::string_view failure = {});

  private:
    // The start of a part of the summary: its table and the widths of its columns.
    void summaryPart(Html& html) const;
    void summaryRow(const SheetRow& row);
    void section(const SheetRow& row);
    void sectionHeading(Html& html, std::uint64_t number,
                        const std::vector<std::string_view>& fields) const;
    void count(bool faulted, const checks::ColumnChecks* checks);
    void summaryLabels(Html& html, std::uint64_t number,
                       const std::vector<std::string_view>& fields) const;
    void summaryVerdict(Html& html, double As, const checks::ColumnChecks* checks,
                        std::optional<checks::WrongLabel> wrongLabel) const;
    void checksPart(Html& html, const checks::ColumnChecks* checks,
                    std::optional<checks::WrongLabel> wrongLabel) const;

    std::string m_name;                             // the sheet's name in the messages
    std::unique_ptr<sys::FileReplacement> m_file;  // before m_sheet, which closes it first
    bool m_begun = false;
    TitleBlock m_titleBlock;
    std::unique_ptr<SheetFile> m_sheet;
    std::unique_ptr<SheetFile> m_sections;
    std::vector<std::string> m_carriedNames;
    std::vector<std::size_t> m_carried;
    std::size_t m_gradeField = 0;
    SheetMethod m_method = SheetMethod::Window;
    std::uint64_t m_rows = 0, m_passed = 0, m_failed = 0, m_faulted = 0;
    std::string m_text;  // the row's HTML before it is written, kept for its capacity
};

}  // namespace korvane::sheet

// The batch tool writes the sheet under these names.
namespace korvane::batch {
using sheet::SheetError;
using sheet::SheetRow;
using sheet::SheetWriter;
using sheet::TitleBlock;
}  // namespace korvane::batch
