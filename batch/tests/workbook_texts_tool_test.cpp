// The texts of a results workbook: each row's verdict in Chinese in check_zh, the very text of the
// calculation sheet's summary for the row, in both design methods; the CSV results without it;
// a column's combinations too; and a GBK schedule's texts in UTF-8.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tool_run.h"
#include "workbook_writer.h"
#include "worksheet_reader.h"

namespace {

using korvane::batch::test::runTool;
using korvane::batch::test::scratchPath;
using korvane::batch::test::slurp;
using korvane::batch::test::ToolRun;
using korvane::batch::test::utf8FromPath;
using korvane::batch::test::records;
namespace xlsx = korvane::xlsx;
using Rows = korvane::batch::test::Records;

// The worksheet's rows without the units row, each as wide as the header.
Rows workbookRows(const std::filesystem::path& path) {
    const auto read = xlsx::readWorksheetFile(path);
    if (!std::holds_alternative<xlsx::Worksheet>(read)) {
        ADD_FAILURE() << std::get<xlsx::Error>(read).message.english();
        return {};
    }
    Rows rows = std::get<xlsx::Worksheet>(read).rows;
    rows.erase(rows.begin() + 1);
    for (auto& row : rows) row.resize(rows.front().size());
    return rows;
}

std::string unescaped(std::string text) {
    static const std::pair<std::string, std::string> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), character);
    return text;
}

// The last cell of each row of the sheet's summary, its verdict.
std::vector<std::string> sheetVerdicts(const std::string& html) {
    const std::size_t start = html.find("<table class=\"summary\">");
    const std::size_t end = html.find("</table>", start);
    const std::string summary = html.substr(start, end - start);
    std::vector<std::string> verdicts;
    constexpr std::string_view kRowEnd = "</td></tr>";
    for (std::size_t at = 0; (at = summary.find(kRowEnd, at)) != std::string::npos;
         at += kRowEnd.size()) {
        const std::size_t open = summary.rfind('>', at) + 1;
        verdicts.push_back(unescaped(summary.substr(open, at - open)));
    }
    return verdicts;
}

// Whether a worksheet row reads as the CSV row: the texts the same, the numbers within the 16
// digits a cell holds (docs/batch.md).
bool sameRow(const std::vector<std::string>& cells, const std::vector<std::string>& want) {
    if (cells.size() != want.size()) return false;
    for (std::size_t c = 0; c < want.size(); ++c) {
        const std::optional<double> number = xlsx::numericCellValue(want[c]);
        if (!number ? cells[c] != want[c]
                    : std::abs(std::stod(cells[c]) - *number) > 1e-15 * std::abs(*number))
            return false;
    }
    return true;
}

std::size_t columnOf(const std::vector<std::string>& header, const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                    header.begin());
}

struct VerdictCase {
    const char* name;
    std::vector<std::string> method;
    std::string schedule;
    std::vector<std::string> shown;  // verdicts that the rows must give, in the rows' order
};

// Rows that pass, fail, have a wrong grade, are refused for a cell and fault in the calculation.
const VerdictCase kVerdictCases[] = {
    {"window",
     {},
     "column,seismic_grade,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n"
     "C1,,3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C2,2,3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C3,9,500,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C4,,\"3,000\",300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C5,,1e39,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n",
     {"全部满足", "轴压比 0.87 > 0.75（抗震二级）", "抗震等级应为 1 至 4 或空",
      "计算中断：第 5 行：N：\"3,000\" 不是数字（不读千位分隔符）",
      "计算中断：N 处溢出"}},
    {"code 2010",
     {"--code", "2010"},
     "column,seismic_grade,N,M2,M1,L,b,h,a_s,concrete,steel\n"
     "C1,,3000,300,,4.2,400,600,35,C30,HRB335\n"
     "C2,1,9000,300,,4.2,400,600,35,C30,HRB335\n"
     "C3,x,3000,300,,4.2,400,600,35,C30,HRB335\n"
     "C4,,abc,300,,4.2,400,600,35,C30,HRB335\n"
     "C5,,-5,300,,4.2,400,600,35,C30,HRB335\n",
     {"全部满足", "抗震等级应为 1 至 4 或空", "计算中断：第 5 行：N：\"abc\" 不是数字",
      "计算中断：N 应大于 0（受压为正）"}},
    // A column's combinations: the governing one's verdict, or the fault of the column.
    {"window's combinations",
     {"--governing", "column"},
     "column,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n"
     "C1,3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C1,2000,400,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C2,3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
     "C2,abc,400,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n",
     {"全部满足", "计算中断：第 5 行：N：\"abc\" 不是数字"}},
    {"code 2010's combinations",
     {"--code", "2010", "--governing", "column"},
     "column,seismic_grade,N,M2,M1,L,b,h,a_s,concrete,steel\n"
     "C1,,3000,300,,4.2,400,600,35,C30,HRB335\n"
     "C1,,2000,350,,4.2,400,600,35,C30,HRB335\n"
     "C2,,3000,300,,4.2,400,600,35,C30,HRB335\n"
     "C2,,-5,300,,4.2,400,600,35,C30,HRB335\n",
     {"全部满足", "计算中断：第 5 行：N 应大于 0（受压为正）"}},
};

TEST(ResultsWorkbook, ChineseVerdictsAreTheSheets) {
    const auto workbook = scratchPath("verdicts.xlsx");
    const auto sheet = scratchPath("verdicts.html");
    for (const VerdictCase& c : kVerdictCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.method;
        args.insert(args.end(), {"--check", "-"});
        const ToolRun csv = runTool(args, c.schedule);
        const Rows want = records(csv.out);
        ASSERT_EQ(columnOf(want.front(), "check_zh"), want.front().size())
            << "a CSV of the results has no check_zh";

        args.insert(args.end() - 1, {"-o", utf8FromPath(workbook), "--sheet", utf8FromPath(sheet)});
        EXPECT_EQ(runTool(args, c.schedule).status, csv.status);
        const Rows single = workbookRows(workbook);
        Rows rows = single;
        const std::vector<std::string> verdicts = sheetVerdicts(slurp(sheet));
        ASSERT_EQ(rows.size(), want.size());
        ASSERT_EQ(verdicts.size() + 1, rows.size());
        const std::size_t check = columnOf(rows.front(), "check");
        ASSERT_EQ(rows.front().at(check + 1), "check_zh");
        std::vector<std::string> chinese;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r > 0) {
                EXPECT_EQ(rows[r][check + 1], verdicts[r - 1]) << "row " << r;
                chinese.push_back(rows[r][check + 1]);
            }
            rows[r].erase(rows[r].begin() + static_cast<std::ptrdiff_t>(check) + 1);
            EXPECT_TRUE(sameRow(rows[r], want[r])) << "row " << r;
        }
        for (const std::string& shown : c.shown)
            EXPECT_NE(std::find(chinese.begin(), chinese.end(), shown), chinese.end()) << shown;

        // Rows calculated on several threads give the same workbook.
        args = c.method;
        args.insert(args.end(), {"--check", "--jobs", "3", "-o", utf8FromPath(workbook), "-"});
        runTool(args, c.schedule);
        EXPECT_EQ(workbookRows(workbook), single);
    }
    std::filesystem::remove(workbook);
    std::filesystem::remove(sheet);
}

// A schedule saved by Excel on Chinese Windows: its CSV results keep its GBK bytes, its workbook
// shows them as UTF-8, the faults that quote a cell and the verdicts too.
TEST(ResultsWorkbook, GbkScheduleTextsInUtf8) {
    const std::string schedule =
        "\xD6\xF9\xBA\xC5,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n"           // 柱号
        "\xBF\xF2\xBC\xDC\xD6\xF9,3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"  // 框架柱
        "\xBD\xC7\xD6\xF9,\xD6\xF9,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n";  // 角柱, 柱
    const ToolRun csv = runTool({"--check", "-"}, schedule);
    ASSERT_EQ(csv.out.substr(0, 5), "\xD6\xF9\xBA\xC5,");
    const auto workbook = scratchPath("gbk.xlsx");
    runTool({"--check", "-o", utf8FromPath(workbook), "-"}, schedule);
    const Rows rows = workbookRows(workbook);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "柱号");
    EXPECT_EQ(rows[1][0], "框架柱");
    EXPECT_EQ(rows[2][0], "角柱");
    EXPECT_EQ(rows[2][columnOf(rows[0], "fault")], "line 3: N: \"柱\" is not a number");
    EXPECT_EQ(rows[2][columnOf(rows[0], "check_zh")], "计算中断：第 3 行：N：\"柱\" 不是数字");
    EXPECT_EQ(rows[1][columnOf(rows[0], "check_zh")], "全部满足");
    std::filesystem::remove(workbook);
}

}  // namespace
