// A column schedule run: maps the header onto the calculation's eleven inputs, calculates every
// row on a fresh record and writes the carried-through columns, the record, the case and the fault,
// and on request the code checks of each row and its calculation sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "column_checks.h"
#include "csv_reader.h"
#include "csv_writer.h"

namespace korvane::batch {

class SheetWriter;

// The column that gives a row's seismic grade for the axial-ratio limit of the checks.
inline constexpr std::string_view kSeismicGradeColumn = "seismic_grade";

// The check columns that follow the fault column.
inline constexpr std::string_view kCheckColumns[] = {
    "As_min", "As_req", "governs", "bar_count", "bar_diameter",   "As_provided",
    "rho",    "mu_N",   "phi",     "Nu",        "capacity_ratio", "check"};

// What a wrong seismic grade writes in its row's check column.
inline constexpr std::string_view kWrongGrade = "seismic_grade must be 1 to 4 or empty";

struct ScheduleOptions {
    bool check = false;                 // add the check columns after the fault
    checks::CheckOptions checkOptions;  // the bar diameters; the grade is each row's own
    SheetWriter* sheet = nullptr;       // also write each row into this calculation sheet
    std::string_view source;            // the schedule's name, for the sheet
};

struct ScheduleResult {
    std::uint64_t rows = 0;
    std::uint64_t faulted = 0;
    std::uint64_t checkFailed = 0;  // checked rows that fail a check or give a wrong grade
};

// How often, in rows, the progress hook is called.
inline constexpr std::uint64_t kProgressInterval = 4096;

// Reads the header and every row of `in`. Throws CsvError for a malformed schedule (a missing or
// repeated input column, a row whose field count differs from the header's), after the rows before
// it have been handed to `out`.
ScheduleResult runSchedule(CsvReader& in, CsvWriter& out,
                           const std::function<void(std::uint64_t rows)>& progress = {});
// The same, with the checks and the sheet that `options` ask for; without them the output is
// the same byte for byte. The rows handed to the sheet before a CsvError are in it, unfinished.
ScheduleResult runSchedule(CsvReader& in, CsvWriter& out, const ScheduleOptions& options,
                           const std::function<void(std::uint64_t rows)>& progress = {});

}  // namespace korvane::batch
