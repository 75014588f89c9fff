// korvane-batch --code 2010 end to end: the hand-worked columns through the tool figure by
// figure, the end moments left out, the faults, the header's rules, a seismic combination by
// either method, and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "design.h"
#include "figures.h"
#include "hand_worked.h"
#include "number_text.h"
#include "tool_run.h"

namespace {

using korvane::batch::test::runTool;
using korvane::batch::test::ToolRun;
namespace code2010 = korvane::code2010;

const std::vector<std::string> kCode2010 = {"--code", "2010"};

// The output columns after the carried ones, as the tool's users read them.
const std::string kOutputs =
    "N,M1,M2,L,b,h,a_s,fc,fy,Es,alpha1,beta1,eps_cu,xi_b,h0,second_order,Cm,zeta_c,eta_ns,M,e0,"
    "ea,ei,e,x,xi,case,As,fault";
// A faulted row's figures: every output column but the fault, empty.
const std::string kNoFigures(28, ',');

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// The rows of an output whose fields hold no quotes, each cell by its column's name.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    explicit Table(const std::string& out) {
        const std::vector<std::string> lines = split(out, '\n');
        if (lines.empty()) return;
        header = split(lines[0], ',');
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (!lines[i].empty()) rows.push_back(split(lines[i], ','));
    }
    const std::string& cell(std::size_t row, std::string_view column) const {
        const auto at = std::find(header.begin(), header.end(), column) - header.begin();
        EXPECT_LT(static_cast<std::size_t>(at), header.size()) << "no column " << column;
        return rows.at(row).at(static_cast<std::size_t>(at));
    }
};

double numberOf(const std::string& cell) {
    double value = std::nan("");
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    EXPECT_TRUE(ec == std::errc{} && end == cell.data() + cell.size()) << "'" << cell << "'";
    return value;
}

std::string text(double value) {
    return korvane::doubleText(value);
}

// ---- the hand-worked columns -------------------------------------------------------------------

// Each hand-worked column typed as a schedule row in kN, kN·m and m: every figure of the output is
// the design's own, bit for bit, and the hand working's; one that has no meaning is empty.
TEST(Code2010Tool, HandWorkedColumnsFigureByFigure) {
    using code2010::testing::kHandWorked;
    std::string input = "column,combination,N,M1,M2,L,b,h,a_s,concrete,steel\n";
    for (std::size_t i = 0; i < kHandWorked.size(); ++i) {
        const code2010::Column& c = kHandWorked[i].column;
        input += 'C';
        input += std::to_string(i);
        input += c.seismic ? ",seismic" : ",";
        for (const double number :
             {c.N / 1e3, c.M1 / 1e6, c.M2 / 1e6, c.L / 1e3, c.b, c.h, c.a_s}) {
            input += ',';
            input += text(number);
        }
        for (const std::string_view grade : {c.concrete, c.steel}) {
            input += ',';
            input += grade;
        }
        input += '\n';
    }
    const ToolRun run = runTool(kCode2010, input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Table table(run.out);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "column,combination," + kOutputs + ",gamma_RE");
    ASSERT_EQ(table.rows.size(), kHandWorked.size());
    for (std::size_t i = 0; i < kHandWorked.size(); ++i) {
        const auto& worked = kHandWorked[i];
        SCOPED_TRACE(worked.name);
        const code2010::Design design = code2010::testing::designed(worked.column);
        EXPECT_EQ(table.cell(i, "case"), code2010::caseName(worked.expected.designCase));
        EXPECT_EQ(table.cell(i, "second_order"), worked.expected.secondOrder ? "yes" : "no");
        EXPECT_EQ(table.cell(i, "fault"), "");
        for (const auto& compared : code2010::testing::kCompared) {
            const std::string_view name = code2010::figureInfo(compared.figure).name;
            if (std::find(table.header.begin(), table.header.end(), name) == table.header.end())
                continue;
            const std::string& cell = table.cell(i, name);
            const double expected = worked.expected.*compared.expected;
            if (std::isnan(expected)) {
                EXPECT_EQ(cell, "") << name;
                continue;
            }
            EXPECT_EQ(numberOf(cell), code2010::value(design, compared.figure)) << name;
            EXPECT_NEAR(numberOf(cell), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << name;
        }
    }
}

// ---- the end moments ---------------------------------------------------------------------------

// The default column with M1 = M2 = 300 kN·m given in full, and the ways of leaving M1 out or
// writing the row otherwise, which give its output cells byte for byte.
TEST(Code2010Tool, EndMomentsLeftOutAndRowsWrittenOtherwise) {
    const ToolRun full = runTool(kCode2010,
                                 "N,M2,M1,L,b,h,a_s,concrete,steel\n"
                                 "3000,300,300,4.2,400,600,35,C30,HRB335\n");
    ASSERT_EQ(full.status, 0) << full.err;
    const std::string cells = split(full.out, '\n').at(1);
    EXPECT_EQ(Table(full.out).cell(0, "As"), "2085.52344911312");
    const struct {
        const char* name;
        const char* schedule;
        const char* carried;  // the output's carried cells before the others
    } cases[] = {
        {"no M1 column", "N,M2,L,b,h,a_s,concrete,steel\n3000,300,4.2,400,600,35,C30,HRB335\n", ""},
        {"M1 empty", "N,M2,M1,L,b,h,a_s,concrete,steel\n3000,300,,4.2,400,600,35,C30,HRB335\n", ""},
        {"M1 blank", "N,M2,M1,L,b,h,a_s,concrete,steel\n3000,300, \t,4.2,400,600,35,C30,HRB335\n",
         ""},
        {"M alone", "N,M,L,b,h,a_s,concrete,steel\n3000,300,4.2,400,600,35,C30,HRB335\n", ""},
        {"M beside M2 is carried",
         "M,N,M2,L,b,h,a_s,concrete,steel\n999,3000,300,4.2,400,600,35,C30,HRB335\n", "999,"},
        {"columns in another order",
         "steel,concrete,a_s,h,b,L,M1,M2,N\nHRB335,C30,35,600,400,4.2,300,300,3000\n", ""},
        {"blanks, signs, exponents and letters in either case",
         "N,M2,M1,L,b,h,a_s,concrete,steel\n 3e3 ,+300,300.0,4.2,4E2,600,35, c30 ,hrb335\n", ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(kCode2010, c.schedule);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(split(run.out, '\n').at(1), c.carried + cells) << c.name;
    }
}

// ---- the faults --------------------------------------------------------------------------------

// Each row that cannot be designed has its reason in fault and no figures; the rows around it are
// still written, and the status is 1.
TEST(Code2010Tool, FaultedRowsWrittenWithTheirReason) {
    const std::string good = "3000,300,,4.2,400,600,35,C30,HRB335";
    const struct {
        const char* row;
        const char* fault;  // as the output writes it, with @ for the row's line
    } cases[] = {
        {"0,300,,4.2,400,600,35,C30,HRB335", "N must be above 0 (compression)"},
        {"-3000,300,,4.2,400,600,35,C30,HRB335", "N must be above 0 (compression)"},
        {"3000,300,-400,4.2,400,600,35,C30,HRB335",
         "|M1| exceeds |M2| (M2 is the end moment of the larger magnitude)"},
        {"3000,300,,4.2,400,600,35,C32,HRB335",
         "unknown concrete grade 'C32' (one of C15 to C80 in steps of 5)"},
        {"3000,300,,4.2,400,600,35,,HRB335", "no concrete grade given"},
        {"3000,300,,4.2,400,600,35,C30,HRB400E",
         "unknown steel grade 'HRB400E' (one of HPB300 HRB335 HRB400 HRBF400 RRB400 HRB500 "
         "HRBF500)"},
        {"3000,300,,4.2,400,70,35,C30,HRB335", "h must exceed 2 a_s"},
        {"3000,300,,4.2,400,600,0,C30,HRB335", "a_s must be above 0"},
        {"abc,300,,4.2,400,600,35,C30,HRB335", "\"line @: N: \"\"abc\"\" is not a number\""},
        {"1e400,300,,4.2,400,600,35,C30,HRB335", "N is not a finite number"},
        {"3000,300,,4.2,400mm,600,35,C30,HRB335", "\"line @: b: \"\"400mm\"\" is not a number\""},
        {"3000,300,,,400,600,35,C30,HRB335", "line @: L is empty"},
        {"3000,x,,4.2,400,600,35,C30,HRB335", "\"line @: M2: \"\"x\"\" is not a number\""},
        {"3000,300,,4.2,400,600,35,\"C3,0\",HRB335",
         "\"unknown concrete grade 'C3,0' (one of C15 to C80 in steps of 5)\""},
    };
    std::string input = "id,N,M2,M1,L,b,h,a_s,concrete,steel\nfirst," + good + "\n";
    for (const auto& c : cases) input += std::string("F,") + c.row + "\n";
    input += "last," + good + "\n";
    const ToolRun run = runTool(kCode2010, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = split(run.out, '\n');
    ASSERT_EQ(lines.size(), std::size(cases) + 4);  // the header, two good rows, the last LF
    const std::string goodCells = lines[1].substr(lines[1].find(','));
    EXPECT_EQ(lines[std::size(cases) + 2], "last" + goodCells);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string fault = cases[i].fault;
        if (const std::size_t at = fault.find('@'); at != std::string::npos)
            // After the header and the first row.
            fault = fault.substr(0, at) + std::to_string(i + 3) + fault.substr(at + 1);
        EXPECT_EQ(lines[i + 2], "F" + kNoFigures + "," + fault) << cases[i].row;
    }
}

TEST(Code2010Tool, HeaderRules) {
    const std::string needs =
        "; it needs each of N,M2,L,b,h,a_s,concrete,steel once, and M1 when the end moments "
        "differ (or M alone in place of M2 for equal ones); it has ";
    const struct {
        const char* header;
        std::string message;
    } cases[] = {
        {"N,M2,L,b,h,a_s,concrete", "<stdin>:1: the header lacks the input column(s) steel" +
                                        needs + "N,M2,L,b,h,a_s,concrete\n"},
        {"N,M1,L,b,h,a_s,concrete,steel", "<stdin>:1: the header lacks the input column(s) M2" +
                                              needs + "N,M1,L,b,h,a_s,concrete,steel\n"},
        {"N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
         "<stdin>:1: the header lacks the input column(s) concrete, steel" + needs +
             "N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n"},
        {"N,M,M1,L,b,h,a_s,concrete,steel",
         "<stdin>:1: the header has M1 and M but no M2: give the end moments as M2 and M1, or "
         "equal ones as M alone\n"},
        {"N,M2,M2,L,b,h,a_s,concrete,steel",
         "<stdin>:1: the header has column M2 twice (fields 2 and 3)\n"},
        {"N,M,L,b,h,a_s,concrete,steel,M",
         "<stdin>:1: the header has column M twice (fields 2 and 9)\n"},
        {"", "<stdin>:1: the input is empty; the first row must be the header\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(kCode2010, std::string(c.header) + "\n");
        EXPECT_EQ(run.status, 2) << c.header;
        EXPECT_EQ(run.out, "") << c.header;
        EXPECT_EQ(run.err, "korvane-batch: " + c.message) << c.header;
    }
}

// ---- a seismic combination ---------------------------------------------------------------------

// By the window's method: a seismic row's output is that of the same row typed with N and M times
// γRE, 0.8 for the default column (N/(fc·A) = 0.874) and 0.75 at 300 kN (0.087), followed by γRE;
// any other combination is designed as it stands. A faulted row has no γRE.
TEST(Code2010Tool, SeismicCombinationByTheWindowsMethod) {
    const std::string rest = ",4.2,400,600,14.3,300,35,0.0033,200000,0.55\n";
    const ToolRun typed = runTool({}, "id,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\nA,2400,240" + rest +
                                          "B,225,225" + rest + "C,3000,300" + rest);
    ASSERT_EQ(typed.status, 0) << typed.err;
    const std::vector<std::string> rows = split(typed.out, '\n');
    const ToolRun run = runTool({},
                                "id,combination,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n"
                                "A,seismic,3000,300" +
                                    rest + "B, Seismic ,300,300" + rest + "C,basic,3000,300" +
                                    rest + "C,,3000,300" + rest + "D,seismic,,300" + rest);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const auto withCombination = [](const std::string& row, const std::string& combination) {
        const std::size_t comma = row.find(',');
        return row.substr(0, comma) + "," + combination + row.substr(comma);
    };
    EXPECT_EQ(run.out, withCombination(rows[0], "combination") + ",gamma_RE\n" +
                           withCombination(rows[1], "seismic") + ",0.8\n" +
                           withCombination(rows[2], " Seismic ") + ",0.75\n" +
                           withCombination(rows[3], "basic") + ",\n" +
                           withCombination(rows[3], "") + ",\n" + "D,seismic" +
                           std::string(24, ',') + "line 6: N is empty,\n");
}

// By the code's method: the hand-worked columns above take both values of γRE; here the cells
// that mark a combination, and no gamma_RE column without a combination column.
TEST(Code2010Tool, SeismicCombinationByTheCodesMethod) {
    const std::string row = ",2000,300,250,4,400,600,40,C30,HRB400\n";
    const ToolRun run =
        runTool(kCode2010, "combination,N,M2,M1,L,b,h,a_s,concrete,steel\nseismic" + row +
                               "SEISMIC " + row + "basic" + row + "-400" + row);
    ASSERT_EQ(run.status, 0) << run.err;
    const Table table(run.out);
    const char* const expected[][2] = {
        {"1600000", "0.8"}, {"1600000", "0.8"}, {"2000000", ""}, {"2000000", ""}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(table.cell(i, "N"), expected[i][0]) << i;
        EXPECT_EQ(table.cell(i, "gamma_RE"), expected[i][1]) << i;
    }
    const ToolRun plain = runTool(kCode2010,
                                  "N,M2,M1,L,b,h,a_s,concrete,steel\n2000,300,250,4,400,"
                                  "600,40,C30,HRB400\n");
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')), kOutputs);
}

// ---- the command line --------------------------------------------------------------------------

TEST(Code2010Tool, HelpListsTheOptionAndItsColumns) {
    const ToolRun help = runTool({"--help"});
    ASSERT_EQ(help.status, 0);
    // The lists wrap after a comma, at their own indentation.
    std::string joined;
    for (const std::string& line : split(help.out, '\n')) {
        const std::size_t text = line.find_first_not_of(' ');
        if (!joined.empty() && joined.back() == ',' && text != std::string::npos)
            joined += line.substr(text);
        else
            joined += "\n" + line;
    }
    EXPECT_NE(joined.find("[--code YEAR] [FILE]"), std::string::npos) << help.out;
    EXPECT_NE(joined.find("\n  --code YEAR     design by the code of YEAR"), std::string::npos);
    EXPECT_NE(joined.find("2010 for GB 50010-2010 (2015 edition)"), std::string::npos);
    EXPECT_NE(joined.find("  N (kN), M2, M1 (kN*m), L (m), b, h, a_s (mm), concrete, steel\n"),
              std::string::npos)
        << joined;
    const std::string outputs = kOutputs.substr(0, kOutputs.find(",fault"));
    EXPECT_NE(joined.find("  " + outputs + "\n"), std::string::npos) << joined;
    EXPECT_NE(joined.find("HPB300, HRB335, HRB400, HRBF400, RRB400, HRB500, HRBF500"),
              std::string::npos);
    EXPECT_NE(joined.find("A column combination that holds seismic"), std::string::npos);
}

// The checks of the code's own design, with its α1, β1 and ξb: N = 300 kN, M = 250 kN·m, 4.8 m,
// 400 × 600, as 40, C30, HRB400. ηns = 1.0323 (second order taken), ei = 880.256, x = 52.4 <
// 2a′s = 80: by 6.2.14 As = N·e′s/(fy·(h0 − a′s)) = 300000·620.256/(360·520) = 994.0 mm². The
// lightest layer of at least that, 5Φ16 (1005.3; 2Φ25 would stand 320 apart), carries
// 1005.31/994.0 = 1.0114 of N along e by 6.2.14 again. A corner column of grade 2 in C65 with
// HRB500 needs 0.9 + 0.1 % (table 11.4.12-1, C60 and above), 1200 mm² a face; its axial ratio is
// of N as given, before γRE. An unknown grade faults with the check columns empty.
TEST(Code2010Tool, ChecksOfTheCodesDesign) {
    const ToolRun run = runTool(
        {"--code", "2010", "--check"},
        "id,seismic_grade,position,combination,N,M2,M1,L,b,h,a_s,concrete,steel\n"
        "A,,,,300,250,,4.8,400,600,40,C30,HRB400\n"
        "B,2,corner,seismic,500,300,-100,6,400,600,40,C65,HRB500\n"
        "C,,,,300,250,,4.8,400,600,40,C31,HRB400\n");
    ASSERT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = split(run.out, '\n');
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_NE(lines[0].find(",fault,As_min,As_req,governs,bar_count,bar_diameter,As_provided,"
                            "side_bars,rho,mu_N,phi,Nu,capacity_ratio,check,gamma_RE"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(",large-2as,994.0006574621963,,660,994.0007,As,5,16,1005.30963,"
                            "1Φ12 each side,0.00837758,0.08741259,0.95,3553228.5,1.0113772,ok,"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find(",1200,1200,minimum,4,20,1256.6371,1Φ12 each side,0.010471975,"
                            "0.070145905,"),
              std::string::npos)
        << lines[2];
    EXPECT_TRUE(lines[2].ends_with(",ok,0.75")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with("steps of 5)" + std::string(14, ','))) << lines[3];
}

// The sheet of the code's design names the code and its edition on every printed page (a column
// of the code's longer chain takes two), in each column's heading, and sets the code's chain with
// its clauses.
TEST(Code2010Tool, SheetNamesTheCodeOnEveryPage) {
    const std::filesystem::path sheet =
        std::filesystem::temp_directory_path() / "korvane-code2010-sheet.html";
    const ToolRun run =
        runTool({"--code", "2010", "--sheet", sheet.string()},
                "id,N,M2,M1,L,b,h,a_s,concrete,steel\nA,3000,300,,4.2,400,600,35,C30,HRB400\n"
                "B,300,250,,4.8,400,600,40,C80,HRB500\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(sheet, std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Windows removes no file that is still open.
    in.close();
    std::filesystem::remove(sheet);
    std::size_t named = 0;
    for (std::size_t at = html.find("GB 50010-2010（2015年版）"); at != std::string::npos;
         at = html.find("GB 50010-2010（2015年版）", at + 1))
        ++named;
    // The bottom margin of every printed page, the first page, and each column's heading and
    // chain title.
    EXPECT_EQ(named, 2u + 2 * 2) << html.substr(0, 2000);
    EXPECT_NE(html.find("@page{@bottom-right{content:\"计算方法：GB 50010-2010（2015年版）\""),
              std::string::npos);
    for (const char* clause : {">6.2.1<", ">6.2.3<", ">6.2.4<", ">6.2.6<", ">6.2.7<", ">6.2.14<"})
        EXPECT_NE(html.find(clause), std::string::npos) << clause;
    EXPECT_NE(html.find("全部满足"), std::string::npos);
}

// A year the code's method does not know is a usage error.
TEST(Code2010Tool, WhatItDoesNotDoYet) {
    const std::string schedule = "N,M2,L,b,h,a_s,concrete,steel\n";
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"--code", "2002"},
         schedule,
         "--code takes 2010 for GB 50010-2010 (2015 edition); not '2002'\n"
         "Try 'korvane-batch --help'.\n"},
        {{"--code"}, schedule, "--code needs the year of a code\nTry 'korvane-batch --help'.\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args, c.input);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.out, "") << c.err;
        EXPECT_EQ(run.err, "korvane-batch: " + c.err);
    }
}

}  // namespace
