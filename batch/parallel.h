// The rows of a schedule calculated on several threads: the input is cut into
// chunks of whole records, each chunk is read, calculated and formatted by one
// of the threads, and the chunks are written strictly in input order, so that
// the output is byte for byte that of one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "csv_reader.h"
#include "csv_writer.h"
#include "schedule.h"

namespace korvane::batch {

// The input bytes in one chunk, about; a chunk always ends at the end of a
// record.
inline constexpr std::size_t kParallelChunkBytes = std::size_t{1} << 17;

// The input and output bytes in flight at most, about, whatever the records'
// sizes and the number of threads: the chunks read and not yet written, their
// output, and what the reader and each thread hold.
inline constexpr std::size_t kMaxBytesInFlight = std::size_t{64} << 20;

// The rows that follow the header that `in` has just read: first the bytes `in`
// holds, then the rest of `source`, calculated on `jobs` threads and written to
// `out` in input order. As runSchedule, it throws csv::Error for a malformed
// record after every row before it has been handed to `out`, and
// std::system_error for a failed read after the rows read before it; what the
// sink of `out` throws comes through. At most 2 × jobs chunks and about
// kMaxBytesInFlight are in memory at once, whatever the input's size. When a
// read of `source` gives fewer bytes than asked, as a pipe does whose writer is
// slow, the whole records so far are handed on and their rows handed to `out`'s
// sink, which so sees them while the writer waits. `progress` gets the rows
// written so far and the input bytes they came from, once a chunk.
ScheduleResult runRowsInParallel(
    const ScheduleLayout& layout, csv::Reader& in, csv::ByteSource& source, csv::Writer& out,
    const ScheduleOptions& options, unsigned jobs,
    const std::function<void(std::uint64_t rows, std::uint64_t bytes)>& progress = {});

}  // namespace korvane::batch
