// A worksheet's cells to texts, case by case, each from the XML that holds it; then which worksheet
// is read, and the files that are no workbook or a damaged one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_reference.h"
#include "cell_styles.h"
#include "package_fixture.h"
#include "worksheet_reader.h"

namespace korvane::xlsx {
namespace {

using test::workbookOf;
using test::worksheetXml;
using Rows = std::vector<std::vector<std::string>>;

// Shared strings: a plain one, a rich text of two runs, one with a phonetic guide, escapes.
constexpr const char* kSharedStrings =
    "<si><t>C1-A</t></si>"
    "<si><r><t>柱</t></r><r><rPr><b/></rPr><t>号</t></r></si>"
    "<si><t>地下室</t><rPh sb=\"0\" eb=\"1\"><t>ちか</t></rPh></si>"
    "<si><t>a_x000D_b</t></si>";
// Cell formats: 0 general, 1 the built-in date 14, 2 a format of the workbook's own, 3 a Chinese
// date, 4 a number with a unit in quotes, 5 a time.
constexpr const char* kStyles =
    "<numFmts count=\"2\"><numFmt numFmtId=\"176\" "
    "formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;\"/>"
    "<numFmt numFmtId=\"177\" formatCode=\"0.0&quot;mm&quot;\"/></numFmts>"
    "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"176\"/>"
    "<xf numFmtId=\"31\"/><xf numFmtId=\"177\"/><xf numFmtId=\"20\"/></cellXfs>";

// Reads one worksheet that has the shared strings and formats above. An error is recorded as a
// failure of the running test with its message, and empty rows are returned, so a caller that
// indexes into the rows must check their size first.
Rows readRows(const std::string& sheetData, const std::string& properties = {}) {
    const auto read = readWorksheet(
        workbookOf({"柱表"}, {worksheetXml(sheetData)}, kSharedStrings, kStyles, properties));
    if (const auto* error = std::get_if<Error>(&read)) {
        ADD_FAILURE() << error->message.english();
        return {};
    }
    return std::get<Worksheet>(read).rows;
}

// One cell and the text it must give. The cell is placed in row 1 by the test, so its XML holds
// the <c> element alone.
struct CellCase {
    const char* what;
    const char* cell;  // the XML of cell A1
    const char* text;
};

// The attribute s is an index into the cell formats of kStyles, and the value of a t="s" cell an
// index into kSharedStrings, both from 0, so reordering either list changes what these cases mean.
// Dates count days: 46387 is 2026-12-31, and the fraction .75 is three quarters of a day,
// 18:00:00.
const CellCase kCells[] = {
    {"a whole number", "<c r=\"A1\"><v>3000</v></c>", "3000"},
    {"a fraction, at its shortest", "<c r=\"A1\"><v>0.10000000000000001</v></c>", "0.1"},
    {"a number written with an exponent", "<c r=\"A1\"><v>3E3</v></c>", "3000"},
    {"a negative number", "<c r=\"A1\" t=\"n\"><v>-300.5</v></c>", "-300.5"},
    {"a large number, in plain digits", "<c r=\"A1\"><v>3.8E8</v></c>", "380000000"},
    {"a very large one, with an exponent", "<c r=\"A1\"><v>1.5E20</v></c>", "1.5E+20"},
    {"a number in a unit's format stays a number", "<c r=\"A1\" s=\"4\"><v>35</v></c>", "35"},
    {"a shared string", "<c r=\"A1\" t=\"s\"><v>0</v></c>", "C1-A"},
    {"a rich text's runs joined", "<c r=\"A1\" t=\"s\"><v>1</v></c>", "柱号"},
    {"a phonetic guide left out", "<c r=\"A1\" t=\"s\"><v>2</v></c>", "地下室"},
    {"an escaped carriage return", "<c r=\"A1\" t=\"s\"><v>3</v></c>", "a\rb"},
    {"an inline string", "<c r=\"A1\" t=\"inlineStr\"><is><t>3,000</t></is></c>", "3,000"},
    {"a formula's saved number", "<c r=\"A1\"><f>B1*1000</f><v>4200</v></c>", "4200"},
    {"a formula's saved text", "<c r=\"A1\" t=\"str\"><f>\"C\"&amp;1</f><v>C1</v></c>", "C1"},
    {"a formula's saved error", "<c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>", "#DIV/0!"},
    {"an error value", "<c r=\"A1\" t=\"e\"><v>#N/A</v></c>", "#N/A"},
    {"true", "<c r=\"A1\" t=\"b\"><v>1</v></c>", "TRUE"},
    {"false", "<c r=\"A1\" t=\"b\"><v>0</v></c>", "FALSE"},
    {"a date", "<c r=\"A1\" s=\"1\"><v>46387</v></c>", "2026-12-31"},
    {"a date and time", "<c r=\"A1\" s=\"1\"><v>46387.75</v></c>", "2026-12-31 18:00:00"},
    {"a date in a format of the workbook's own", "<c r=\"A1\" s=\"2\"><v>46387</v></c>",
     "2026-12-31"},
    {"a date in a Chinese built-in format", "<c r=\"A1\" s=\"3\"><v>46387</v></c>", "2026-12-31"},
    {"a time of day", "<c r=\"A1\" s=\"5\"><v>0.5</v></c>", "12:00:00"},
    {"a cell with a format only", "<c r=\"A1\" s=\"1\"/>", ""},
};

TEST(WorksheetReader, EachKindOfCell) {
    for (const CellCase& c : kCells) {
        const Rows rows = readRows(std::string("<row r=\"1\">") + c.cell + "</row>");
        // A cell without a text may leave its row without cells, or no row at all, since empty
        // cells at the end are dropped. Both count as the empty text here.
        const std::string text = rows.empty() || rows[0].empty() ? "" : rows[0][0];
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(WorksheetReader, DatesOfThe1904System) {
    // The same day as 46387 in the other system: the 1904 epoch lies 1462 days later, and 46387 -
    // 1462 = 44925.
    const Rows rows = readRows("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>44925</v></c></row>",
                               "<workbookPr date1904=\"1\"/>");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "2026-12-31");
}

TEST(WorksheetReader, RowsAndCellsLeftOutAreEmpty) {
    // Row 2 is left out, row 3 has no number and follows row 2's place, C1 leaves B1 out.
    const Rows rows = readRows(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>3</v></c></row>"
        "<row r=\"3\"><c><v>5</v></c><c t=\"inlineStr\"><is><t>x</t></is></c></row>"
        "<row><c r=\"B4\"><v>7</v></c><c r=\"D4\" s=\"1\"/></row>");
    // Cells without a reference take the next column, so 5 is in A3 and x in B3. D4 has a format
    // but no value and is dropped from the end of its row, while A4, before a cell with a value,
    // is kept as an empty text.
    EXPECT_EQ(rows, (Rows{{"1", "", "3"}, {}, {"5", "x"}, {"", "7"}}));
}

// The prefix x is bound to the spreadsheet namespace, so elements must be known by their namespace
// and local name, not by the name as written.
TEST(WorksheetReader, ElementsWithAPrefixReadAlike) {
    const std::string sheet =
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>42</x:v></x:c></x:row></x:sheetData>"
        "</x:worksheet>";
    const auto read = readWorksheet(workbookOf({"S"}, {sheet}));
    ASSERT_TRUE(std::holds_alternative<Worksheet>(read));
    EXPECT_EQ(std::get<Worksheet>(read).rows, (Rows{{"42"}}));
}

TEST(WorksheetReader, TheWorksheetNamedOrTheFirstShown) {
    const std::string one = worksheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    const std::string two = worksheetXml("<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>");
    const std::string bytes = workbookOf({"封面", "Columns"}, {one, two});
    // Without a name the first worksheet in the workbook's order is read; workbookOf gives no
    // sheet a state, so both are shown.
    const auto first = readWorksheet(bytes);
    ASSERT_TRUE(std::holds_alternative<Worksheet>(first));
    EXPECT_EQ(std::get<Worksheet>(first).name, "封面");
    const auto named = readWorksheet(bytes, "columns");  // ASCII case aside, as Excel compares
    ASSERT_TRUE(std::holds_alternative<Worksheet>(named));
    EXPECT_EQ(std::get<Worksheet>(named).rows, (Rows{{"2"}}));
    // A name that matches nothing is an error that lists the names there are, and does not fall
    // back to the first worksheet.
    const auto missing = readWorksheet(bytes, "Beams");
    ASSERT_TRUE(std::holds_alternative<Error>(missing));
    EXPECT_EQ(std::get<Error>(missing).message.english(),
              "the workbook has no worksheet named \"Beams\"; its worksheets are \"封面\", "
              "\"Columns\"");
}

// `bytes` is a std::string, not a pointer as in CellCase, since zip archives hold NUL bytes and
// some cases are built by a call.
struct ErrorCase {
    const char* what;
    std::string bytes;
    const char* message;  // the start of it
};

TEST(WorksheetReader, FilesThatCannotBeRead) {
    // From the outside in: files that are no workbook package, then cells whose value cannot be
    // given, then damage to the XML and to the order of rows. A message that concerns a cell names
    // the worksheet and the reference, so B2 is used once to show that both row and column are
    // reported.
    const ErrorCase cases[] = {
        {"a CSV file", "N,M\n3000,300\n", "not an Excel workbook (.xlsx): not a zip archive"},
        {"an Excel 97-2003 workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest",
         "not an Excel workbook (.xlsx): an Excel 97-2003 workbook (.xls)"},
        {"an OpenDocument spreadsheet",
         test::zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}),
         "not an Excel workbook (.xlsx): an OpenDocument file (.ods)"},
        {"a formula without a saved value",
         workbookOf({"S"}, {worksheetXml("<row r=\"2\"><c r=\"B2\"><f>A1*2</f></c></row>")}),
         "worksheet \"S\", cell B2: the formula =A1*2 has no saved value"},
        {"a shared string that is not there",
         workbookOf({"S"}, {worksheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>")}),
         "the workbook is damaged: worksheet \"S\", cell A1: no shared string 9"},
        {"XML that is not well formed", workbookOf({"S"}, {worksheetXml("<row r=\"1\"><c>")}),
         "the workbook is damaged: its part xl/worksheets/sheet1.xml is not well-formed XML"},
        {"rows out of order", workbookOf({"S"}, {worksheetXml("<row r=\"2\"/><row r=\"1\"/>")}),
         "the workbook is damaged: the rows of worksheet \"S\" are out of order at row 1"},
    };
    for (const ErrorCase& c : cases) {
        const auto read = readWorksheet(c.bytes);
        ASSERT_TRUE(std::holds_alternative<Error>(read)) << c.what;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the expected text. The rest may vary, such as the XML parser's own words
        // after "not well-formed XML".
        EXPECT_EQ(std::get<Error>(read).message.english().rfind(c.message, 0), 0u)
            << c.what << ": " << std::get<Error>(read).message.english();
    }
}

TEST(WorksheetReader, AWorksheetBeyondTheCellLimitIsRefused) {
    // The worksheet holds a single cell, but XFD is column 16384, and the gap before it would be
    // filled with empty texts. Those count towards the limit, so one cell is enough to pass 1000.
    const std::string bytes =
        workbookOf({"S"}, {worksheetXml("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c></row>")});
    ReadLimits limits;
    limits.cells = 1000;
    const auto read = readWorksheet(bytes, std::nullopt, limits);
    ASSERT_TRUE(std::holds_alternative<Error>(read));
    EXPECT_EQ(std::get<Error>(read).message.english(),
              "worksheet \"S\" has more cells than a schedule holds: it is not read");
}

TEST(CellReference, LettersAndReferences) {
    // Letters count in base 26 with A as 1, and the index is one less: AZ is 1 * 26 + 26 - 1 = 51,
    // XFD is 24 * 676 + 6 * 26 + 4 - 1 = 16383, the last column of a worksheet.
    const std::pair<const char*, std::uint32_t> columns[] = {
        {"A", 0}, {"Z", 25}, {"AA", 26}, {"az", 51}, {"XFD", 16383}};
    for (const auto& [letters, index] : columns) {
        EXPECT_EQ(columnIndex(letters), index) << letters;
        // Small letters are accepted but capitals are given back, so "az" is the one case that
        // does not return as it was written.
        EXPECT_EQ(columnLetters(index), std::string(letters).size() == 2 && letters[1] == 'z'
                                            ? "AZ"
                                            : std::string(letters));
    }
    // XFE is the first column past the last one, and "A1" is a whole reference, not letters alone.
    for (const char* wrong : {"", "XFE", "A1", "AAAA"}) EXPECT_FALSE(columnIndex(wrong)) << wrong;
    const auto b3 = parseCellReference("B3");
    ASSERT_TRUE(b3);
    // Row and column count from 0, so B3 is row 2, column 1.
    EXPECT_EQ(b3->row, 2u);
    EXPECT_EQ(b3->column, 1u);
    // Rows in a reference start at 1 and end at 1048576, so B0 and B1048577 lie just outside.
    for (const char* wrong : {"B0", "$B$3", "B", "3", "B1048577", "B3x"})
        EXPECT_FALSE(parseCellReference(wrong)) << wrong;
}

TEST(CellStyles, DateFormatCodes) {
    // A letter such as d, m or y makes a date format only where it stands for a part of the date.
    // It does not in quotes ("d"), after a backslash, after an underscore (_m leaves a space as
    // wide as an m) or in a colour such as [Red]. [h], though also in brackets, is elapsed hours
    // and does count.
    const std::pair<const char*, bool> codes[] = {
        {"General", false},
        {"0.00", false},
        {"#,##0\"kN\"", false},
        {"0.0_m", false},
        {"[Red]0.00", false},
        {"yyyy-mm-dd", true},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\"", true},
        {"h:mm", true},
        {"[h]:mm:ss", true},
        {"\"d\"0", false},
        {"0;[Red]-0;\"dd\"", false},
        {"\\d0", false},
    };
    // 200 is not the number of a built-in format, so the code has to decide.
    for (const auto& [code, date] : codes) EXPECT_EQ(isDateFormat(200, code), date) << code;
    // For built-in formats the number decides: 14 and 57 show dates, 2 is a plain number with two
    // decimals.
    EXPECT_TRUE(isDateFormat(14, ""));
    EXPECT_TRUE(isDateFormat(57, ""));
    EXPECT_FALSE(isDateFormat(2, ""));
}

TEST(CellStyles, DateTexts) {
    EXPECT_EQ(dateText(1, false), "1900-01-01");
    // Serial 60 is left out between these two: Excel gives it to 1900-02-29, a day that never was.
    // So 59 is February 28 and 61 March 1.
    EXPECT_EQ(dateText(59, false), "1900-02-28");
    EXPECT_EQ(dateText(61, false), "1900-03-01");
    EXPECT_EQ(dateText(46387.5, false), "2026-12-31 12:00:00");
    // Below 1 there is no day in the 1900 system, only a time: a quarter of a day is 06:00:00. In
    // the 1904 system 0 is itself the first day.
    EXPECT_EQ(dateText(0.25, false), "06:00:00");
    EXPECT_EQ(dateText(0, true), "1904-01-01");
    // 3000000 lies past 9999-12-31, which is serial 2958465, and has no text.
    EXPECT_EQ(dateText(3e6, false), "");
}

}  // namespace
}  // namespace korvane::xlsx
