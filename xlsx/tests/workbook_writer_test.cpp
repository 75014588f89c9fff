// Which texts become numeric cells, and a workbook written and read back: the same texts, the
// header and units rows, the stray bytes of a text that is not UTF-8 replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "workbook_writer.h"
#include "worksheet_reader.h"

namespace korvane::xlsx {
namespace {

TEST(WorkbookWriter, WhichTextsAreNumbers) {
    // A text counts as a number only if nothing of it is lost that way: "007" would come back as
    // 7. "1e400" is written like a number but lies beyond the largest double, about 1.8e308.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"3000", 3000},
        {"-0.55", -0.55},
        {"1845.438", 1845.438},
        {"1.5E+20", 1.5e20},
        {"0", 0},
        {"0.0033", 0.0033},
        {"007", std::nullopt},
        {"+5", std::nullopt},
        {"1,5", std::nullopt},
        {"3,000", std::nullopt},
        {" 3", std::nullopt},
        {"3.", std::nullopt},
        {"", std::nullopt},
        {"C1", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(numericCellValue(text), value) << text;
}

// Writes the rows to a workbook and gives its bytes. Each row gets marks on its cells 0 and 1, so
// callers need at least two columns. The checks are EXPECT, because the ASSERT macros return
// without a value and do not compile in a function that returns one.
std::string written(std::vector<Column> columns,
                    const std::vector<std::vector<std::string>>& rows) {
    auto created = WorkbookWriter::create(std::move(columns));
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<WorkbookWriter>>(created));
    auto& writer = *std::get<std::unique_ptr<WorkbookWriter>>(created);
    for (const auto& row : rows) {
        // Views into `row`, which outlives the call to addRow.
        const std::vector<std::string_view> cells(row.begin(), row.end());
        const MarkedCell marks[] = {{0, Mark::kFault}, {1, Mark::kFailedCheck}};
        EXPECT_FALSE(writer.addRow(cells, marks));
    }
    std::string bytes;
    csv::StringSink sink(bytes);
    EXPECT_FALSE(writer.finish(sink));
    return bytes;
}

TEST(WorkbookWriter, ReadBackAsWritten) {
    const std::vector<std::vector<std::string>> rows = {
        {"C1-A", "3000", "0.1", "1845.438", "ok"},
        {"柱 2", "-300", "007", "", "rho 5.3% > 5%"},
        {"a\nb", "1.0000001", "1E-06", "0.76270723", std::string("bad \xFF byte")},
    };
    const auto read = readWorksheet(
        written({{"column", ""}, {"N", "N"}, {"x", ""}, {"As", "mm²"}, {"check", ""}}, rows));
    ASSERT_TRUE(std::holds_alternative<Worksheet>(read)) << std::get<Error>(read).message.english();
    const Worksheet& sheet = std::get<Worksheet>(read);
    EXPECT_EQ(sheet.name, "results");
    // Two rows stand before the data: the headers and the units.
    ASSERT_EQ(sheet.rows.size(), 2 + rows.size());
    EXPECT_EQ(sheet.rows[0], (std::vector<std::string>{"column", "N", "x", "As", "check"}));
    // Four texts for five columns: the last column has no unit, and a row read back ends at its
    // last cell that is not empty. The empty ones before "mm²" stay as gaps.
    EXPECT_EQ(sheet.rows[1], (std::vector<std::string>{"", "N", "", "mm²"}));
    EXPECT_EQ(sheet.rows[2], rows[0]);
    EXPECT_EQ(sheet.rows[3],
              (std::vector<std::string>{"柱 2", "-300", "007", "", "rho 5.3% > 5%"}));
    // 0xFF can begin no UTF-8 character, so this one byte comes back as the three bytes of U+FFFD.
    // The other cells of the row are compared apart below.
    EXPECT_EQ(sheet.rows[4][4], "bad \xEF\xBF\xBD byte");
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sheet.rows[4][i], rows[2][i]);
}

// With no unit in any column the units row is left out, and the data follows the headers directly.
TEST(WorkbookWriter, WithoutUnitsOneHeaderRow) {
    const auto read = readWorksheet(written({{"a", ""}, {"b", ""}}, {{"1", "2"}}));
    ASSERT_TRUE(std::holds_alternative<Worksheet>(read));
    EXPECT_EQ(std::get<Worksheet>(read).rows,
              (std::vector<std::vector<std::string>>{{"a", "b"}, {"1", "2"}}));
}

}  // namespace
}  // namespace korvane::xlsx
