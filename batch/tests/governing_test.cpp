// Load combinations (--governing): the layer chosen for a column against the design of each of its
// combinations alone, the governing one, the order of the rows and the faults, through the choice
// itself and through the built tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculation.h"
#include "column_checks.h"
#include "column_of.h"
#include "governing.h"
#include "tool_run.h"

namespace {

using korvane::batch::CheckedRow;
using korvane::batch::chooseColumn;
using korvane::batch::ColumnChoice;
using korvane::batch::test::runTool;
using korvane::batch::test::ToolRun;
namespace checks = korvane::checks;

// ---- the choice ------------------------------------------------------------------------------

// A combination N (kN), M (kN·m) of the default section 400 × 600, C30, HRB335, L = 4.2 m.
CheckedRow combination(double N, double M) {
    korvane::InputTexts texts = korvane::kDefaultInputs;
    const std::string n = std::to_string(N);
    const std::string m = std::to_string(M);
    texts[korvane::indexOf(korvane::Input::N)] = n;
    texts[korvane::indexOf(korvane::Input::M)] = m;
    korvane::ColumnDesign record{};
    const korvane::CalcOutcome outcome = korvane::calculate(record, texts);
    EXPECT_FALSE(outcome.fault);
    return {checks::columnOf(record), {}};
}

struct Load {
    double N, M;
};

struct ChoiceCase {
    const char* name;
    std::vector<Load> loads;
    std::size_t governing;  // its place among the loads
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class GoverningChoice : public testing::TestWithParam<ChoiceCase> {};

// The layer passes every check of every combination; it is at least as heavy as the layer each
// combination takes alone, and the next lighter allowed layer fails one of them. The governing
// combination is the one whose own layer is the heaviest.
TEST_P(GoverningChoice, LightestLayerThatPassesEachCombinationAlone) {
    const ChoiceCase& c = GetParam();
    std::vector<CheckedRow> rows;
    std::vector<std::int64_t> lines;
    for (const Load& load : c.loads) {
        rows.push_back(combination(load.N, load.M));
        lines.push_back(static_cast<std::int64_t>(lines.size()) + 2);
    }
    checks::Checker checker{checks::CheckOptions{}};
    const ColumnChoice choice = chooseColumn(lines, rows, checker);
    ASSERT_TRUE(choice.bars);
    double heaviestAlone = 0;
    for (const CheckedRow& row : rows) {
        const checks::ColumnChecks alone = checker.check(row.column, row.labels);
        ASSERT_TRUE(alone.ok());
        heaviestAlone = std::max(heaviestAlone, alone.bars->area);
        EXPECT_TRUE(checker.checkWith(row.column, row.labels, choice.bars).ok());
    }
    EXPECT_EQ(choice.bars->area, heaviestAlone);
    for (const auto& each : choice.combinations) {
        EXPECT_TRUE(each.layered.ok());
        EXPECT_EQ(each.layered.bars->area, choice.bars->area);
    }
    // Every lighter layer that gives each combination its As_req fails one of them.
    double required = 0;
    for (const auto& each : choice.combinations) required = std::max(required, each.own.As_req);
    for (auto layer = checker.layerOf(rows[0].column, required);
         layer && layer->area < choice.bars->area;
         layer = checker.layerOf(rows[0].column, layer->area, true))
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const CheckedRow& row) {
                                    return !checker.checkWith(row.column, row.labels, layer).ok();
                                }))
            << layer->count << " bars of " << layer->diameter;
    EXPECT_EQ(choice.governing, c.governing);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, GoverningChoice,
    testing::Values(
        // The large axial force of the small-eccentricity case needs the most steel.
        ChoiceCase{"small_eccentricity_governs", {{3000, 300}, {1500, 420}, {4200, 120}}, 2},
        // The large moment of a light axial force does.
        ChoiceCase{"large_moment_governs", {{800, 120}, {600, 520}, {2000, 80}}, 1},
        // The minimum steel sets every combination's layer: the one with the least capacity to
        // spare governs, not the first.
        ChoiceCase{"least_reserve_among_equals", {{600, 20}, {1400, 20}, {1000, 20}}, 1},
        ChoiceCase{"one_combination", {{3000, 300}}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// A combination that fails alone (a force beyond any layer) governs, and its column takes the
// lightest layer of the largest As_req, with the failures.
TEST(GoverningChoice, FailingCombinationGoverns) {
    const std::vector<CheckedRow> rows = {combination(3000, 300), combination(9000, 300)};
    const std::vector<std::int64_t> lines = {2, 3};
    checks::Checker checker{checks::CheckOptions{}};
    const ColumnChoice choice = chooseColumn(lines, rows, checker);
    EXPECT_EQ(choice.governing, 1u);
    EXPECT_FALSE(choice.combinations[1].layered.ok());
}

// ---- the tool ----------------------------------------------------------------------------------

const std::string kHeader = "mark,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b";
const std::string kSection = ",4.2,400,600,14.3,300,35,0.0033,200000,0.55";

std::string scheduleRow(const std::string& mark, const std::string& N, const std::string& M,
                        const std::string& section = kSection) {
    return mark + "," + N + "," + M + section + "\n";
}

// Three columns whose combinations are interleaved.
const std::vector<std::string> kRows = {
    scheduleRow("C1", "3000", "300"), scheduleRow("C2", "800", "120"),
    scheduleRow("C1", "1500", "420"), scheduleRow("C3", "600", "20"),
    scheduleRow("C2", "600", "520"),  scheduleRow("C1", "4200", "120"),
    scheduleRow("C3", "1400", "20"),  scheduleRow("C2", "2000", "80"),
};

std::string schedule(const std::vector<std::string>& rows) {
    std::string text = kHeader + "\n";
    for (const std::string& row : rows) text += row;
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    if (line.ends_with(',')) out.emplace_back();
    return out;
}

std::size_t columnOf(const std::string& header, const std::string& name) {
    const std::vector<std::string> names = cells(header);
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

struct AloneCase {
    const char* name;
    std::string schedule;
    std::map<std::string, std::string> tails;  // by mark: combinations, governing
};

void PrintTo(const AloneCase& c, std::ostream* os) {
    *os << c.name;
}

class GoverningAgainstAlone : public testing::TestWithParam<AloneCase> {};

// A column's row is that of its governing combination checked alone, with the combinations'
// count and the governing line after it; its bars are at least those of each combination alone.
TEST_P(GoverningAgainstAlone, EachColumnIsItsGoverningCombinationDesignedAlone) {
    const AloneCase& c = GetParam();
    const std::vector<std::string> method = c.schedule.find("M2") != std::string::npos
                                                ? std::vector<std::string>{"--code", "2010"}
                                                : std::vector<std::string>{};
    std::vector<std::string> aloneArgs = method, governedArgs = method;
    aloneArgs.push_back("--check");
    governedArgs.insert(governedArgs.end(), {"--governing", "mark"});
    const ToolRun alone = runTool(aloneArgs, c.schedule);
    const ToolRun governed = runTool(governedArgs, c.schedule);
    ASSERT_EQ(governed.status, 0) << governed.err;
    const std::vector<std::string> aloneLines = lines(alone.out);
    const std::vector<std::string> columns = lines(governed.out);
    ASSERT_EQ(columns.size(), c.tails.size() + 1);
    EXPECT_EQ(columns[0], aloneLines[0] + ",combinations,governing");
    const std::size_t provided = columnOf(columns[0], "As_provided");
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const std::vector<std::string> row = cells(columns[i]);
        const std::string& mark = row[0];
        const std::string tail = row[row.size() - 2] + "," + row.back();
        EXPECT_EQ(tail, c.tails.at(mark)) << columns[i];
        const std::size_t line = std::stoul(row.back());
        EXPECT_EQ(columns[i], aloneLines[line - 1] + "," + tail);
        for (const std::string& other : aloneLines)
            if (other.starts_with(mark + ",")) {
                EXPECT_GE(std::stod(row[provided]), std::stod(cells(other)[provided])) << other;
            }
    }
}

// The same columns with their seismic combinations, whose loads are taken times gamma_RE.
std::string withSeismic() {
    std::string text = "mark,combination" + kHeader.substr(4) + "\n";
    for (std::size_t i = 0; i < kRows.size(); ++i)
        text += kRows[i].substr(0, 3) + (i % 2 ? "seismic," : ",") + kRows[i].substr(3);
    return text;
}

// The same columns by the code's method, the third with end moments of its own.
std::string byCode2010() {
    std::string text = "mark,N,M2,M1,L,b,h,a_s,concrete,steel\n";
    for (const std::string& row : kRows) {
        const std::vector<std::string> cell = cells(row.substr(0, row.size() - 1));
        const std::string m1 = cell[0] == "C3" ? std::to_string(-std::stoi(cell[2]) / 2) : "";
        text += cell[0] + "," + cell[1] + "," + cell[2] + "," + m1 + ",4.2,400,600,35,C30,HRB400\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, GoverningAgainstAlone,
    testing::Values(
        AloneCase{"interleaved", schedule(kRows), {{"C1", "3,7"}, {"C2", "3,6"}, {"C3", "2,8"}}},
        AloneCase{"seismic", withSeismic(), {{"C1", "3,2"}, {"C2", "3,6"}, {"C3", "2,8"}}},
        AloneCase{"code_2010", byCode2010(), {{"C1", "3,7"}, {"C2", "3,6"}, {"C3", "2,8"}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The rows of a column may stand anywhere: the schedule reversed gives the same columns, in the
// order of their first rows, with the governing lines of the reversed schedule; and several
// threads give the bytes of one.
TEST(GoverningTool, GroupsInAnyOrderAndOnAnyThreads) {
    std::vector<std::string> reversed(kRows.rbegin(), kRows.rend());
    const ToolRun forward = runTool({"--governing", "mark"}, schedule(kRows));
    const ToolRun backward = runTool({"--governing=mark"}, schedule(reversed));
    ASSERT_EQ(backward.status, 0) << backward.err;
    std::map<std::string, std::string> byMark;
    const std::vector<std::string> forwardLines = lines(forward.out);
    for (std::size_t i = 1; i < forwardLines.size(); ++i) {
        std::string line = forwardLines[i];
        const std::size_t governing = std::stoul(line.substr(line.rfind(',') + 1));
        line.resize(line.rfind(',') + 1);
        byMark[line.substr(0, 2)] = line + std::to_string(kRows.size() + 3 - governing);
    }
    const std::vector<std::string> backwardLines = lines(backward.out);
    ASSERT_EQ(backwardLines.size(), 4u);
    EXPECT_EQ(backwardLines[1].substr(0, 2), "C2");
    EXPECT_EQ(backwardLines[2].substr(0, 2), "C3");
    EXPECT_EQ(backwardLines[3].substr(0, 2), "C1");
    for (std::size_t i = 1; i < backwardLines.size(); ++i)
        EXPECT_EQ(backwardLines[i], byMark.at(backwardLines[i].substr(0, 2)));
    for (const char* jobs : {"1", "4"})
        EXPECT_EQ(runTool({"--governing", "mark", "--jobs", jobs}, schedule(kRows)), forward);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The sheet shows each column once, with all its combinations in a table, the governing one
// marked, and the others as points on its diagram labelled by their lines; the results are
// those without the sheet. A faulted column's page says why, naming the line.
TEST(GoverningTool, SheetShowsEachColumnOnceWithItsCombinations) {
    std::vector<std::string> rows = kRows;
    rows.push_back(scheduleRow("C4", "3000", "300"));
    rows.push_back(scheduleRow("C4", "3000", "300", ",4.2,450,600,14.3,300,35,0.0033,200000,0.55"));
    const std::filesystem::path sheet = korvane::batch::test::scratchPath("combinations.html");
    const ToolRun run =
        runTool({"--governing", "mark", "--sheet", korvane::batch::test::utf8FromPath(sheet)},
                schedule(rows));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, runTool({"--governing", "mark"}, schedule(rows)).out);
    const std::string html = korvane::batch::test::slurp(sheet);
    std::filesystem::remove(sheet);
    EXPECT_EQ(occurrences(html, "<section class=\"col\""), 4u);
    EXPECT_EQ(occurrences(html, "<h3>荷载组合</h3>"), 3u);
    EXPECT_EQ(occurrences(html, "<td>控制</td>"), 3u);
    // C1's other combinations are those of lines 2 and 4, C2's 3 and 9, C3's 5.
    for (const char* line : {"行 2<", "行 4<", "行 3<", "行 9<", "行 5<"})
        EXPECT_EQ(occurrences(html, line), 1u) << line;
    EXPECT_NE(html.find("<td class=\"n\">7</td><td class=\"n\">4200</td>"), std::string::npos);
    EXPECT_NE(html.find("第 11 行：b 与第 10 行不同"), std::string::npos);
    EXPECT_NE(html.find("验算满足 3，不满足 0，计算中断 1"), std::string::npos);
}

// By the code's method too: a refused cell of one combination faults its column naming the line,
// and the sheet has a page a column with its combinations.
TEST(GoverningTool, CodeMethodFaultsAndSheet) {
    std::string input = byCode2010();
    input += "C4,3000,300,,4.2,400,600,35,C30,HRB400\nC4,,300,,4.2,400,600,35,C30,HRB400\n";
    const std::filesystem::path sheet = korvane::batch::test::scratchPath("code2010.html");
    const ToolRun run = runTool({"--code", "2010", "--governing", "mark", "--sheet",
                                 korvane::batch::test::utf8FromPath(sheet)},
                                input);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\nC4,,,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(",line 11: N is empty,"), std::string::npos) << run.out;
    const std::string html = korvane::batch::test::slurp(sheet);
    std::filesystem::remove(sheet);
    EXPECT_EQ(occurrences(html, "<section class=\"col\""), 4u);
    EXPECT_EQ(occurrences(html, "<h3>荷载组合</h3>"), 3u);
    EXPECT_NE(html.find("第 11 行：N 为空"), std::string::npos);
}

struct FaultCase {
    const char* name;
    std::vector<std::string> rows;
    std::string fault;  // the column's row's fault, after its carried mark
    std::string tail;   // combinations, governing
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class GoverningFault : public testing::TestWithParam<FaultCase> {};

// A fault of one combination faults its column's row, which names the combination's line and is
// otherwise empty; the other columns are written as ever, and the status is 1.
TEST_P(GoverningFault, FaultsTheColumnNamingTheLine) {
    const FaultCase& c = GetParam();
    std::vector<std::string> rows = c.rows;
    rows.push_back(scheduleRow("OK", "3000", "300"));
    const ToolRun run = runTool({"--governing", "mark"}, schedule(rows));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    const std::vector<std::string> row = cells(out[1]);
    const std::size_t fault = columnOf(out[0], "fault");
    EXPECT_EQ(row[fault], c.fault);
    EXPECT_EQ(row[row.size() - 2] + "," + row.back(), c.tail);
    for (std::size_t i = 1; i + 2 < row.size(); ++i)
        if (i != fault) {
            EXPECT_EQ(row[i], "") << i;
        }
    EXPECT_EQ(cells(out[2]).back(), std::to_string(rows.size() + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GoverningFault,
    testing::Values(
        FaultCase{"faulted_combination",
                  {scheduleRow("C1", "3000", "300"), scheduleRow("C1", "", "300")},
                  "line 3: N is empty",
                  "2,3"},
        FaultCase{"first_fault_of_several",
                  {scheduleRow("C1", "", "300"), scheduleRow("C1", "3000", "300"),
                   scheduleRow("C1", "", "300")},
                  "line 2: N is empty",
                  "3,2"},
        FaultCase{"another_section",
                  {scheduleRow("C1", "3000", "300"),
                   scheduleRow("C1", "3000", "300", ",4.2,450,600,14.3,300,35,0.0033,200000,0.55")},
                  "line 3: b differs from that of line 2; the combinations of a column share its "
                  "section and materials",
                  "2,3"},
        FaultCase{"no_mark",
                  {scheduleRow(" ", "3000", "300")},
                  "line 2: mark is empty: the row names no column",
                  "1,2"}),
    [](const auto& test) { return std::string(test.param.name); });

// A wrong seismic grade stops the choice of the bars like a fault.
TEST(GoverningTool, WrongLabelFaultsTheColumn) {
    const ToolRun run =
        runTool({"--governing", "mark"}, "seismic_grade," + kHeader + "\n3," +
                                             scheduleRow("C1", "3000", "300") + "7," +
                                             scheduleRow("C1", "2000", "300"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(",line 3: seismic_grade must be 1 to 4 or empty,"), std::string::npos)
        << run.out;
}

// A blank row is left out as ever, and with --lenient an empty cell reads as before and faults
// the calculation, whose fault names the line.
TEST(GoverningTool, BlankRowsAndTheLenientReading) {
    const std::string input =
        schedule({scheduleRow("C1", "3000", "300"), ",,,,,,,,,,,\n", scheduleRow("C1", "", "300")});
    const ToolRun strict = runTool({"--governing", "mark"}, input);
    EXPECT_NE(strict.out.find(",line 4: N is empty,"), std::string::npos) << strict.out;
    const ToolRun lenient = runTool({"--governing", "mark", "--lenient"}, input);
    EXPECT_NE(lenient.out.find(",line 4: division by zero at e0,"), std::string::npos)
        << lenient.out;
    EXPECT_NE(lenient.out.find("line 3: mark is empty: the row names no column"), std::string::npos)
        << lenient.out;
}

// What the header or the options cannot give: the column to group by, given once.
TEST(GoverningTool, HeaderAndOptionErrors) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    } cases[] = {
        {{"--governing", "column"}, schedule(kRows), "the header has no column column"},
        {{"--governing", "N"}, schedule(kRows), "the header has no column N"},
        {{"--governing"}, schedule(kRows), "--governing needs the name of a column"},
        {{"--governing", "mark", "--governing", "mark"},
         schedule(kRows),
         "one --governing column at a time"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args, c.input);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
