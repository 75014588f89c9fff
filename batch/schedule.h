// A column schedule run: maps the header onto the inputs of the design method, designs every row
// afresh and writes the carried-through columns, the design's figures, the case and the fault, and
// on request the code checks of each row and its calculation sheet. The window's method takes its
// eleven inputs as typed in the window; the code's method of 2010 its own columns
// (schedule_2010.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "check_text.h"
#include "column_checks.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "method.h"
#include "schedule_text.h"

namespace korvane::sheet {
class SheetWriter;
}

namespace korvane::batch {

using sheet::SheetWriter;

// The output columns of the case of a row's design and of its fault, in either method.
inline constexpr std::string_view kCaseColumn = "case";
inline constexpr std::string_view kFaultColumn = "fault";

// The column that gives a row's seismic grade for the seismic minimum steel and the axial-ratio
// limit of the checks, and the one that gives its position in the frame (corner, middle, side).
inline constexpr std::string_view kSeismicGradeColumn = "seismic_grade";
inline constexpr std::string_view kPositionColumn = "position";

// The check columns that follow the fault column, the check text last.
inline constexpr std::string_view kCheckColumn = "check";
inline constexpr std::string_view kCheckColumns[] = {
    "As_min", "As_req", "governs", "bar_count", "bar_diameter", "As_provided",    "side_bars",
    "rho",    "mu_N",   "phi",     "Nu",        "capacity_ratio", kCheckColumn};

// The column of a row's verdict in Chinese, as the sheet gives it, for a workbook of the results:
// the last field of each row when asked for (ScheduleOptions::chineseVerdicts), which a CSV of
// the results never has.
inline constexpr std::string_view kChineseCheckColumn = "check_zh";

// What a wrong seismic grade or position writes in its row's check column.
inline constexpr std::string_view kWrongGrade = checks::kWrongGradeText;
inline constexpr std::string_view kWrongPosition = checks::kWrongPositionText;

struct ScheduleOptions {
    Method method = Method::Window;
    bool check = false;                 // add the check columns after the fault
    checks::CheckOptions checkOptions;  // the bar diameters and the structure; the grade and the
                                        // position are each row's own
    SheetWriter* sheet = nullptr;       // also write each row into this calculation sheet
    std::string_view source;            // the schedule's name, for the sheet
    // The carried column whose rows with the same text are the load combinations of one column,
    // of which the output has one row (governing.h); empty for a row of output a row of input.
    std::string_view governing;
    // Reads the cells as the window reads its boxes, as the tool did before it read them
    // strictly (cell_reading.h): every row calculated, blank ones too, without the tool's own
    // checks of N and M.
    bool lenient = false;
    // With the checks, each row ends in its verdict in Chinese, kChineseCheckColumn, for a
    // workbook of the results to place after the check column.
    bool chineseVerdicts = false;
    // Told the schedule's encoding once it is judged, before the output's header is written.
    std::function<void(TextEncoding)> encodingFound;
};

struct ScheduleResult {
    std::uint64_t rows = 0;
    std::uint64_t faulted = 0;
    std::uint64_t checkFailed = 0;  // rows that fail a check or give a wrong grade or position
};

// How often, in rows, the progress hook is called.
inline constexpr std::uint64_t kProgressInterval = 4096;

// A schedule's header as read: which field holds each input and which fields are carried through.
struct ScheduleLayout;
class RowLoop;

// Reads the header from `in` by the method of `options`, writes the output's header row to `out`
// and, on request, begins the sheet. Throws csv::Error for an empty input, a header that lacks or
// repeats an input column, and one with a combination column when the checks or the sheet are
// asked for, which do not take a seismic combination yet.
std::shared_ptr<const ScheduleLayout> startSchedule(csv::Reader& in, csv::Writer& out,
                                                    const ScheduleOptions& options);

// Calculates and writes the rows after a header in the format of its method, with number caches
// of its own: one runner a thread.
class RowRunner {
  public:
    RowRunner(const ScheduleLayout& layout, const ScheduleOptions& options);
    ~RowRunner();
    RowRunner(const RowRunner&) = delete;
    RowRunner& operator=(const RowRunner&) = delete;

    // Every row left in `in`, written to `out` and counted in `result`. Throws csv::Error for a row
    // whose field count differs from the header's, after the rows before it.
    void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
             const std::function<void(std::uint64_t rows)>& progress = {});

  private:
    std::unique_ptr<RowLoop> m_rows;
};

// Reads the header and every row of `in`. Throws csv::Error for a malformed schedule (a missing or
// repeated input column, a row whose field count differs from the header's), after the rows before
// it have been handed to `out`.
ScheduleResult runSchedule(csv::Reader& in, csv::Writer& out,
                           const std::function<void(std::uint64_t rows)>& progress = {});
// The same, by the method and with the checks and the sheet that `options` ask for; without them
// the output is the same byte for byte. The rows handed to the sheet before a csv::Error are in it,
// unfinished.
ScheduleResult runSchedule(csv::Reader& in, csv::Writer& out, const ScheduleOptions& options,
                           const std::function<void(std::uint64_t rows)>& progress = {});

}  // namespace korvane::batch
