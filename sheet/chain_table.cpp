#include "chain_table.h"

#include <vector>

#include "chain.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

// The markup of each symbol the chain writes.
std::string_view markupOf(Symbol symbol) {
    switch (symbol) {
        case Symbol::N:
            return kN;
        case Symbol::M:
            return kM;
        case Symbol::L:
            return kL;
        case Symbol::b:
            return kB;
        case Symbol::h:
            return kH;
        case Symbol::a_s:
            return kAlphaS;
        case Symbol::fc:
            return kFc;
        case Symbol::fy:
            return kFy;
        case Symbol::zeta_b:
            return kZetaB;
        case Symbol::h0:
            return kH0;
        case Symbol::e0:
            return kE0;
        case Symbol::ea:
            return kEa;
        case Symbol::ei:
            return kEi;
        case Symbol::zeta1:
            return kZeta1;
        case Symbol::zeta2:
            return kZeta2;
        case Symbol::eta:
            return kEta;
        case Symbol::e:
            return kE;
        case Symbol::zeta:
            return kZeta;
        case Symbol::Nb:
            return kNb;
        case Symbol::As:
            return kAs;
        case Symbol::AsPrime:
            return kAsPrime;
    }
    return {};
}

// A formula or its figures: words as text, symbols as their markup, figures as number text.
void terms(Html& html, const std::vector<Term>& terms) {
    for (const Term& term : terms) switch (term.kind) {
            case Term::Kind::Text:
                html.text(term.text);
                break;
            case Term::Kind::Symbol:
                html << markupOf(term.symbol);
                break;
            case Term::Kind::Figure:
                html.num(term.value);
                break;
        }
}

// Figures that put numbers into the formula follow it; a remark on a branch follows a comma.
bool substitutes(const std::vector<Term>& figures) {
    return !figures.empty() && figures.front().kind == Term::Kind::Text &&
           figures.front().text.starts_with("=");
}

// A step that gives a quantity: its symbol and name, the formula with its figures, the value and
// its unit.
void quantityRow(Html& html, const ChainStep& step) {
    html << "<tr><td class=\"f\">" << markupOf(step.symbol) << "</td><td class=\"s\">";
    html.text(step.name) << "</td><td>";
    terms(html, step.formula);
    html << (substitutes(step.figures) ? " " : "，");
    terms(html, step.figures);
    html << "</td><td class=\"n\">";
    html.num(step.result) << "</td><td>";
    html.text(step.unit) << "</td></tr>";
}

// A step that shows no quantity, the choice of the case: its label in the symbol's place, and the
// formula with its figures across the rest of the row.
void labelledRow(Html& html, const ChainStep& step) {
    html << "<tr><td class=\"f\">";
    html.text(step.label) << "</td><td class=\"s\">";
    html.text(step.name) << "</td><td colspan=\"3\">";
    terms(html, step.formula);
    html << "：";
    terms(html, step.figures);
    html << "</td></tr>";
}

}  // namespace

void chainTable(Html& html, const ColumnDesign& r, DesignCase designCase) {
    html << "<table class=\"chain\"><tr><th>符号</th><th>名称</th><th>公式与代入数值</th>"
            "<th>结果</th><th>单位</th></tr>";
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
