// Workbooks made in the tests part by part: the package's relationships, the workbook and one or
// more worksheets, zipped by minizip, so that each case shows the XML it is about.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::xlsx::test {

using Parts = std::vector<std::pair<std::string, std::string>>;  // entry name, contents

// The bytes of a zip archive of `parts`.
std::string zipOf(const Parts& parts);

// A worksheet's XML from the cells' rows: `sheetData` is what goes inside <sheetData>.
std::string worksheetXml(const std::string& sheetData);

// A workbook of worksheets named `names`, whose XML `worksheets` gives, with the shared strings
// and the styles given (none when empty).
std::string workbookOf(const std::vector<std::string>& names,
                       const std::vector<std::string>& worksheets,
                       const std::string& sharedStrings = {}, const std::string& styles = {},
                       const std::string& workbookProperties = {});

}  // namespace korvane::xlsx::test
