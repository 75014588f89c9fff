/*
 * Writes two HTML tables for a row designed by the 2010 code: its inputs beside its grades, and
 * the steps of its design. Both go straight into the caller's Html, and nothing is kept between
 * calls. The inputs are read from the column and turned back into the units of the schedule; the
 * strengths need a design, so the first table can do without one and the second cannot. The steps
 * arrive from code2010::steps as lists of tokens, whose figures take the same symbol markup as the
 * inputs, so that a symbol looks alike in both tables.
 */
#include "section_2010.h"

#include <variant>

// The code's chain, by its path: the window's calculation has a chain.h of its own.
#include "../code2010/chain.h"
#include "figures.h"
#include "number_text.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

// A double as the results file of the method writes it: the shortest digits that read back.
Html& exact(Html& html, double value) {
    // The view takes its length from writeDoubleText, so the buffer needs no terminating zero.
    char text[kDoubleTextMax];
    return html << std::string_view(text, writeDoubleText(text, value));
}

// A formula's tokens; its numbers to six significant digits, as the chain's plain text gives
// them, so that a working line stays readable (the results column and file keep every digit).
void tokens(Html& html, const code2010::Tokens& list) {
    for (const code2010::Token& token : list) {
        // A token is text, a figure or a number. The number falls to the last branch, which hands
        // plainText a list of that one token so that the rounding stays in one place.
        if (const auto* text = std::get_if<std::string_view>(&token))
            html.text(*text);
        else if (const auto* figure = std::get_if<code2010::Figure>(&token))
            html << symbolMarkup(*figure);
        else
            html.text(code2010::plainText({token}));
    }
}

// The head of one input's cells; its value stands apart, in inputs2010Table.
struct InputShown {
    code2010::Figure figure;
    std::string_view name;
    std::string_view unit;  // as typed
    double factor;          // from the unit as typed to the design's
};

// The order is the order in the table, and `values` in inputs2010Table must follow it, since the
// two are matched by index alone. A name may hold markup, as that of L does, and so is written
// unescaped.
constexpr InputShown kShown[] = {
    {code2010::Figure::N, "轴向压力设计值", "kN", 1e3},
    {code2010::Figure::M2, "较大端弯矩设计值", "kN·m", 1e6},
    {code2010::Figure::M1, "较小端弯矩设计值", "kN·m", 1e6},
    {code2010::Figure::L, "计算长度 l<sub>c</sub>", "m", 1e3},
    {code2010::Figure::b, "截面宽度", "mm", 1},
    {code2010::Figure::h, "截面高度", "mm", 1},
    {code2010::Figure::a_s, "纵筋合力点至近边距离", "mm", 1},
};

}  // namespace

// The prime goes before the subscript, and both stay outside the italics.
std::string symbolMarkup(code2010::Figure figure) {
    const code2010::Symbol& s = code2010::figureInfo(figure).symbol;
    std::string markup = "<i>" + std::string(s.base) + "</i>";
    if (s.prime) markup += "′";
    if (!s.subscript.empty()) markup += "<sub>" + std::string(s.subscript) + "</sub>";
    return markup;
}

void inputs2010Table(Html& html, const code2010::Column& column, const code2010::Design* design,
                     const std::string_view* grade) {
    html << "<table class=\"inputs\"><tr><th>符号</th><th>名称</th><th>输入值</th><th>符号</th>"
            "<th>名称</th><th>输入值</th></tr>";
    // In the design's units and in the order of kShown: an N of 3200000 is divided by its factor
    // 1e3 and shown as 3200 kN.
    const double values[] = {column.N, column.M2, column.M1, column.L,
                             column.b, column.h,  column.a_s};
    const auto input = [&](std::size_t i) {
        const InputShown& in = kShown[i];
        html << "<td>" << symbolMarkup(in.figure) << "</td><td class=\"s\">" << in.name
             << "</td><td class=\"n\">";
        exact(html, values[i] / in.factor) << ' ' << in.unit << "</td>";
    };
    // Each case leaves its third cell open for the shared closing tag after the switch. Without a
    // design the grades are named but their strengths left out.
    const auto grades = [&](std::size_t row) {
        switch (row) {
            case 0:
                html << "<td></td><td class=\"s\">混凝土</td><td class=\"n\">";
                html.text(column.concrete);
                if (design) {
                    html << "，" << symbolMarkup(code2010::Figure::fc) << " = ";
                    exact(html, design->fc) << " N/mm²";
                }
                break;
            case 1:
                html << "<td></td><td class=\"s\">钢筋</td><td class=\"n\">";
                html.text(column.steel);
                if (design) {
                    html << "，" << symbolMarkup(code2010::Figure::fy) << " = "
                         << symbolMarkup(code2010::Figure::fy_prime) << " = ";
                    exact(html, design->fy) << "，" << symbolMarkup(code2010::Figure::Es) << " = ";
                    exact(html, design->Es);
                }
                break;
            case 2:
                html << "<td></td><td class=\"s\">荷载组合</td><td class=\"n\">"
                     << (column.seismic ? "地震组合" : "非地震组合");
                break;
            // Without a grade the label stays and its value is blank.
            case 3:
                html << "<td></td><td class=\"s\">抗震等级</td><td class=\"n\">";
                if (grade) html.text(*grade);
                break;
            // The place left over by an odd number of items: blank cells keep the last row as wide
            // as the others.
            default:
                html << "<td></td><td></td><td>";
        }
        html << "</td>";
    };
    // The seven inputs and the four grades' cells, six rows of two.
    constexpr std::size_t kItems = std::size(kShown) + 4;
    // Rounded up, so that eleven items give (11 + 1) / 2 = 6 rows and the last item is not lost.
    constexpr std::size_t kRows = (kItems + 1) / 2;
    const auto item = [&](std::size_t i) {
        if (i < std::size(kShown))
            input(i);
        else
            grades(i - std::size(kShown));
    };
    // The items run down the left half, then down the right: row 0 pairs item 0, N, with item 6,
    // a_s, and row 5 pairs item 5, h, with item 11, which reaches the blank cells as grades(4).
    for (std::size_t row = 0; row < kRows; ++row) {
        html << "<tr>";
        item(row);
        item(row + kRows);
        html << "</tr>";
    }
    html << "</table>";
}

void chain2010Table(Html& html, const code2010::Design& design) {
    html << "<table class=\"chain c2010\"><tr><th>条文</th><th>名称</th><th>公式与代入数值</th>"
            "<th>结果</th><th>单位</th></tr>";
    for (const code2010::Step& step : code2010::steps(design)) {
        html << "<tr><td class=\"c\">";
        html.text(step.clause.empty() ? "—" : step.clause) << "</td><td>";
        html.text(step.title) << "</td><td>";
        // The left side as the step spells it comes first, else the symbol of its figure; a step
        // with neither starts at its formula, with no equals sign.
        if (!step.left.empty()) {
            tokens(html, step.left);
            html << " = ";
        } else if (step.figure) {
            html << symbolMarkup(*step.figure) << " = ";
        }
        tokens(html, step.formula);
        if (!step.working.empty()) {
            html << " = ";
            tokens(html, step.working);
        }
        if (!step.remark.empty()) {
            // The separator is written when something stands before the remark, so that a step of
            // a remark alone does not open with it.
            if (!step.left.empty() || step.figure || !step.formula.empty()) html << "；";
            tokens(html, step.remark);
        }
        html << "</td><td class=\"n\">";
        // A step without a result keeps an empty cell, so that the unit stays in its column.
        if (step.result) html.num(*step.result);
        html << "</td><td>";
        html.text(step.unit) << "</td></tr>";
    }
    html << "</table>";
}

}  // namespace korvane::sheet
