// Reading one worksheet of an Excel workbook (.xlsx, and the macro-enabled .xlsm) as rows of cell
// texts, the form a CSV schedule is read in.
//
// What each cell gives:
// - a number: the shortest text that reads back as the same double, in the notation of the
//   tool's own numbers ("3000", "0.1", "380000000", "1.5E+20"), whatever number format the cell
//   shows it with;
// - a number in a date or time format: the date in ISO form, "2026-12-31", with the time of day
//   when it has one ("2026-12-31 08:30:00"), or the time alone ("08:30:00");
// - a text: its characters, the runs of a rich text joined, phonetic guides left out;
// - a boolean: TRUE or FALSE;
// - an error value: its text, such as #DIV/0!, #N/A or #REF!;
// - a formula: the value it had when the workbook was last saved, of any of the kinds above. A
//   formula without a saved value (as a workbook that a program wrote without calculating it
//   has) is an error naming the cell, not an empty cell: the value cannot be known without
//   calculating, and taking it as empty would misread the schedule;
// - an empty cell, or one with a format only: an empty text.
// Each row runs from column A to its last cell that is not empty, gaps filled with empty texts.
// Rows that hold nothing, those the worksheet leaves out before a row included, are empty rows:
// a row's index in `rows` is its row number less one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xlsx_error.h"

namespace korvane::xlsx {

struct Worksheet {
    std::string name;  // as on its tab
    std::vector<std::vector<std::string>> rows;
};

// Bounds that keep a damaged or hostile file from taking the machine's memory.
struct ReadLimits {
    // The bytes that the workbook's parts read may unpack to, together; also the largest file.
    std::uint64_t unpackedBytes = std::uint64_t{1} << 30;
    // The cells of the rows, gaps filled in included.
    std::uint64_t cells = std::uint64_t{1} << 24;
};

// The worksheet named `worksheet` (compared without regard to ASCII case, as Excel compares
// sheet names), or the first visible one when none is named, of the workbook in `bytes`. Errors:
// a file that is no workbook ("not an Excel workbook (.xlsx)", with what it seems to be), a name
// that no worksheet has (naming those there are), a damaged workbook, a formula without a saved
// value, a workbook beyond the limits.
std::variant<Worksheet, Error> readWorksheet(std::string_view bytes,
                                             std::optional<std::string_view> worksheet = {},
                                             const ReadLimits& limits = {});

// The same, from a file. The file is read whole, and one larger than limits.unpackedBytes is not
// read at all.
std::variant<Worksheet, Error> readWorksheetFile(const std::filesystem::path& path,
                                                 std::optional<std::string_view> worksheet = {},
                                                 const ReadLimits& limits = {});

}  // namespace korvane::xlsx
