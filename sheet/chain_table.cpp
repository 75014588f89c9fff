#include "chain_table.h"

#include <vector>

#include "chain.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

// A symbol as the sheet writes it: as the chain's plain text, with a typographic prime.
std::string_view textOf(Symbol symbol) {
    return symbol == Symbol::AsPrime ? kAsPrime : symbolText(symbol);
}

// A formula or its figures: words and symbols as text, figures as number text, and a product of
// symbols written side by side with a dot between them.
void terms(Html& html, const std::vector<Term>& terms) {
    const Term* before = nullptr;
    for (const Term& term : terms) {
        switch (term.kind) {
            case Term::Kind::Text:
                html.text(term.text);
                break;
            case Term::Kind::Symbol:
                if (before && before->kind == Term::Kind::Symbol) html << kTimes;
                html.text(textOf(term.symbol));
                break;
            case Term::Kind::Figure:
                html.num(term.value);
                break;
        }
        before = &term;
    }
}

// Figures that put numbers into the formula follow it; a remark on a branch follows a comma.
bool substitutes(const std::vector<Term>& figures) {
    return !figures.empty() && figures.front().kind == Term::Kind::Text &&
           figures.front().text.starts_with("=");
}

// A step that gives a quantity: its name and symbol, the formula with its figures, the value and
// its unit.
void quantityRow(Html& html, const ChainStep& step) {
    html << "<tr><td>";
    html.text(step.name) << ' ';
    html.text(textOf(step.symbol)) << "</td><td>";
    terms(html, step.formula);
    html << (substitutes(step.figures) ? " " : "，");
    terms(html, step.figures);
    html << "</td><td>";
    html.num(step.result);
    if (!step.unit.empty()) (html << ' ').text(step.unit);
    html << "</td></tr>";
}

// A step that shows no quantity, the choice of the case: its name with its label, a word, in the
// symbol's place, and the formula with its figures across the rest of the row.
void labelledRow(Html& html, const ChainStep& step) {
    html << "<tr><td>";
    html.text(step.name) << ' ';
    html.text(step.label) << "</td><td colspan=\"2\">";
    terms(html, step.formula);
    html << "：";
    terms(html, step.figures);
    html << "</td></tr>";
}

}  // namespace

void chainTable(Html& html, const ColumnDesign& r, DesignCase designCase) {
    html << "<table "
            "class=\"chain\"><tr><th>名称与符号</th><th>公式与代入数值</th><th>结果</th></tr>";
    for (const ChainStep& step : chainOf(r, designCase).steps) {
        if (step.label.empty())
            quantityRow(html, step);
        else
            labelledRow(html, step);
    }
    html << "</table>";
}

std::string_view caseName(DesignCase designCase) {
    switch (designCase) {
        case DesignCase::Large:
            return "大偏心受压";
        case DesignCase::LargeAfterCheck:
            return "大偏心受压（经 Nb 复核）";
        case DesignCase::Small:
            break;
    }
    return "小偏心受压";
}

}  // namespace korvane::sheet
