// A workbook's package: which part is the workbook, which parts are its worksheets, in the order
// of their tabs, and which holds the shared strings. Parts are found through the package's
// relationships, as Excel itself finds them, not by their usual names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xlsx_error.h"
#include "zip_archive.h"

namespace korvane::xlsx {

class XmlHandler;

struct WorksheetEntry {
    std::string name;  // as on its tab
    std::string part;  // the zip entry, such as "xl/worksheets/sheet1.xml"
    bool hidden = false;
};

struct WorkbookParts {
    std::vector<WorksheetEntry> worksheets;  // chart and macro sheets left out
    std::optional<std::string> sharedStrings;
    std::optional<std::string> styles;
    bool epoch1904 = false;  // dates count from 1904-01-01, as in old Mac workbooks
};

// The parts, or an error: "not an Excel workbook (.xlsx)" when the archive is a package of
// another kind or none at all.
std::variant<WorkbookParts, Error> readWorkbookParts(ZipArchive& zip);

// Feeds a part's XML to `handler`. The handler's own failure is the error as it is; XML that is
// not well formed makes the workbook damaged.
std::optional<Error> parsePart(ZipArchive& zip, std::string_view part, XmlHandler& handler);

// The part a relationship of `source` points at: a target relative to the source's folder, or
// absolute from the package's root, with "." and ".." taken out.
std::string resolvePartName(std::string_view source, std::string_view target);

// The message of an archive that is not a workbook.
inline constexpr Text kNotAWorkbook = KORVANE_TEXT("xlsx", "not an Excel workbook (.xlsx)");

}  // namespace korvane::xlsx
