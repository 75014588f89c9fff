// What the row formats of the design methods share: a schedule's header as one method reads it,
// which starts the loops over its rows, and the finding of a header's columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "csv_writer.h"
#include "schedule.h"
#include "schedule_text.h"

namespace korvane::batch {

// No field of the header.
inline constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

// The rows of one thread in one method's format, with whatever it keeps from row to row.
class RowLoop {
  public:
    virtual ~RowLoop() = default;
    // As RowRunner::run.
    virtual void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
                     const std::function<void(std::uint64_t rows)>& progress) = 0;
};

struct ScheduleLayout {
    virtual ~ScheduleLayout() = default;
    virtual std::unique_ptr<RowLoop> rowLoop(const ScheduleOptions& options) const = 0;

    std::size_t width = 0;                       // the header's fields, which every row has
    char separator = ',';                        // between the fields of the schedule
    TextEncoding encoding = TextEncoding::Utf8;  // of the schedule's texts

    // Sets a reader of the rows after the header to the schedule's shape.
    void prepare(csv::Reader& in) const {
        in.setSeparator(separator);
        in.requireFieldCount(width);
    }
};

// A header's column as it is matched: its name shown in UTF-8 with the blanks around it trimmed,
// and the unit in parentheses after the name, if any: "N (kN)" and "N（kN）" are N in kN.
struct HeaderColumn {
    std::string name;
    std::optional<std::string> unit;
};

// A schedule's header: its fields as read, on `line`, and its columns.
struct ScheduleHeader {
    const std::vector<std::string_view>& fields;
    std::int64_t line;
    TextEncoding encoding;
    char separator;
    std::vector<HeaderColumn> columns;

    ScheduleHeader(const std::vector<std::string_view>& fields, std::int64_t line,
                   TextEncoding encoding, char separator);
    // The layout's shape from this header.
    void shape(ScheduleLayout& layout) const;
};

// The header read by the window's method, the output's header row written to `out` and, on
// request, the sheet begun; and the same by the code's method of 2010. Both throw csv::Error for
// a header that lacks or repeats an input column or gives one in a unit it is not read in.
std::shared_ptr<const ScheduleLayout> startWindowSchedule(const ScheduleHeader& header,
                                                          csv::Writer& out,
                                                          const ScheduleOptions& options);
std::shared_ptr<const ScheduleLayout> startCode2010Schedule(const ScheduleHeader& header,
                                                            csv::Writer& out,
                                                            const ScheduleOptions& options);

// The fields of a header that hold the columns of `names`, typed in `units` (kUnset for a name it
// lacks), and the other fields, carried through, in header order. Throws csv::Error on the second
// field of a name given twice and on a column whose unit is not its own.
struct FoundColumns {
    std::vector<std::size_t> fields;   // in the order of the names
    std::vector<std::size_t> carried;  // in the order of the header
};
FoundColumns findColumns(const ScheduleHeader& header, std::span<const std::string_view> names,
                         std::span<const std::string_view> units);

// Whether the header has a column called `name`.
bool hasColumn(const ScheduleHeader& header, std::string_view name);

// The first carried field called `name`, or kUnset.
std::size_t firstCarried(const ScheduleHeader& header, const FoundColumns& found,
                         std::string_view name);

// The message of a header that lacks input columns: %1 the missing ones, %2 all of them, %3 the
// names that the header has.
inline constexpr Text kLacksColumns = KORVANE_TEXT(
    "batch", "the header lacks the input column(s) %1; it needs each of %2 once; it has %3");

// Throws csv::Error with the message `lacking` when any of `names` is kUnset in `fields` (in the
// same order).
void requireColumns(std::span<const std::string_view> names, std::span<const std::size_t> fields,
                    const ScheduleHeader& header, Text lacking = kLacksColumns);

// The carried fields of the header or of a row.
inline void writeCarried(csv::Writer& out, const std::vector<std::string_view>& fields,
                         const std::vector<std::size_t>& carried) {
    for (const std::size_t f : carried) out.field(fields[f]);
}

// The header's columns after a method's own outputs, the same for every method: the checks', then
// gamma_RE for a schedule of load combinations, the combinations and the governing one's line for
// --governing, and the verdict in Chinese for a workbook; then the header's end.
void writeHeaderTail(csv::Writer& out, const ScheduleOptions& options, bool seismicCombinations,
                     bool groups);

}  // namespace korvane::batch
