// A column schedule run: maps the header onto the calculation's eleven inputs, calculates every
// row on a fresh record and writes the carried-through columns, the record, the case and the fault.
#pragma once

#include <cstdint>
#include <functional>

#include "csv_reader.h"
#include "csv_writer.h"

namespace korvane::batch {

struct ScheduleResult {
    std::uint64_t rows = 0;
    std::uint64_t faulted = 0;
};

// How often, in rows, the progress hook is called.
inline constexpr std::uint64_t kProgressInterval = 4096;

// Reads the header and every row of `in`. Throws CsvError for a malformed schedule (a missing or
// repeated input column, a row whose field count differs from the header's), after the rows before
// it have been handed to `out`.
ScheduleResult runSchedule(CsvReader& in, CsvWriter& out,
                           const std::function<void(std::uint64_t rows)>& progress = {});

}  // namespace korvane::batch
