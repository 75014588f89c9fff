// The tool on schedules as Excel writes them: cells read strictly or, with --lenient, as before
// byte for byte; header names with blanks and units, semicolons; GBK and UTF-8 with a byte-order
// mark, through the CSV and the sheet; rows of empty cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "text_encoding.h"
#include "tool_run.h"

namespace korvane::batch {
namespace {

using test::runTool;
using test::scratchPath;
using test::slurp;
using test::ToolRun;

const std::filesystem::path kData = KORVANE_BATCH_TEST_DATA;

const std::string kHeader = "N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b";
const std::string kDefaults = "3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55";
const std::string kBom = "\xEF\xBB\xBF";

// The rows of a CSV text by their first field.
std::map<std::string, std::vector<std::string>> rowsByMark(std::string text) {
    std::map<std::string, std::vector<std::string>> rows;
    csv::Reader in(std::span<char>(text.data(), text.size()), 1);
    std::vector<std::string_view> fields;
    while (in.next(fields)) rows[std::string(fields[0])] = {fields.begin(), fields.end()};
    return rows;
}

// ---- --lenient ---------------------------------------------------------------------------------

// The tool before cells were read strictly wrote these bytes for the edge schedules (its thousands
// separators, empty cells, texts, Excel errors, full-width digits, signs, blank rows): --lenient
// writes them still, on one thread and on several.
TEST(StrictReading, LenientGivesTheBytesOfBefore) {
    const struct {
        const char* schedule;
        std::vector<std::string> args;
        const char* before;
    } cases[] = {
        {"edge_schedule.csv", {}, "edge_schedule.lenient.csv"},
        {"edge_schedule.csv", {"--check"}, "edge_schedule.lenient-check.csv"},
        {"edge_schedule_2010.csv", {"--code", "2010"}, "edge_schedule_2010.lenient.csv"},
    };
    for (const auto& c : cases) {
        const std::string before = slurp(kData / c.before);
        for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--lenient", jobs, (kData / c.schedule).string()});
            const ToolRun run = runTool(args);
            EXPECT_EQ(run.status, 1) << c.before;
            EXPECT_EQ(run.err, "") << c.before;
            EXPECT_TRUE(run.out == before) << c.before << " " << jobs << ":\n" << run.out;
        }
    }
}

// ---- strict reading ----------------------------------------------------------------------------

// The edge schedule read strictly: each cell that is not a number faults its row with the line and
// the column, every other row is calculated, the blank rows are left out; full-width digits read
// as digits, M is taken by its magnitude and keeps its sign, N must be a compression.
TEST(StrictReading, EdgeScheduleRowByRow) {
    const std::string schedule = (kData / "edge_schedule.csv").string();
    const ToolRun run = runTool({schedule});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(runTool({"--jobs=3", schedule}), run);
    const auto rows = rowsByMark(run.out);
    EXPECT_EQ(rows.size(), 26u);  // the header and 25 rows; the two blank ones left out
    const auto fault = [&](const std::string& mark) { return rows.at(mark).back(); };
    EXPECT_EQ(fault("C1-A"),
              "line 2: N: \"3,000\" is not a number (thousands separators are not read)");
    EXPECT_EQ(fault("E1"), "line 4: a_s is empty");
    EXPECT_EQ(fault("E5"), "line 8: M: \"#DIV/0!\" is an Excel error value");
    EXPECT_EQ(fault("E8"),
              "line 11: zeta_b: \"0,55\" is not a number (a decimal comma is not read)");
    EXPECT_EQ(fault("E11"), "line 14: L: \"4800mm\" is not a number");
    EXPECT_EQ(fault("E18"), "N must be above 0 (compression)");
    EXPECT_EQ(fault("E19"), "N must be above 0 (compression)");
    EXPECT_EQ(fault("E16"), "overflow at N");                 // a number, beyond the range
    EXPECT_EQ(fault("\xE6\x9F\xB1"), "line 29: N is empty");  // after a field of two lines

    // Columns: 2 N, 4 M, 14 As. The default column, typed in other forms.
    const std::vector<std::string>& plain = rows.at("E12");
    EXPECT_EQ(plain[14], "1845.438");
    for (const char* same : {"E4", "E13", "E22"})
        EXPECT_EQ(std::vector(rows.at(same).begin() + 2, rows.at(same).end()),
                  std::vector(plain.begin() + 2, plain.end()))
            << same;
    for (const char* negative : {"E9", "E20"}) {
        std::vector<std::string> row = rows.at(negative);
        EXPECT_EQ(row[4], "-300000000") << negative;
        row[4] = plain[4];
        EXPECT_EQ(std::vector(row.begin() + 2, row.end()),
                  std::vector(plain.begin() + 2, plain.end()))
            << negative;
    }
    EXPECT_EQ(rows.at("E10")[2], "3000500");  // 3000．5
}

// In a seismic combination M is taken by its magnitude too, times γRE, and keeps its sign.
TEST(StrictReading, NegativeMomentInASeismicCombination) {
    const std::string header = "id,combination," + kHeader + "\n";
    const std::string rest = kDefaults.substr(std::string("3000,300").size());
    const ToolRun negative = runTool({}, header + "A,seismic,3000,-300" + rest + "\n");
    const ToolRun positive = runTool({}, header + "A,seismic,3000,300" + rest + "\n");
    ASSERT_EQ(positive.status, 0) << positive.err;
    EXPECT_EQ(negative.status, 0) << negative.err;
    const std::size_t m = positive.out.find(",240000000,");
    ASSERT_NE(m, std::string::npos) << positive.out;
    EXPECT_EQ(negative.out, positive.out.substr(0, m + 1) + "-" + positive.out.substr(m + 1));
}

// Rows whose every cell is empty or blank are left out, by either method; with --lenient they are
// calculated as before.
TEST(StrictReading, BlankRowsLeftOut) {
    const std::string blank = std::string(10, ',') + "\n   " + std::string(10, ',') + "\n";
    const std::string schedule = kHeader + "\n" + blank + kDefaults + "\n" + blank;
    const ToolRun run = runTool({}, schedule);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run, runTool({}, kHeader + "\n" + kDefaults + "\n"));
    const ToolRun lenient = runTool({"--lenient"}, schedule);
    EXPECT_EQ(lenient.status, 1);
    EXPECT_NE(lenient.out.find("invalid operation at e0"), std::string::npos);

    const std::string header2010 = "N,M2,L,b,h,a_s,concrete,steel";
    const std::string row2010 = "3000,300,4.2,400,600,35,C30,HRB335\n";
    const ToolRun code =
        runTool({"--code", "2010"}, header2010 + "\n,,,,,,,\n" + row2010 + " ,,,,,,,\n");
    EXPECT_EQ(code.status, 0);
    EXPECT_EQ(code, runTool({"--code", "2010"}, header2010 + "\n" + row2010));
}

// ---- the header --------------------------------------------------------------------------------

TEST(StrictReading, HeaderForms) {
    const ToolRun plain = runTool({}, "id," + kHeader + "\nC1," + kDefaults + "\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const struct {
        std::string header;  // before the input names
        std::string names;
        std::string message;  // empty for the plain output
    } cases[] = {
        {"id",
         " N , M (kN*m),L(m),b (mm),h\t,fc (MPa),fy (N/mm\xC2\xB2),a_s (mm),eps_u,Es,zeta_b (-)",
         ""},
        {"id",
         "N\xEF\xBC\x88kN\xEF\xBC\x89,M (kN\xC2\xB7m),L,b,h,fc,fy,a_s,eps_u (1),Es (N/mm2),zeta_b",
         ""},
        {" id ", "N (KN),M (kNm),L (m),b,h,fc,fy,a_s,eps_u,Es,zeta_b", ""},
        {"id", "N (MN),M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
         "<stdin>:1: the header gives N in MN, but N is read in kN\n"},
        {"id", "N,M,L (mm),b,h,fc,fy,a_s,eps_u,Es,zeta_b",
         "<stdin>:1: the header gives L in mm, but L is read in m\n"},
        {"id", "N,M,L,b,h,fc,fy,a_s,eps_u (mm),Es,zeta_b",
         "<stdin>:1: the header gives eps_u in mm, but eps_u is a pure number\n"},
        {"\xE6\x9F\xB1\xE5\x8F\xB7", "\xE8\xBD\xB4\xE5\x8A\x9B,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
         "<stdin>:1: the header lacks the input column(s) N; it needs each of "
         "N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b once; it has "
         "\xE6\x9F\xB1\xE5\x8F\xB7,\xE8\xBD\xB4\xE5\x8A\x9B,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n"},
        {"\xE6\x9F\x90\xE5\xB7\xA5\xE7\xA8\x8B", ",,,,,,,,,,",  // 某工程: a title row
         "<stdin>:1: the header lacks the input column(s) N, M, L, b, h, fc, fy, a_s, eps_u, Es, "
         "zeta_b; it needs each of N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b once; it has "
         "\xE6\x9F\x90\xE5\xB7\xA5\xE7\xA8\x8B,,,,,,,,,,,; the first row must be the header (a "
         "title row above it is not read)\n"},
        {"id", "N (kN),N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
         "<stdin>:1: the header has column N twice (fields 2 and 3)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool({}, c.header + "," + c.names + "\nC1," + kDefaults + "\n");
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0) << c.names << run.err;
            // The carried column's name keeps its bytes.
            EXPECT_EQ(run.out, c.header + plain.out.substr(2)) << c.names;
        } else {
            EXPECT_EQ(run.status, 2) << c.names;
            EXPECT_EQ(run.err, "korvane-batch: " + c.message) << c.names;
        }
    }
    // A GBK header that lacks a column is named in UTF-8.
    const ToolRun gbk = runTool({}, "\xD6\xF9\xBA\xC5,\xD6\xE1\xC1\xA6\n");
    EXPECT_NE(gbk.err.find("it has \xE6\x9F\xB1\xE5\x8F\xB7,\xE8\xBD\xB4\xE5\x8A\x9B;"),
              std::string::npos)
        << gbk.err;
}

// A header with semicolons and no comma is read with semicolons, quotes and all; the results are
// written with commas, as every other schedule's.
TEST(StrictReading, SemicolonSchedule) {
    std::string semicolons = "id;" + kHeader + "\n\"C;1\";" + kDefaults + "\n";
    for (char& c : semicolons)
        if (c == ',') c = ';';
    const ToolRun run = runTool({"--jobs=2"}, semicolons);
    EXPECT_EQ(run, runTool({}, "id," + kHeader + "\nC;1," + kDefaults + "\n"));
    const ToolRun code = runTool(
        {"--code", "2010"}, "N;M2;L;b;h;a_s;concrete;steel\n3000;300;4.2;400;600;35;C30;HRB335\n");
    EXPECT_EQ(code, runTool({"--code", "2010"},
                            "N,M2,L,b,h,a_s,concrete,steel\n3000,300,4.2,400,600,35,C30,HRB335\n"));
}

// ---- encodings ---------------------------------------------------------------------------------

// A schedule saved as GBK, the header's names Chinese, by either method: the CSV keeps the GBK
// bytes and is the UTF-8 run's output in GBK; the sheet shows the Chinese in UTF-8, the marks, a
// faulted cell in its Chinese fault and, by the code's method, a grade that is none.
TEST(StrictReading, GbkScheduleThroughTheSheet) {
    const std::string utf8Header =
        "\xE6\x9F\xB1\xE5\x8F\xB7,\xE6\xA5\xBC\xE5\xB1\x82,";  // 柱号,楼层
    const std::string gbkHeader = "\xD6\xF9\xBA\xC5,\xC2\xA5\xB2\xE3,";
    const std::string waiting = "\xB4\xFD\xB6\xA8";           // 待定
    const std::string basement = "\xB5\xD8\xCF\xC2\xCA\xD2";  // 地下室
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string header;
        std::string defaults;  // N first
        std::string more;      // rows after C1 and C2
        std::vector<std::string> shown;
    } cases[] = {
        {"window", {}, kHeader, kDefaults, "", {}},
        {"code 2010",
         {"--code", "2010"},
         "N,M2,L,b,h,a_s,concrete,steel",
         "3000,300,4.2,400,600,35,C30,HRB335",
         "C3,2F,3000,300,4.2,400,600,35," + waiting + ",HRB335\n",
         {"<td class=\"n\">\xE5\xBE\x85\xE5\xAE\x9A",  // 待定 as typed, and in its fault
          "\xE6\xB7\xB7\xE5\x87\x9D\xE5\x9C\x9F\xE5\xBC\xBA\xE5\xBA\xA6\xE7\xAD\x89\xE7\xBA\xA7 "
          "\xE5\xBE\x85\xE5\xAE\x9A \xE4\xB8\x8D\xE5\x9C\xA8"}},  // 混凝土强度等级 待定 不在
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string gbk = gbkHeader + c.header + "\nC1," + basement + "," + c.defaults +
                                "\nC2,1F," + waiting + c.defaults.substr(4) + "\n" + c.more;
        const std::filesystem::path sheet = scratchPath("gbk-sheet.html");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--sheet", sheet.string()});
        const ToolRun run = runTool(args, gbk);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with(gbkHeader));
        EXPECT_NE(run.out.find("\"line 3: N: \"\"" + waiting + "\"\" is not a number\""),
                  std::string::npos);
        const std::optional<std::string> shown = sys::gb18030ToUtf8(run.out);
        ASSERT_TRUE(shown);
        const std::optional<std::string> utf8Schedule = sys::gb18030ToUtf8(gbk);
        ASSERT_TRUE(utf8Schedule);
        EXPECT_TRUE(utf8Schedule->starts_with(utf8Header));
        EXPECT_EQ(*shown, runTool(c.args, *utf8Schedule).out);

        const std::string html = slurp(sheet);
        std::vector<std::string> texts = {
            "\xE6\x9F\xB1\xE5\x8F\xB7", "\xE6\xA5\xBC\xE5\xB1\x82",
            "\xE5\x9C\xB0\xE4\xB8\x8B\xE5\xAE\xA4",
            // 第 3 行：N："待定" 不是数字
            "\xE7\xAC\xAC 3 \xE8\xA1\x8C\xEF\xBC\x9AN\xEF\xBC\x9A&quot;\xE5\xBE\x85\xE5\xAE\x9A&quot; "
            "\xE4\xB8\x8D\xE6\x98\xAF\xE6\x95\xB0\xE5\xAD\x97"};
        texts.insert(texts.end(), c.shown.begin(), c.shown.end());
        for (const std::string& text : texts) EXPECT_NE(html.find(text), std::string::npos) << text;
        EXPECT_EQ(html.find("\xEF\xBF\xBD"), std::string::npos);  // no U+FFFD
        EXPECT_EQ(html.find(waiting), std::string::npos);         // no GBK byte left
        std::filesystem::remove(sheet);
    }
}

// A GBK schedule whose header is ASCII is known by its rows, as a whole: 楼 alone is C2 A5 in GBK,
// which is UTF-8 too (¥), and is shown as the rest of its schedule is read.
TEST(StrictReading, GbkRowsUnderAnAsciiHeader) {
    const std::string floor = "\xC2\xA5";                     // 楼
    const std::string basement = "\xB5\xD8\xCF\xC2\xCA\xD2";  // 地下室
    const std::string mark = "\xD6\xF9\xBA\xC5";              // 柱号
    const std::string schedule = "column,floor," + kHeader + "\n" + mark + "," + floor + "," +
                                 kDefaults + "\nC2," + basement + "," + kDefaults + "\n";
    const std::filesystem::path sheet = scratchPath("gbk-rows.html");
    const ToolRun run = runTool({"--sheet", sheet.string()}, schedule);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string html = slurp(sheet);
    for (const char* text :
         {"\xE6\xA5\xBC", "\xE5\x9C\xB0\xE4\xB8\x8B\xE5\xAE\xA4", "\xE6\x9F\xB1\xE5\x8F\xB7"})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    EXPECT_EQ(html.find("\xC2\xA5"), std::string::npos);  // no ¥
    std::filesystem::remove(sheet);
}

// A UTF-8 schedule with a byte-order mark gives output with one, on every thread count, and the
// sheet reads its Chinese as it is.
TEST(StrictReading, ByteOrderMarkKept) {
    const std::string schedule = slurp(KORVANE_SAMPLE);
    const ToolRun plain = runTool({}, schedule);
    const std::filesystem::path sheet = scratchPath("bom-sheet.html");
    for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
        const ToolRun run = runTool({jobs}, kBom + schedule);
        EXPECT_EQ(run.status, plain.status);
        EXPECT_TRUE(run.out == kBom + plain.out) << jobs;
    }
    const ToolRun withSheet = runTool({"--sheet", sheet.string()}, kBom + schedule);
    EXPECT_TRUE(withSheet.out == kBom + plain.out);
    const std::string html = slurp(sheet);
    EXPECT_NE(html.find("\xE5\x9C\xB0\xE4\xB8\x8B\xE5\xAE\xA4"), std::string::npos);  // 地下室
    EXPECT_EQ(html.find("\xEF\xBF\xBD"), std::string::npos);
    std::filesystem::remove(sheet);
}

}  // namespace
}  // namespace korvane::batch
