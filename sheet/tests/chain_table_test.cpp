// The chain table's figures against the calculation's record: every value the table gives as a
// step's result, and every figure it puts into a formula, is the number text of the record's own
// field, so that the sheet cannot show a chain other than the one calculated.
#include "chain_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation.h"
#include "chain.h"
#include "fault.h"
#include "html.h"
#include "input_texts.h"
#include "number_text.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

using enum Input;

struct Calculated {
    ColumnDesign record;
    DesignCase designCase;
};

Calculated calculated(std::initializer_list<std::pair<Input, std::string_view>> changes) {
    Calculated c{};
    const CalcOutcome outcome = calculate(c.record, testing::with(changes));
    EXPECT_FALSE(outcome.fault) << describe(*outcome.fault);
    c.designCase = outcome.designCase;
    return c;
}

// One row of the table: its name, the figures of its formula cell with the symbols left out (a
// symbol's subscript, as in h0, would read as a figure), and its result.
struct Row {
    std::string name;
    std::vector<std::string> figures;
    std::string result;
    std::string text;  // the formula cell as read, for the branch it names
};

// Every symbol the chain writes, the longest first, so that h0 goes before h.
std::vector<std::string> symbolTexts() {
    std::vector<std::string> texts{std::string(kAsPrime)};
    for (auto s = static_cast<int>(Symbol::N); s < static_cast<int>(Symbol::AsPrime); ++s)
        texts.emplace_back(symbolText(static_cast<Symbol>(s)));
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return texts;
}

// A formula cell's text with the two escapes the chain writes read back.
std::string plainText(std::string cell) {
    cell = std::regex_replace(cell, std::regex("&gt;"), ">");
    return std::regex_replace(cell, std::regex("&lt;"), "<");
}

// The text with every symbol taken out.
std::string withoutSymbols(std::string text) {
    static const std::vector<std::string> kSymbols = symbolTexts();
    for (const std::string& symbol : kSymbols)
        for (std::size_t at = text.find(symbol); at != std::string::npos;
             at = text.find(symbol, at))
            text.erase(at, symbol.size());
    return text;
}

std::vector<std::string> figuresOf(const std::string& text) {
    static const std::regex kFigure("-?(inf|[0-9]+(\\.[0-9]+)?(E[-+][0-9]+)?)");
    std::vector<std::string> figures;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kFigure);
         it != std::sregex_iterator(); ++it)
        figures.push_back(it->str());
    return figures;
}

// A row's first cell is its name and, after a blank, its symbol or label; its result cell is the
// figure and, after a blank, its unit.
std::vector<Row> rowsOf(const std::string& table) {
    static const std::regex kRow(
        "<tr><td>([^< ]*) [^<]*</td><td[^>]*>([^<]*)</td>(?:<td>([^< ]*)[^<]*</td>)?</tr>");
    std::vector<Row> rows;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), kRow);
         it != std::sregex_iterator(); ++it) {
        const std::string text = plainText((*it)[2]);
        rows.push_back({(*it)[1], figuresOf(withoutSymbols(text)), (*it)[3], text});
    }
    return rows;
}

std::string chainTableOf(const Calculated& c) {
    std::string out;
    Html html(out);
    chainTable(html, c.record, c.designCase);
    return out;
}

// What a row must show of the record: its result, and the record's figures in the order the
// formula takes them (the formula's own constants may stand between them).
struct Expected {
    std::string name;
    std::optional<float> result;
    std::vector<float> figures;
};

// The rows of the chain in order, from the record alone. Where a step takes a branch, the row
// names it ("取 1", "取 20") and the record's value must be the one the branch gives.
std::vector<Expected> expectedRows(const Calculated& c, const std::vector<Row>& rows) {
    const ColumnDesign& r = c.record;
    const auto takes = [&](std::string_view name, std::string_view branch) {
        for (const Row& row : rows)
            if (row.name == name) return row.text.find(branch) != std::string::npos;
        return false;
    };
    std::vector<Expected> steps;
    steps.push_back({"截面有效高度", r.h0, {r.h, r.a_s}});
    steps.push_back({"荷载偏心距", r.e0, {r.M, r.N}});
    // Above its floor ea is h0/30 itself, the figure the row compares with 20.
    if (takes("附加偏心距", "取 20")) {
        EXPECT_EQ(r.ea, 20.0f);
        steps.push_back({"附加偏心距", r.ea, {}});
    } else {
        steps.push_back({"附加偏心距", r.ea, {r.ea}});
    }
    steps.push_back({"初始偏心距", r.ei, {r.e0, r.ea}});
    EXPECT_EQ(takes("曲率修正系数", "取 1"), r.zeta1 == 1.0f);
    steps.push_back({"曲率修正系数", r.zeta1, {r.ei, r.h0}});
    if (takes("长细比修正系数", "取 1")) {
        EXPECT_EQ(r.zeta2, 1.0f);
        steps.push_back({"长细比修正系数", r.zeta2, {}});
    } else {
        steps.push_back({"长细比修正系数", r.zeta2, {r.L, r.h}});
    }
    if (takes("偏心距增大系数", "取 1")) {
        EXPECT_EQ(r.eta, 1.0f);
        steps.push_back({"偏心距增大系数", r.eta, {}});
    } else {
        steps.push_back({"偏心距增大系数", r.eta, {r.L, r.h, r.zeta1, r.zeta2, r.h0, r.ei}});
    }
    steps.push_back({"轴力至受拉筋合力点距离", r.e, {r.eta, r.ei, r.h, r.a_s}});
    // The first ζ stays in the record unless the small case replaces it.
    const std::optional<float> firstZeta =
        c.designCase == DesignCase::Small ? std::nullopt : std::optional<float>(r.zeta);
    steps.push_back({"相对受压区高度", firstZeta, {r.N, r.fc, r.b, r.h0}});
    if (c.designCase == DesignCase::Large)
        steps.push_back({"偏心受压类型", std::nullopt, {r.zeta_b}});
    else
        steps.push_back({"偏心受压类型", std::nullopt, {r.zeta_b, r.Nb, r.N}});
    if (c.designCase == DesignCase::Small)
        steps.push_back({"小偏心相对受压区高度",
                         r.zeta,
                         {r.zeta_b, r.N, r.fc, r.b, r.h0, r.zeta_b, r.N, r.e, r.fc, r.b, r.h0,
                          r.zeta_b, r.h0, r.a_s, r.fc, r.b, r.h0}});
    steps.push_back(
        {"每侧所需纵筋面积", r.As, {r.N, r.e, r.fc, r.b, r.h0, r.zeta, r.zeta, r.fy, r.h0, r.a_s}});
    return steps;
}

// Whether `wanted` stand in `figures` in this order, others between them allowed.
bool inOrder(const std::vector<std::string>& figures, const std::vector<float>& wanted) {
    auto at = figures.begin();
    for (const float value : wanted) {
        at = std::find(at, figures.end(), numberText(value));
        if (at == figures.end()) return false;
        ++at;
    }
    return true;
}

struct Case {
    const char* what;
    Calculated calculation;
    DesignCase designCase;
};

const Case kCases[] = {
    {"large: zeta1 capped, ea above its floor, L/h past 15",
     calculated({{N, "1000"}, {M, "400"}, {L, "12"}, {h, "700"}}), DesignCase::Large},
    {"large: a light load", calculated({{N, "500"}}), DesignCase::Large},
    {"large after the check: N just below the rounded Nb",
     calculated({{N, "918.632"}, {b, "320"}, {h, "400"}}), DesignCase::LargeAfterCheck},
    {"small: ea at its floor, L/h below 8", calculated({}), DesignCase::Small},
    {"small: h0/30 exactly 20", calculated({{h, "635"}}), DesignCase::Small},
    {"small: L/h exactly 8 takes the magnification formula", calculated({{L, "4.8"}}),
     DesignCase::Small},
};

TEST(ChainTable, ShowsTheRecordsFigures) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.calculation.designCase, c.designCase);
        const std::vector<Row> rows = rowsOf(chainTableOf(c.calculation));
        const std::vector<Expected> expected = expectedRows(c.calculation, rows);
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(rows[i].name, expected[i].name);
            if (expected[i].result) {
                EXPECT_EQ(rows[i].result, numberText(*expected[i].result));
            }
            EXPECT_TRUE(inOrder(rows[i].figures, expected[i].figures)) << rows[i].text;
        }
    }
}

// The choice of the case reads the first ζ as the row before gives it.
TEST(ChainTable, CaseChoiceReadsTheFirstZeta) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<Row> rows = rowsOf(chainTableOf(c.calculation));
        const auto zeta = std::find_if(rows.begin(), rows.end(),
                                       [](const Row& row) { return row.name == "相对受压区高度"; });
        ASSERT_NE(zeta, rows.end());
        ASSERT_NE(zeta + 1, rows.end());
        ASSERT_FALSE((zeta + 1)->figures.empty());
        EXPECT_EQ((zeta + 1)->figures.front(), zeta->result) << (zeta + 1)->text;
    }
}

}  // namespace
}  // namespace korvane::sheet
