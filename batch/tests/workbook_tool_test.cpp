// korvane-batch with Excel workbooks: a workbook schedule gives the results of the same schedule as
// CSV, the results go to a file as CSV or as a workbook, and the faults of workbooks and of the
// new options are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "csv_reader.h"
#include "system_io.h"
#include "tool_run.h"
#include "workbook_io.h"
#include "workbook_writer.h"
#include "worksheet_reader.h"

namespace {

using korvane::batch::test::records;
using korvane::batch::test::runTool;
using korvane::batch::test::scratchPath;
using korvane::batch::test::slurp;
using korvane::batch::test::ToolRun;
using korvane::batch::test::utf8FromPath;
namespace xlsx = korvane::xlsx;
using Rows = korvane::batch::test::Records;


// The rows as a workbook's one worksheet, the first the header; numbers as numeric cells.
std::filesystem::path workbookOf(const std::string& leaf, const Rows& rows) {
    std::vector<xlsx::Column> columns;
    for (const std::string& name : rows.front()) columns.push_back({name, ""});
    std::vector<xlsx::WorkbookRow> body;
    for (std::size_t r = 1; r < rows.size(); ++r) body.push_back({rows[r], {}});
    const auto path = scratchPath(leaf);
    EXPECT_FALSE(xlsx::writeWorkbook(path, columns, body));
    return path;
}

std::string sampleText() {
    return slurp(KORVANE_SAMPLE);
}

TEST(WorkbookSchedule, SameResultsAsTheCsvSchedule) {
    Rows rows = records(sampleText());
    // An empty row, and a row whose last cells are empty, as a spreadsheet leaves them.
    rows.insert(rows.begin() + 2, std::vector<std::string>{});
    const auto path = workbookOf("schedule.xlsx", rows);
    // The same schedule as CSV with the same empty line, so that messages name the same lines.
    std::string csvText;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) csvText += (c ? "," : "") + row[c];
        csvText += '\n';
    }
    const auto csvPath = scratchPath("schedule.csv");
    std::ofstream(csvPath, std::ios::binary) << csvText;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--check"}, {"--jobs", "3"}}) {
        std::vector<std::string> args = options;
        args.push_back(utf8FromPath(csvPath));
        const ToolRun fromCsv = runTool(args);
        args.back() = utf8FromPath(path);
        EXPECT_EQ(runTool(args), fromCsv) << testing::PrintToString(options);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(csvPath);
}

TEST(WorkbookSchedule, MessagesNameTheWorkbookAndItsRow) {
    // The header lacks a column: the message names row 1; a text cell of two lines in row 2
    // does not move the rows after it.
    const auto lacking = workbookOf("lacking.xlsx", {{"N", "M"}, {"3000", "300"}});
    const ToolRun run = runTool({utf8FromPath(lacking)});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(utf8FromPath(lacking) + ":1: the header lacks the input column(s) L"),
              std::string::npos)
        << run.err;
    std::filesystem::remove(lacking);

    const auto notAWorkbook = scratchPath("schedule-as-text.xlsx");
    std::filesystem::copy_file(KORVANE_SAMPLE, notAWorkbook,
                               std::filesystem::copy_options::overwrite_existing);
    const ToolRun text = runTool({utf8FromPath(notAWorkbook)});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.err.find(": not an Excel workbook (.xlsx): not a zip archive"),
              std::string::npos)
        << text.err;
    std::filesystem::remove(notAWorkbook);
}

TEST(WorkbookSchedule, TheWorksheetNamed) {
    const auto path = workbookOf("one-sheet.xlsx", records(sampleText()));
    const ToolRun named = runTool({"--worksheet", "Results", utf8FromPath(path)});
    EXPECT_EQ(named, runTool({KORVANE_SAMPLE}));  // Excel's names match in any case
    const ToolRun missing = runTool({"--worksheet", "柱表", utf8FromPath(path)});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("the workbook has no worksheet named \"柱表\"; its worksheets are "
                               "\"results\""),
              std::string::npos)
        << missing.err;
    const ToolRun notAWorkbook = runTool({"--worksheet", "S", KORVANE_SAMPLE});
    EXPECT_EQ(notAWorkbook.status, 2);
    EXPECT_NE(notAWorkbook.err.find("--worksheet is for a schedule that is an Excel workbook"),
              std::string::npos);
    std::filesystem::remove(path);
}

TEST(ResultsFile, CsvAsOnStandardOutput) {
    const ToolRun toStdout = runTool({"--check", KORVANE_SAMPLE});
    const auto path = scratchPath("results.csv");
    for (const std::string option : {"-o", "--output"}) {
        const ToolRun toFile = runTool({"--check", option, utf8FromPath(path), KORVANE_SAMPLE});
        EXPECT_EQ(toFile.status, toStdout.status);
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(slurp(path), toStdout.out) << option;
    }
    const ToolRun onTheSchedule = runTool({"-o", KORVANE_SAMPLE, KORVANE_SAMPLE});
    EXPECT_EQ(onTheSchedule.status, 2);
    EXPECT_NE(onTheSchedule.err.find("name another file for the output"), std::string::npos);
    std::filesystem::remove(path);
}

TEST(ResultsFile, WorkbookOfTheCsvResults) {
    const ToolRun csv = runTool({"--check", KORVANE_SAMPLE});
    const auto path = scratchPath("results.xlsx");
    const ToolRun run = runTool({"--check", "-o", utf8FromPath(path), KORVANE_SAMPLE});
    EXPECT_EQ(run.status, csv.status);
    const auto read = xlsx::readWorksheetFile(path);
    ASSERT_TRUE(std::holds_alternative<xlsx::Worksheet>(read))
        << std::get<xlsx::Error>(read).message.english();
    Rows cells = std::get<xlsx::Worksheet>(read).rows;
    const Rows want = records(csv.out);
    ASSERT_EQ(cells.size(), want.size() + 1);  // the units row
    // The names, the units under them, then the rows; check_zh after check, in Chinese
    // (workbook_texts_tool_test.cpp).
    const std::vector<std::string>& header = cells[0];
    const auto check = std::find(header.begin(), header.end(), "check") - header.begin();
    ASSERT_EQ(header.at(static_cast<std::size_t>(check) + 1), "check_zh");
    const std::vector<std::string>& units = cells[1];
    const auto unitOf = [&](const std::string& name) {
        const auto at = std::find(header.begin(), header.end(), name) - header.begin();
        return static_cast<std::size_t>(at) < units.size() ? units[static_cast<std::size_t>(at)]
                                                           : std::string();
    };
    EXPECT_EQ(unitOf("N"), "N");
    EXPECT_EQ(unitOf("M"), "N·mm");
    EXPECT_EQ(unitOf("As"), "mm²");
    EXPECT_EQ(unitOf("column"), "");
    cells.erase(cells.begin() + 1);
    for (std::size_t r = 0; r < want.size(); ++r) {
        std::vector<std::string> row = cells[r];
        row.resize(header.size());
        const std::string& chinese = row[static_cast<std::size_t>(check) + 1];
        if (r == 0) {
            EXPECT_EQ(chinese, "check_zh");
        } else if (want[r][static_cast<std::size_t>(check)] == "ok") {
            EXPECT_EQ(chinese, "全部满足");
        }
        row.erase(row.begin() + check + 1);
        EXPECT_EQ(row, want[r]) << "row " << r + 1;
    }
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// A text of several lines moves the CSV lines of the rows after it; a message still names the row.
TEST(WorkbookSchedule, RowsOfTheLinesAfterATextOfSeveralLines) {
    const auto path = workbookOf("lines.xlsx", {{"note"}, {"a\nb\nc"}, {}, {"x"}, {"y\nz"}, {"w"}});
    const int fd =
        korvane::sys::openForReading(korvane::sys::Argument{utf8FromPath(path), path.native()});
    ASSERT_GE(fd, 0);
    auto read = korvane::batch::WorkbookSchedule::read(fd, std::nullopt);
    korvane::sys::closeFile(fd);
    ASSERT_TRUE(std::holds_alternative<korvane::batch::WorkbookSchedule>(read));
    const auto& schedule = std::get<korvane::batch::WorkbookSchedule>(read);
    std::string bytes = schedule.csv();
    korvane::csv::Reader reader(std::span<char>(bytes.data(), bytes.size()), 1);
    std::vector<std::string_view> fields;
    std::vector<std::pair<std::string, std::int64_t>> rows;
    while (reader.next(fields)) rows.emplace_back(fields[0], schedule.rowOf(reader.line()));
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"note", 1}, {"a\nb\nc", 2}, {"x", 4}, {"y\nz", 5}, {"w", 6}}));
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// The significant digits of a number's text: those of its mantissa from the first that is not 0.
int significantDigits(const std::string& text) {
    const std::string mantissa = text.substr(0, text.find_first_of("eE"));
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    return static_cast<int>(std::count_if(mantissa.begin() + static_cast<std::ptrdiff_t>(first),
                                          mantissa.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Every number of --code 2010's results is a numeric cell that reads back as exactly the CSV's
// double, those that need all 17 significant digits among them (the window's method:
// WorkbookOfTheCsvResults).
TEST(ResultsFile, DoublesOfTheCodesMethodExactly) {
    const std::string schedule = KORVANE_BATCH_TEST_DATA "/schedule_2010.csv";
    const ToolRun csv = runTool({"--code", "2010", schedule});
    const auto path = scratchPath("code.xlsx");
    EXPECT_EQ(runTool({"--code", "2010", "-o", utf8FromPath(path), schedule}).status, csv.status);
    const auto read = xlsx::readWorksheetFile(path);
    ASSERT_TRUE(std::holds_alternative<xlsx::Worksheet>(read));
    const Rows& cells = std::get<xlsx::Worksheet>(read).rows;
    const Rows want = records(csv.out);
    ASSERT_EQ(cells.size(), want.size() + 1);
    int numbers = 0, seventeenDigits = 0;
    for (std::size_t r = 1; r < want.size(); ++r)
        for (std::size_t c = 0; c < want[r].size(); ++c) {
            const std::string& text = want[r][c];
            const std::string got = c < cells[r + 1].size() ? cells[r + 1][c] : "";
            const auto value = xlsx::numericCellValue(text);
            if (!value) {
                EXPECT_EQ(got, text);
                continue;
            }
            ++numbers;
            seventeenDigits += significantDigits(text) == 17;
            EXPECT_EQ(std::stod(got), *value) << text << " read as " << got;
        }
    EXPECT_GT(numbers, 200);
    EXPECT_GT(seventeenDigits, 20);
    std::filesystem::remove(path);
}

}  // namespace
