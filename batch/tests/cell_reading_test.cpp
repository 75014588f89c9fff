// The strict reading of a schedule's number cells: which texts are numbers, the ASCII text the
// calculation then reads, and the fault of each other text; and the rows of empty cells.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cell_reading.h"
#include "lenient_number.h"

namespace korvane::batch {
namespace {

// A number cell, the text the calculation is handed, and the value it reads as.
struct NumberCase {
    std::string cell;
    TextEncoding encoding;
    std::string text;
    double value;
};

TEST(CellReading, NumbersAsTheLenientRuleReadsThemWhole) {
    const NumberCase cases[] = {
        {"3000", TextEncoding::Utf8, "3000", 3000},
        {" 3000\t", TextEncoding::Utf8, "3000", 3000},  // blanks around it
        {"3000\r\n", TextEncoding::Utf8, "3000", 3000},
        {"-14.3", TextEncoding::Utf8, "-14.3", -14.3},
        {"+300", TextEncoding::Utf8, "+300", 300},
        {".5", TextEncoding::Utf8, ".5", 0.5},
        {"4.", TextEncoding::Utf8, "4.", 4},
        {"3e3", TextEncoding::Utf8, "3e3", 3000},
        {"1.43D1", TextEncoding::Utf8, "1.43D1", 14.3},  // the exponent letter D
        {"2E-3", TextEncoding::Utf8, "2E-3", 0.002},
        {"&H190", TextEncoding::Utf8, "&H190", 400},  // the lenient rule's hexadecimal
        {"&o17", TextEncoding::Utf8, "&o17", 15},
        // Full-width digits, point, signs and exponent, and an ideographic space around them.
        {"\xEF\xBC\x93\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90", TextEncoding::Utf8, "3000", 3000},
        {"3000\xEF\xBC\x8E"
         "5",
         TextEncoding::Utf8, "3000.5", 3000.5},
        {"\xEF\xBC\x8D"
         "300",
         TextEncoding::Utf8, "-300", -300},
        {"\xEF\xBC\x8B"
         "300",
         TextEncoding::Utf8, "+300", 300},
        {"3\xEF\xBC\xA5"
         "3",
         TextEncoding::Utf8, "3E3", 3000},
        {"\xE3\x80\x80"
         "300\xE3\x80\x80",
         TextEncoding::Utf8, "300", 300},
        {"\xE2\x88\x92"
         "300",
         TextEncoding::Utf8, "-300", -300},  // the minus sign
        // The same full-width digits in a GBK schedule.
        {"\xA3\xB3\xA3\xB0\xA3\xB0", TextEncoding::Gb18030, "300", 300},
    };
    for (const NumberCase& c : cases) {
        std::string folded;
        const CellNumber read = readCellNumber(c.cell, c.encoding, folded);
        EXPECT_EQ(read.problem, CellProblem::None) << c.cell;
        EXPECT_EQ(read.text, c.text) << c.cell;
        EXPECT_EQ(readLenient(read.text), c.value) << c.cell;
    }
}

// A cell that is not a number, and its fault in the row's fault column.
struct FaultCase {
    std::string cell;
    TextEncoding encoding;
    std::string fault;
};

TEST(CellReading, EveryOtherTextIsItsRowsFault) {
    const FaultCase cases[] = {
        {"", TextEncoding::Utf8, "line 7: N is empty"},
        {" \t ", TextEncoding::Utf8, "line 7: N is empty"},
        {"3,000", TextEncoding::Utf8,
         "line 7: N: \"3,000\" is not a number (thousands separators are not read)"},
        {"-12,345.6", TextEncoding::Utf8,
         "line 7: N: \"-12,345.6\" is not a number (thousands separators are not read)"},
        {"3\xEF\xBC\x8C"
         "000",
         TextEncoding::Utf8,  // a full-width comma
         "line 7: N: \"3\xEF\xBC\x8C"
         "000\" is not a number (thousands separators are not read)"},
        {"0,55", TextEncoding::Utf8,
         "line 7: N: \"0,55\" is not a number (a decimal comma is not read)"},
        {"14,3", TextEncoding::Utf8,
         "line 7: N: \"14,3\" is not a number (a decimal comma is not read)"},
        {"1,2,3", TextEncoding::Utf8, "line 7: N: \"1,2,3\" is not a number"},
        {"#DIV/0!", TextEncoding::Utf8, "line 7: N: \"#DIV/0!\" is an Excel error value"},
        {" #N/A ", TextEncoding::Utf8, "line 7: N: \"#N/A\" is an Excel error value"},
        {"#REF!", TextEncoding::Utf8, "line 7: N: \"#REF!\" is an Excel error value"},
        {"#value!", TextEncoding::Utf8, "line 7: N: \"#value!\" is an Excel error value"},
        {"4800mm", TextEncoding::Utf8, "line 7: N: \"4800mm\" is not a number"},
        {"(300)", TextEncoding::Utf8, "line 7: N: \"(300)\" is not a number"},
        {"3 000", TextEncoding::Utf8, "line 7: N: \"3 000\" is not a number"},
        {"1e", TextEncoding::Utf8, "line 7: N: \"1e\" is not a number"},
        {".", TextEncoding::Utf8, "line 7: N: \".\" is not a number"},
        {"-", TextEncoding::Utf8, "line 7: N: \"-\" is not a number"},
        {"1.5.2", TextEncoding::Utf8, "line 7: N: \"1.5.2\" is not a number"},
        {"&H", TextEncoding::Utf8, "line 7: N: \"&H\" is not a number"},
        {"&O19", TextEncoding::Utf8, "line 7: N: \"&O19\" is not a number"},
        {"\xE5\xBE\x85\xE5\xAE\x9A", TextEncoding::Utf8,  // 待定
         "line 7: N: \"\xE5\xBE\x85\xE5\xAE\x9A\" is not a number"},
        // A GBK cell is quoted in its own bytes, as the CSV output keeps them.
        {"\xB4\xFD\xB6\xA8", TextEncoding::Gb18030,
         "line 7: N: \"\xB4\xFD\xB6\xA8\" is not a number"},
        // A long text is cut between two characters.
        {std::string(38, 'x') + "\xE6\x9F\xB1\xE6\x9F\xB1", TextEncoding::Utf8,
         "line 7: N: \"" + std::string(38, 'x') + "...\" is not a number"},
        {std::string(39, 'x') + "\xD6\xF9", TextEncoding::Gb18030,
         "line 7: N: \"" + std::string(39, 'x') + "...\" is not a number"},
    };
    for (const FaultCase& c : cases) {
        std::string folded;
        const CellNumber read = readCellNumber(c.cell, c.encoding, folded);
        EXPECT_NE(read.problem, CellProblem::None) << c.cell;
        EXPECT_EQ(read.text, "") << c.cell;
        CellFaults faults(c.encoding);
        faults.add("N", c.cell, read.problem);
        EXPECT_EQ(faults.text(7), c.fault) << c.cell;
    }
}

// Each refusal in the sheet's and check_zh's Chinese, the cell quoted in UTF-8 whatever the
// schedule's encoding and cut as the results file cuts it.
TEST(CellReading, FaultsInChinese) {
    const struct {
        std::string cell;
        TextEncoding encoding;
        std::string fault;
    } cases[] = {
        {"", TextEncoding::Utf8, "第 7 行：N 为空"},
        {" \t ", TextEncoding::Utf8, "第 7 行：N 为空"},
        {"3,000", TextEncoding::Utf8, "第 7 行：N：\"3,000\" 不是数字（不读千位分隔符）"},
        {"0,55", TextEncoding::Utf8, "第 7 行：N：\"0,55\" 不是数字（不读小数逗号）"},
        {"#DIV/0!", TextEncoding::Utf8, "第 7 行：N：\"#DIV/0!\" 是 Excel 的错误值"},
        {" #N/A ", TextEncoding::Utf8, "第 7 行：N：\"#N/A\" 是 Excel 的错误值"},
        {"4800mm", TextEncoding::Utf8, "第 7 行：N：\"4800mm\" 不是数字"},
        {"待定", TextEncoding::Utf8, "第 7 行：N：\"待定\" 不是数字"},
        {"\xB4\xFD\xB6\xA8", TextEncoding::Gb18030, "第 7 行：N：\"待定\" 不是数字"},
        {std::string(39, 'x') + "\xD6\xF9", TextEncoding::Gb18030,
         "第 7 行：N：\"" + std::string(39, 'x') + "...\" 不是数字"},
        {std::string(38, 'x') + "\xD6\xF9", TextEncoding::Gb18030,
         "第 7 行：N：\"" + std::string(38, 'x') + "柱\" 不是数字"},
    };
    for (const auto& c : cases) {
        std::string folded;
        const CellNumber read = readCellNumber(c.cell, c.encoding, folded);
        CellFaults faults(c.encoding);
        faults.add("N", c.cell, read.problem);
        EXPECT_EQ(faults.textInChinese(7), c.fault) << c.cell;
    }
}

// A row's faults name each cell that is not a number, in the order of the inputs; a new row
// starts without them.
TEST(CellReading, ARowsFaultsTogether) {
    RowCells cells(TextEncoding::Utf8, 3);
    cells.startRow();
    EXPECT_EQ(cells.number(0, "N", "3,000"), "");
    EXPECT_EQ(cells.number(1, "M", "300"), "300");
    EXPECT_EQ(cells.number(2, "L", ""), "");
    ASSERT_TRUE(cells.faulted());
    EXPECT_EQ(cells.fault(12),
              "line 12: N: \"3,000\" is not a number (thousands separators are not read); "
              "L is empty");
    EXPECT_EQ(cells.faultInChinese(12),
              "第 12 行：N：\"3,000\" 不是数字（不读千位分隔符）；L 为空");
    cells.startRow();
    EXPECT_EQ(cells.number(0, "N", "\xEF\xBC\x93"), "3");
    EXPECT_FALSE(cells.faulted());
}

TEST(CellReading, BlankRows) {
    EXPECT_TRUE(isBlankRow({"", "", ""}));
    EXPECT_TRUE(isBlankRow({" ", "\t", ""}));
    EXPECT_FALSE(isBlankRow({"", "x", ""}));
    EXPECT_FALSE(isBlankRow({"0", "", ""}));
}

}  // namespace
}  // namespace korvane::batch
