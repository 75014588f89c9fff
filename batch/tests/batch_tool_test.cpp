// korvane-batch end to end: the built executable on small schedules, checked by its output, its
// messages and its exit status.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "tool_run.h"

namespace {

using korvane::batch::test::pathFromUtf8;
using korvane::batch::test::runTool;
using korvane::batch::test::runToolBy;
using korvane::batch::test::scratchPath;
using korvane::batch::test::slurp;
using korvane::batch::test::ToolRun;
using korvane::batch::test::utf8FromPath;

const std::string kHeader = "N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b";
const std::string kDefaults = "3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55";
const std::string kOutHeader =
    "N,Nb,M,b,h,a_s,L,fc,fy,Es,eps_u,h0,As,ei,e,e0,eta,ea,zeta1,zeta2,zeta_b,zeta,case,fault";
// The default column: the small-eccentricity case, As = 1845.438 mm².
const std::string kOutDefaults =
    "3000000,1777490,300000000,400,600,35,4200,14.3,300,200000,0.0033,565,1845.438,120,385,100,1,"
    "20,0.7734513,1,0.55,0.76270723,small,";
const std::string kFaultCells(23, ',');
const std::string kCtrlZ = "\x1A";
// What both line ends give: the records, the blank line skipped and the CR LF inside a quoted field
// kept as it is.
const std::string kLineEndsOut = "id,note," + kOutHeader + "\nA,\"two\r\nlines\"," + kOutDefaults +
                                 "\nB,x," + kOutDefaults + "\n";

struct ScheduleCase {
    const char* name;
    std::string input;
    int status;
    std::string out;
    std::string err;  // a part of the message, or empty for no message
};

void PrintTo(const ScheduleCase& c, std::ostream* os) {
    *os << c.name;
}

// `source` is the schedule as the messages name it, in place of the case's "<stdin>".
void expectOutcome(const ScheduleCase& c, const ToolRun& run, const std::string& source) {
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    std::string err = c.err;
    if (err.starts_with("<stdin>")) err.replace(0, 7, source);
    if (err.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
}

class BatchSchedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(BatchSchedule, OutputMessageAndStatus) {
    expectOutcome(GetParam(), runTool({}, GetParam().input), "<stdin>");
}

// One thread and several give the same output, message and status, on every case: malformed
// records with their lines, faulted rows, the rows before an error.
TEST_P(BatchSchedule, SameOnOneThreadAndOnSeveral) {
    expectOutcome(GetParam(), runTool({"--jobs", "1"}, GetParam().input), "<stdin>");
    expectOutcome(GetParam(), runTool({"--jobs=3"}, GetParam().input), "<stdin>");
}

// The same schedule from a file with a Chinese name, which the ANSI code page of a Windows set up
// for another language cannot spell: it is opened by its full name, read as bytes like standard
// input, and named in the messages in UTF-8.
TEST_P(BatchSchedule, SameFromAFileWithAChineseName) {
    const std::filesystem::path file = scratchPath("柱子表.csv");
    std::ofstream(file, std::ios::binary) << GetParam().input;
    const std::string name = utf8FromPath(file);
    expectOutcome(GetParam(), runTool({name}), name);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchSchedule,
    testing::Values(
        ScheduleCase{"plain", kHeader + "\n" + kDefaults + "\n", 0,
                     kOutHeader + "\n" + kOutDefaults + "\n", ""},
        ScheduleCase{"bom_crlf_no_final_line_end",
                     "\xEF\xBB\xBF" + kHeader + "\r\n" + kDefaults + "\r\n" + kDefaults, 0,
                     "\xEF\xBB\xBF" + kOutHeader + "\n" + kOutDefaults + "\n" + kOutDefaults + "\n",
                     ""},
        ScheduleCase{"lf_record_ends",
                     "id,note," + kHeader + "\nA,\"two\r\nlines\"," + kDefaults + "\n\nB,x," +
                         kDefaults + "\n",
                     0, kLineEndsOut, ""},
        ScheduleCase{"crlf_record_ends_as_lf",
                     "id,note," + kHeader + "\r\nA,\"two\r\nlines\"," + kDefaults + "\r\n\r\nB,x," +
                         kDefaults + "\r\n",
                     0, kLineEndsOut, ""},
        ScheduleCase{"ctrl_z_inside_plain_and_quoted_fields",
                     "id,note," + kHeader + "\nA" + kCtrlZ + ",\"" + kCtrlZ + "q\"," + kDefaults +
                         "\nB,x" + kCtrlZ + "," + kDefaults + "\n",
                     0,
                     "id,note," + kOutHeader + "\nA" + kCtrlZ + "," + kCtrlZ + "q," + kOutDefaults +
                         "\nB,x" + kCtrlZ + "," + kOutDefaults + "\n",
                     ""},
        ScheduleCase{"reordered_inputs_carried_columns_first",
                     "zeta_b,id,Es,eps_u,a_s,fy,fc,h,b,L,M,N,note\n"
                     "0.55,C1,200000,0.0033,35,300,14.3,600,400,4.2,300,3000,edge\n",
                     0, "id,note," + kOutHeader + "\nC1,edge," + kOutDefaults + "\n", ""},
        ScheduleCase{
            "quoted_only_where_needed",
            "id,\"note\"," + kHeader + "\n" +
                "\"plain\",\"a,b\",\"3000\",300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
                "\"say \"\"hi\"\"\",\"two\r\nlines\"," +
                kDefaults + "\n",
            0,
            "id,note," + kOutHeader + "\nplain,\"a,b\"," + kOutDefaults +
                "\n\"say \"\"hi\"\"\",\"two\r\nlines\"," + kOutDefaults + "\n",
            ""},
        ScheduleCase{"gbk_and_utf8_labels_byte_for_byte",
                     "\xD6\xF9,\xE6\x9F\xB1," + kHeader + "\n\xB5\xD8\xCF\xC2,\xE5\x9C\xB0," +
                         kDefaults + "\n",
                     0,
                     "\xD6\xF9,\xE6\x9F\xB1," + kOutHeader + "\n\xB5\xD8\xCF\xC2,\xE5\x9C\xB0," +
                         kOutDefaults + "\n",
                     ""},
        ScheduleCase{"faulted_rows_written_and_status_1",
                     "id," + kHeader + "\nA,,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\nB," +
                         kDefaults + "\nC,,,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n",
                     1,
                     "id," + kOutHeader + "\nA" + kFaultCells + ",line 2: N is empty\nB," +
                         kOutDefaults + "\nC" + kFaultCells + ",line 4: N is empty; M is empty\n",
                     ""},
        ScheduleCase{"header_only", kHeader + "\n", 0, kOutHeader + "\n", ""},
        ScheduleCase{"empty_input", "", 2, "", "<stdin>:1: the input is empty"},
        ScheduleCase{"missing_inputs", "N,M,L,b,h,fc,fy,a_s,Es,id\n", 2, "",
                     "<stdin>:1: the header lacks the input column(s) eps_u, zeta_b"},
        ScheduleCase{"repeated_input", "\n" + kHeader + ",fc\n", 2, "",
                     "<stdin>:2: the header has column fc twice (fields 6 and 12)"},
        ScheduleCase{"wrong_field_count_after_a_multiline_field",
                     "id," + kHeader + "\n\"x\ny\"," + kDefaults + "\nz," + kDefaults + ",9\nw," +
                         kDefaults + "\n",
                     2, "id," + kOutHeader + "\n\"x\ny\"," + kOutDefaults + "\n",
                     "<stdin>:4: the row has 13 fields where the header has 12"},
        ScheduleCase{"unclosed_quote", kHeader + "\n" + kDefaults + "\n\"3000,300\n" + kDefaults, 2,
                     kOutHeader + "\n" + kOutDefaults + "\n",
                     "<stdin>:3: a quoted field is never closed"},
        ScheduleCase{"stray_quote", kHeader + "\n3000\"," + kDefaults.substr(5) + "\n", 2,
                     kOutHeader + "\n", "<stdin>:2: a quote inside unquoted field 1"}),
    [](const auto& test) { return std::string(test.param.name); });

// Enough rows, with labels of every length, for records and quoted fields to straddle the reads
// of the input and the flushes of the output many times; two columns alternate so that numbers
// are both remembered and formatted afresh.
TEST(BatchTool, LongScheduleAcrossBufferBoundaries) {
    const std::string lightInputs = "500,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55";
    const std::string lightOut =
        "500000,,300000000,400,600,35,4200,14.3,300,200000,0.0033,565,1143.7305,620,885,600,1,20,"
        "1,1,0.55,0.15471254,large,";
    std::string input = "id,note," + kHeader + "\n";
    std::string expected = "id,note," + kOutHeader + "\n";
    for (int row = 0; row < 20000; ++row) {
        std::string label = "C";
        label += std::to_string(row);
        label += ',';
        const std::string note(static_cast<std::size_t>(row % 97), row % 2 ? 'x' : ',');
        const bool quoted = !note.empty() && row % 2 == 0;
        if (quoted) label += '"';
        label += note;
        if (quoted) label += '"';
        label += ',';
        const bool light = row % 3 == 0;
        input += label;
        input += light ? lightInputs : kDefaults;
        input += '\n';
        expected += label;
        expected += light ? lightOut : kOutDefaults;
        expected += '\n';
    }
    for (const char* jobs : {"1", "2", "7"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const ToolRun run = runTool({"--jobs", jobs}, input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out == expected) << "the output differs from the expected rows";
    }
}

// Several threads on a schedule of many chunks that goes wrong far into it: every row before the
// error is written, in order, before the message that names its line, and a faulted row on the
// way is written as one thread writes it.
TEST(BatchTool, RowsBeforeALateErrorOnSeveralThreads) {
    const std::string faulted = ",300,4.2,400,600,14.3,300,35,0.0033,200000,0.55";
    std::string input = "id," + kHeader + "\n";
    std::string expected = "id," + kOutHeader + "\n";
    const int rows = 30000;
    for (int row = 1; row <= rows; ++row) {
        const bool fault = row % 1000 == 0;
        std::string label = "C";
        label += std::to_string(row);
        label += ',';
        input += label;
        input += fault ? faulted : kDefaults;
        input += '\n';
        expected += label;
        expected +=
            fault ? kFaultCells + "line " + std::to_string(row + 1) + ": N is empty" : kOutDefaults;
        expected += '\n';
    }
    input += "bad," + kDefaults + ",extra\n";
    for (int row = 0; row < 5000; ++row) input += "after," + kDefaults + "\n";
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const ToolRun run = runTool({"--jobs", jobs}, input);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out == expected) << "the rows before the error differ";
        EXPECT_EQ(run.err, "korvane-batch: <stdin>:" + std::to_string(rows + 2) +
                               ": the row has 13 fields where the header has 12\n");
    }
}

// The shipped sample: its rows include the design examples whose areas are known.
TEST(BatchTool, SampleSchedule) {
    const ToolRun run = runTool({KORVANE_SAMPLE});
    EXPECT_EQ(run.status, 1);  // one column lacks its axial force
    EXPECT_EQ(run.err, "");

    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "column,floor," + kOutHeader);
    std::vector<std::vector<std::string>> rows;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        if (line.back() == ',') cells.emplace_back();
        ASSERT_EQ(cells.size(), 26u) << line;
        rows.push_back(cells);
    }
    ASSERT_EQ(rows.size(), 12u);
    auto row = [&](const std::string& id) {
        for (const auto& r : rows)
            if (r[0] == id) return r;
        ADD_FAILURE() << "no row " << id;
        return std::vector<std::string>(26);
    };
    // Columns: 0 column, 1 floor, 3 Nb, 14 As, 24 case, 25 fault.
    const struct {
        const char* id;
        const char* Nb;
        const char* As;
        const char* designCase;
    } known[] = {
        {"C1-A", "1777490", "1845.438", "small"},      // the default inputs
        {"C1-B", "", "1143.7305", "large"},            // N = 500 kN
        {"C2-A", "918632.06", "2558.17", "large-nb"},  // zeta = zeta_b, N < Nb
        {"C2-B", "1777490", "10514.918", "small"},     // N = 8000 kN
    };
    for (const auto& k : known) {
        const auto r = row(k.id);
        EXPECT_EQ(r[3], k.Nb) << k.id;
        EXPECT_EQ(r[14], k.As) << k.id;
        EXPECT_EQ(r[24], k.designCase) << k.id;
        EXPECT_EQ(r[25], "") << k.id;
    }
    EXPECT_EQ(row("C3-A")[16], "873.7672");  // e, with every branch of the analysis taken
    EXPECT_EQ(row("C5-A")[1], "地下室");
    const auto faulted = row("C6-A");
    EXPECT_EQ(faulted[25], "line 12: N is empty");
    for (std::size_t i = 2; i < 25; ++i) EXPECT_EQ(faulted[i], "") << i;
}

TEST(BatchTool, FileStandardInputAndDashAgree) {
    const std::string schedule = slurp(KORVANE_SAMPLE);
    const ToolRun fromFile = runTool({KORVANE_SAMPLE});
    EXPECT_EQ(runTool({}, schedule).out, fromFile.out);
    EXPECT_EQ(runTool({"-"}, schedule).out, fromFile.out);
    EXPECT_EQ(runTool({"--", KORVANE_SAMPLE}).out, fromFile.out);
}

#ifndef _WIN32
// Output beyond the file size limit is a write error like any other, whether it comes while rows
// are still being calculated or at the last flush: every byte up to the limit, the message and
// status 2.
TEST(BatchTool, FileSizeLimitIsAWriteError) {
    const struct {
        const char* what;
        int rows;
        std::uint64_t limit;
    } cases[] = {
        {"at the last flush", 100, 4096},
        {"while calculating", 2000, 100000},
    };
    for (const auto& c : cases) {
        for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + jobs);
            std::string input = kHeader + "\n";
            for (int row = 0; row < c.rows; ++row) input += kDefaults + "\n";
            const ToolRun run = runToolBy(
                [&](const auto& streams) {
                    return korvane::batch::test::runProgramWithFileSizeLimit(
                        pathFromUtf8(KORVANE_BATCH_EXE), {jobs}, streams, c.limit);
                },
                input);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out.size(), c.limit);
            EXPECT_EQ(run.err, "korvane-batch: cannot write the results: File too large\n");
        }
    }
}
#endif

TEST(BatchTool, HelpVersionAndUsageErrors) {
    const ToolRun help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: korvane-batch [--check] [--sheet SHEET.html] [--title TEXT] "
                             "[--project TEXT] [--bars LIST] [--structure KIND] "
                             "[--governing COLUMN] [--jobs N] [--lenient] [--code YEAR] [FILE]\n",
                             0),
              0u);
    EXPECT_NE(
        help.out.find("As_min,As_req,governs,bar_count,bar_diameter,As_provided,side_bars,rho,\n"
                      "                    mu_N,phi,Nu,capacity_ratio,check\n"),
        std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("1 some rows faulted, failed a check"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find(":\n  N (kN), M (kN*m), L (m), b, h (mm), fc, fy (N/mm2), a_s (mm), "
                            "eps_u, Es (N/mm2), zeta_b\nEach row"),
              std::string::npos)
        << help.out;
    const std::string outputs = kOutHeader.substr(0, kOutHeader.find(",case"));
    EXPECT_NE(help.out.find("then\n  " + outputs + "\nin N,"), std::string::npos) << help.out;

    const ToolRun version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane-batch 1.00\n");

    const struct {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{KORVANE_SAMPLE, KORVANE_SAMPLE}, "one schedule at a time"},
        // Arguments reach the tool as they were given, blanks, quotes, backslashes and all.
        {{KORVANE_SAMPLE, "柱 \"a b\" c\\ d\\\\\" e\\"},
         "one schedule at a time; '柱 \"a b\" c\\ d\\\\\" e\\' is extra"},
        {{KORVANE_SAMPLE, ""}, "one schedule at a time; '' is extra"},
        {{"/nonexistent/schedule.csv"},
         "cannot open /nonexistent/schedule.csv: No such file or directory"},
        {{"/"}, "cannot read /: Is a directory"},
        {{"--bars", "16"}, "--bars is for the checks: give --check or --sheet with it"},
        {{"--check", "--bars", "12,,16"}, "--bars takes diameters in mm separated by commas"},
        {{"--check", "--bars=0"}, "not '0'"},
        {{"--check", "--bars"}, "--bars needs a list of diameters"},
        // 9.3.1: main bars are at least 12 mm.
        {{"--check", "--bars", "10,12"},
         "--bars takes main bars of at least 12 mm (GB 50010 9.3.1); not '10'"},
        {{"--sheet", "s.html", "--bars=16,11.5"}, "not '11.5'"},
        {{"--structure", "other"},
         "--structure is for the checks: give --check or --sheet with it"},
        {{"--check", "--structure", "wall"}, "--structure takes frame or other; not 'wall'"},
        {{"--check", "--structure"}, "--structure needs frame or other"},
        {{"--sheet"}, "--sheet needs a file name"},
        {{"--jobs"}, "--jobs needs a number of threads"},
        {{"--jobs", "0"}, "--jobs takes a whole number of threads from 1 to 256; not '0'"},
        {{"--jobs=2x"}, "not '2x'"},
        {{"--sheet="}, "--sheet needs a file name"},
        {{"--sheet", "/nonexistent/sheet.html", KORVANE_SAMPLE},
         "cannot write the sheet /nonexistent/sheet.html: No such file or directory"},
    };
    for (const auto& b : bad) {
        const ToolRun run = runTool(b.args);
        EXPECT_EQ(run.status, 2) << b.message;
        EXPECT_EQ(run.out, "") << b.message;
        EXPECT_NE(run.err.find(b.message), std::string::npos) << run.err;
    }
}

// ---- the checks ------------------------------------------------------------------------------

const std::string kCheckHeader =
    ",As_min,As_req,governs,bar_count,bar_diameter,As_provided,side_bars,rho,mu_N,phi,Nu,"
    "capacity_ratio,check";
// The default column: 3Φ28 a face over As = 1845.438 mm², and a Φ12 on each side face.
const std::string kCheckTail =
    "3,28,1847.2565,1Φ12 each side,0.015393804,0.87412584,0.9725,3973944.8,1.0056151,";
const std::string kCheckDefaults = "720,1845.438,As," + kCheckTail;
// The checks' columns of a row that is not checked.
const std::string kNoChecks(13, ',');

struct CheckCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchChecked : public testing::TestWithParam<CheckCase> {};

TEST_P(BatchChecked, OutputAndStatus) {
    const CheckCase& c = GetParam();
    const ToolRun run = runTool(c.args, c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Checks, BatchChecked,
    testing::Values(
        CheckCase{"checked_defaults",
                  {"--check"},
                  kHeader + "\n" + kDefaults + "\n",
                  0,
                  kOutHeader + kCheckHeader + "\n" + kOutDefaults + "," + kCheckDefaults + "ok\n"},
        // A faulted row has no checks; a failing check gives status 1 like a fault.
        CheckCase{"checked_fault_and_failure",
                  {"--check"},
                  kHeader + "\n,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n"
                            "8000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n",
                  1,
                  kOutHeader + kCheckHeader + "\n" + kFaultCells + "line 2: N is empty" +
                      kNoChecks +
                      "\n8000000,1777490,300000000,400,600,35,4200,14.3,300,200000,0.0033,565,"
                      "10514.918,57.5,322.5,37.5,1,20,0.47477877,1,0.55,0.9270738,small,,720,"
                      "10514.918,As,,,,1Φ12 each side,,2.3310022,0.9725,,,bars do not fit in one "
                      "layer; As_req gives rho 8.8% > 5%\n"},
        // The grade is carried through like any other column and sets the seismic minimum (for
        // HRB335 0.7 + 0.1 % in grade 3, 960 a face; 0.6 + 0.1 % in grade 4, 840) and the
        // axial-ratio limit; blanks around it are skipped, and any other text is its row's error.
        CheckCase{"checked_seismic_grades",
                  {"--check"},
                  "id,seismic_grade," + kHeader + "\nA,," + kDefaults + "\nB,3," + kDefaults +
                      "\nC, 4 ," + kDefaults + "\nD,5," + kDefaults + "\nE,3.0," + kDefaults + "\n",
                  1,
                  "id,seismic_grade," + kOutHeader + kCheckHeader + "\nA,," + kOutDefaults + "," +
                      kCheckDefaults + "ok\nB,3," + kOutDefaults + ",960,1845.438,As," +
                      kCheckTail + "axial ratio 0.87 > 0.85 (grade 3)\nC, 4 ," + kOutDefaults +
                      ",840,1845.438,As," + kCheckTail + "ok\nD,5," + kOutDefaults + kNoChecks +
                      "seismic_grade must be 1 to 4 or empty\nE,3.0," + kOutDefaults + kNoChecks +
                      "seismic_grade must be 1 to 4 or empty\n"},
        // The position chooses the row of table 11.4.12-1, and --structure other the row of the
        // frames of other structures in it and in table 11.4.16: with HRB335 a corner column of
        // grade 4 needs 0.7 + 0.1 % (960 a face), a side column of grade 1 0.9 + 0.1 % (1200),
        // and the axial ratio's limit of grade 1 is 0.75.
        CheckCase{"checked_positions_and_structure",
                  {"--check", "--structure", "other"},
                  "id,seismic_grade,position," + kHeader + "\nA,4,corner," + kDefaults +
                      "\nB,1, side ," + kDefaults + "\nC,,edge," + kDefaults + "\n",
                  1,
                  "id,seismic_grade,position," + kOutHeader + kCheckHeader + "\nA,4,corner," +
                      kOutDefaults + ",960,1845.438,As," + kCheckTail + "ok\nB,1, side ," +
                      kOutDefaults + ",1200,1845.438,As," + kCheckTail +
                      "axial ratio 0.87 > 0.75 (grade 1 other structure)\nC,,edge," + kOutDefaults +
                      kNoChecks + "position must be corner or middle or side or empty\n"},
        // A seismic combination is designed and checked with N and M times γRE (0.8 here, μN =
        // 0.874 ≥ 0.15): the minimum of grade 3 governs, 5Φ16. The axial compression ratio is of
        // N as given, 3000/(14.3·240) = 0.874 > 0.85, as in the row without earthquake
        // (11.4.16); the capacities are against γRE·N = 2400 kN.
        CheckCase{"checked_seismic_combination",
                  {"--check"},
                  "id,seismic_grade,combination," + kHeader + "\nA,3,seismic," + kDefaults +
                      "\nB,3,," + kDefaults + "\n",
                  1,
                  "id,seismic_grade,combination," + kOutHeader + kCheckHeader +
                      ",gamma_RE\nA,3,seismic,2400000,1777490,240000000,400,600,35,4200,14.3,300,"
                      "200000,0.0033,565,567.3871,120,385,100,1,20,0.7734513,1,0.55,0.7054725,"
                      "small,,960,960,minimum,5,16,1005.30963,1Φ12 each side,0.00837758,"
                      "0.87412584,0.9725,3531796.5,1.0951554,axial ratio 0.87 > 0.85 (grade 3),"
                      "0.8\nB,3,," +
                      kOutDefaults + ",960,1845.438,As," + kCheckTail +
                      "axial ratio 0.87 > 0.85 (grade 3),\n"},
        CheckCase{"unchecked_grade_is_carried_only",
                  {},
                  "id,seismic_grade," + kHeader + "\nD,5," + kDefaults + "\n",
                  0,
                  "id,seismic_grade," + kOutHeader + "\nD,5," + kOutDefaults + "\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BatchChecks, AnotherListOfBarDiameters) {
    const ToolRun run = runTool({"--check", "--bars", "25,32"}, kHeader + "\n" + kDefaults + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(",720,1845.438,As,4,25,1963.4954,"), std::string::npos) << run.out;
    EXPECT_EQ(runTool({"--check", "--bars=25,32"}, kHeader + "\n" + kDefaults + "\n").out, run.out);
}

// The sheet is written beside the CSV, which stays byte for byte what it is without it; the
// scratch file of the sections is gone afterwards.
TEST(BatchChecks, SheetBesideUnchangedResults) {
    const std::filesystem::path folder = scratchPath("sheet");
    std::filesystem::create_directories(folder);
    const std::filesystem::path sheet = folder / pathFromUtf8("计算书.html");
    const ToolRun plain = runTool({KORVANE_SAMPLE});
    const ToolRun withSheet = runTool({"--sheet", utf8FromPath(sheet), KORVANE_SAMPLE});
    EXPECT_EQ(withSheet.out, plain.out);
    EXPECT_EQ(withSheet.err, "");
    EXPECT_EQ(withSheet.status, 1);  // a faulted row, and rows that fail their checks
    const std::string html = slurp(sheet);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_TRUE(html.ends_with("</html>\n"));
    std::size_t sections = 0;
    for (std::size_t at = 0; (at = html.find("<section class=\"col\"", at)) != std::string::npos;
         ++at)
        ++sections;
    EXPECT_EQ(sections, 12u);
    EXPECT_NE(html.find("第 12 行：N 为空"), std::string::npos);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A sheet named as the schedule itself, by its own name or another one, would empty the schedule
// before it is read: refused, and the schedule keeps every byte.
TEST(BatchChecks, SheetOverTheScheduleIsRefused) {
    const std::filesystem::path schedule = scratchPath("own.csv");
    const std::filesystem::path link = scratchPath("link.csv");
    const std::string bytes = kHeader + "\n" + kDefaults + "\n";
    std::ofstream(schedule, std::ios::binary) << bytes;
    std::filesystem::create_hard_link(schedule, link);
    const std::string name = utf8FromPath(schedule);
    for (const std::string& sheet : {name, utf8FromPath(link)}) {
        const ToolRun run = runTool({"--sheet", sheet, name});
        EXPECT_EQ(run.status, 2) << sheet;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("is the schedule"), std::string::npos) << run.err;
    }
    EXPECT_EQ(slurp(schedule), bytes);
    std::filesystem::remove(schedule);
    std::filesystem::remove(link);
}

}  // namespace
