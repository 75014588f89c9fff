/*
 * Turns a completed design record into worked steps, each pairing a symbolic formula with the
 * figures put into it and the result. chainOf appends three groups to one vector: the
 * eccentricities, the slenderness factors with e, then ζ, the choice of case and As. Results are
 * formed again from stored values and rounded where the analysis rounds them, so the record must
 * come from a completed run and the case passed in must be that run's own. The groups read the
 * record and not one another's steps, so their order fixes only the order of the chain.
 */
#include "chain.h"

#include <utility>

#include "formulas.h"

namespace korvane {
namespace {

namespace f = formulas;
using f::single;
using S = Symbol;

// Each symbol's field; As' is As on the other face.
constexpr std::pair<Symbol, Field> kSymbolFields[] = {
    {S::N, &ColumnDesign::N},           {S::M, &ColumnDesign::M},
    {S::L, &ColumnDesign::L},           {S::b, &ColumnDesign::b},
    {S::h, &ColumnDesign::h},           {S::a_s, &ColumnDesign::a_s},
    {S::fc, &ColumnDesign::fc},         {S::fy, &ColumnDesign::fy},
    {S::zeta_b, &ColumnDesign::zeta_b}, {S::h0, &ColumnDesign::h0},
    {S::e0, &ColumnDesign::e0},         {S::ea, &ColumnDesign::ea},
    {S::ei, &ColumnDesign::ei},         {S::zeta1, &ColumnDesign::zeta1},
    {S::zeta2, &ColumnDesign::zeta2},   {S::eta, &ColumnDesign::eta},
    {S::e, &ColumnDesign::e},           {S::zeta, &ColumnDesign::zeta},
    {S::Nb, &ColumnDesign::Nb},         {S::As, &ColumnDesign::As},
};

// The term keeps a view and not a copy, so the words must outlive the chain; the callers here pass
// string literals. Symbol{} is only a filler and equals Symbol::N, so a reader must look at kind
// before it uses symbol.
Term text(std::string_view words) {
    return {Term::Kind::Text, words, Symbol{}, 0.0f};
}

Term sym(Symbol symbol) {
    return {Term::Kind::Symbol, {}, symbol, 0.0f};
}

// The figure stays a number in working units, which leaves its formatting to whoever renders the
// chain.
Term fig(float value) {
    return {Term::Kind::Figure, {}, Symbol{}, value};
}

// A step that gives the quantity `symbol`, shown in the symbol's place.
ChainStep step(StepId id, Symbol symbol, std::string_view name, std::string_view unit, float result,
               std::vector<Term> formula, std::vector<Term> figures) {
    // The result comes before the two term lists in the parameters but after them in ChainStep.
    // The lists are taken by value and moved in, and the label stays empty because these steps
    // show their symbol.
    return {id, symbol, name, std::move(formula), std::move(figures), result, unit, {}};
}

// The steps of the eccentricity, from h0 to ei.
void eccentricity(std::vector<ChainStep>& steps, const ColumnDesign& r) {
    // Formed from h and a_s again, while the later steps put the stored r.h0 into their figures.
    // With h = 600 and a_s = 35 both are 565.
    steps.push_back(step(StepId::h0, S::h0, "截面有效高度", "mm", single(f::h0(r.h, r.a_s)),
                         {sym(S::h0), text(" = "), sym(S::h), text(" − "), sym(S::a_s)},
                         {text("= "), fig(r.h), text(" − "), fig(r.a_s)}));

    // The figures are in N·mm and N, not in the units typed: 300 kN·m and 3000 kN appear as
    // 300000000 / 3000000 and give 100 mm.
    steps.push_back(step(StepId::e0, S::e0, "荷载偏心距", "mm", single(f::e0(r.M, r.N)),
                         {sym(S::e0), text(" = "), sym(S::M), text(" / "), sym(S::N)},
                         {text("= "), fig(r.M), text(" / "), fig(r.N)}));

    // Rounded to single before the floor is applied, as in the analysis, so the figure shown, the
    // wording and the result all rest on one value. For h0 = 565 the share is about 18.83, which
    // is not above 20, so ea is 20.
    const float share = single(f::eaShare(r.h0));
    steps.push_back(step(StepId::ea, S::ea, "附加偏心距", "mm", f::ea(share),
                         {sym(S::ea), text(" = max(20, "), sym(S::h0), text("/30)")},
                         {sym(S::h0), text("/30 = "), fig(share),
                          text(f::eaIsShare(share) ? " > 20" : " ≤ 20，取 20")}));

    steps.push_back(step(StepId::ei, S::ei, "初始偏心距", "mm", single(f::ei(r.e0, r.ea)),
                         {sym(S::ei), text(" = "), sym(S::e0), text(" + "), sym(S::ea)},
                         {text("= "), fig(r.e0), text(" + "), fig(r.ea)}));
}

// The factors ζ1, ζ2 and η, and e.
void magnification(std::vector<ChainStep>& steps, const ColumnDesign& r) {
    // Kept as an unrounded double because both the cap and the test for its wording work on it, as
    // the analysis does.
    const double uncapped = f::zeta1Uncapped(r.ei, r.h0);
    steps.push_back(step(
        StepId::zeta1, S::zeta1, "曲率修正系数", "", f::zeta1(uncapped),
        {sym(S::zeta1), text(" = 0.2 + 2.7 "), sym(S::ei), text("/"), sym(S::h0), text(" ≤ 1")},
        {text("= 0.2 + 2.7 × "), fig(r.ei), text(" / "), fig(r.h0)}));
    // Must directly follow the push, since back() has to be the ζ1 step. With ei = 200 and h0 =
    // 565 the expression gives about 1.156, so the figures end in the note and the result is 1.
    if (f::zeta1Capped(uncapped)) steps.back().figures.push_back(text(" > 1，取 1"));

    // The double goes into the ζ2 and η formulas and their tests; the single below is only for
    // display.
    const double slenderness = f::slenderness(r.L, r.h);
    const float ratio = single(slenderness);
    const std::vector<Term> ratioFigures{sym(S::L), text("/"), sym(S::h), text(" = "), fig(ratio)};
    steps.push_back(step(StepId::zeta2, S::zeta2, "长细比修正系数", "",
                         f::zeta2(slenderness, r.L, r.h),
                         {sym(S::L), text("/"), sym(S::h), text(" ≥ 15 时 "), sym(S::zeta2),
                          text(" = 1.15 − 0.01 "), sym(S::L), text("/"), sym(S::h)},
                         ratioFigures));
    // The figures already open with the ratio, so either branch only continues them. At L/h = 10
    // the note says that 1 is taken; at L/h = 18 the substitution follows and gives 1.15 − 0.18 =
    // 0.97.
    if (f::zeta2IsOne(slenderness))
        steps.back().figures.push_back(text(" < 15，取 1"));
    else
        steps.back().figures.insert(steps.back().figures.end(),
                                    {text("，= 1.15 − 0.01 × "), fig(r.L), text(" / "), fig(r.h)});

    std::vector<Term> etaFigures = ratioFigures;
    // The limit here is 8 and not 15, so a column with L/h = 10 has ζ2 = 1 yet still a computed η.
    // In that case the ratio is discarded and the whole substitution replaces it, since L and h
    // appear there themselves.
    if (f::etaIsOne(slenderness))
        etaFigures.push_back(text(" < 8，取 1"));
    else
        etaFigures = {text("= 1 + ("),     fig(r.L),    text("/"),    fig(r.h),    text(")² × "),
                      fig(r.zeta1),        text(" × "), fig(r.zeta2), text(" × "), fig(r.h0),
                      text(" / (1400 × "), fig(r.ei),   text(")")};
    steps.push_back(
        step(StepId::eta, S::eta, "偏心距增大系数", "",
             f::eta(slenderness, r.zeta1, r.zeta2, r.h0, r.ei),
             {sym(S::L), text("/"), sym(S::h), text(" ≥ 8 时 "), sym(S::eta), text(" = 1 + ("),
              sym(S::L), text("/"), sym(S::h), text(")² "), sym(S::zeta1), sym(S::zeta2),
              sym(S::h0), text(" / (1400 "), sym(S::ei), text(")")},
             std::move(etaFigures)));

    // The moment arm uses the magnified eccentricity: η = 1, ei = 120, h = 600 and a_s = 35 give
    // 120 + 300 − 35 = 385 mm.
    steps.push_back(step(StepId::e, S::e, "轴力至受拉筋合力点距离", "mm",
                         single(f::e(r.ei, r.eta, r.h, r.a_s)),
                         {sym(S::e), text(" = "), sym(S::eta), sym(S::ei), text(" + "), sym(S::h),
                          text("/2 − "), sym(S::a_s)},
                         {text("= "), fig(r.eta), text(" × "), fig(r.ei), text(" + "), fig(r.h),
                          text("/2 − "), fig(r.a_s)}));
}

// The choice of case, on the first ζ: large below ζb, otherwise N against Nb.
ChainStep caseChoice(const ColumnDesign& r, DesignCase designCase, float firstZeta) {
    ChainStep choice{StepId::Case, S::zeta, "偏心受压类型", {}, {}, firstZeta, "", "判别"};
    // Returns before r.Nb is touched, because a direct large case does not write Nb and the record
    // may hold an older value there.
    if (designCase == DesignCase::Large) {
        choice.formula = {sym(S::zeta), text(" < "), sym(S::zeta_b)};
        choice.figures = {fig(firstZeta), text(" < "), fig(r.zeta_b), text("：大偏心受压")};
        return choice;
    }
    // The wording follows the case handed in and the comparison is not made again. With positive
    // fc, b and h0, ζ ≥ ζb and N < Nb exclude each other in exact arithmetic, so the large wording
    // after the check comes only from rounding near the balance point.
    const bool small = designCase == DesignCase::Small;
    choice.formula = {sym(S::zeta), text(" ≥ "),  sym(S::zeta_b), text(" 时比较 "),
                      sym(S::N),    text(" 与 "), sym(S::Nb),     text(" = "),
                      sym(S::fc),   sym(S::b),    sym(S::h0),     sym(S::zeta_b)};
    // For N = 3000000, fc = 14.3, b = 400, h0 = 565 and ζb = 0.55, Nb is about 1777490, which is
    // not above N, so the line ends as small eccentricity.
    choice.figures = {fig(firstZeta), text(" ≥ "),
                      fig(r.zeta_b),  text("，"),
                      sym(S::Nb),     text(" = "),
                      fig(r.Nb),      text(small ? " ≤ " : " > "),
                      fig(r.N),       text(small ? "：小偏心受压" : "：按大偏心受压")};
    return choice;
}

// ζ as first formed, the choice of case, the small case's own ζ and As. The first ζ is formed
// again: the small case replaces it in the record.
void reinforcement(std::vector<ChainStep>& steps, const ColumnDesign& r, DesignCase designCase) {
    // Passed on to the choice of case as well, because r.zeta would show the wrong side of the
    // comparison after a small case: 3000000 / (14.3 × 400 × 565) is about 0.928, while the record
    // then holds about 0.763.
    const float firstZeta = single(f::zeta(r.N, r.b, r.fc, r.h0));
    steps.push_back(step(StepId::zeta, S::zeta, "相对受压区高度", "", firstZeta,
                         {sym(S::zeta), text(" = "), sym(S::N), text(" / ("), sym(S::fc), sym(S::b),
                          sym(S::h0), text(")")},
                         {text("= "), fig(r.N), text(" / ("), fig(r.fc), text(" × "), fig(r.b),
                          text(" × "), fig(r.h0), text(")")}));
    steps.push_back(caseChoice(r, designCase, firstZeta));

    // Only this case replaces ζ; after either large case r.zeta is still the first one. With the
    // same inputs and e = 385, the excess over Nb is about 1222510 and the divisor about 5747384,
    // so ζ = 0.55 + 0.213, about 0.763.
    if (designCase == DesignCase::Small)
        steps.push_back(step(StepId::ZetaSmall, S::zeta, "小偏心相对受压区高度", "",
                             single(f::zetaSmall(r.N, r.e, r.b, r.fc, r.h0, r.zeta_b, r.a_s)),
                             {sym(S::zeta),   text(" = "),      sym(S::zeta_b),
                              text(" + ("),   sym(S::N),        text(" − "),
                              sym(S::fc),     sym(S::b),        sym(S::h0),
                              sym(S::zeta_b), text(") / (("),   sym(S::N),
                              sym(S::e),      text(" − 0.45 "), sym(S::fc),
                              sym(S::b),      sym(S::h0),       text("²) / ((0.8 − "),
                              sym(S::zeta_b), text(")("),       sym(S::h0),
                              text(" − "),    sym(S::a_s),      text(")) + "),
                              sym(S::fc),     sym(S::b),        sym(S::h0),
                              text(")")},
                             {text("= "),
                              fig(r.zeta_b),
                              text(" + ("),
                              fig(r.N),
                              text(" − "),
                              fig(r.fc),
                              text(" × "),
                              fig(r.b),
                              text(" × "),
                              fig(r.h0),
                              text(" × "),
                              fig(r.zeta_b),
                              text(") / (("),
                              fig(r.N),
                              text(" × "),
                              fig(r.e),
                              text(" − 0.45 × "),
                              fig(r.fc),
                              text(" × "),
                              fig(r.b),
                              text(" × "),
                              fig(r.h0),
                              text("²) / ((0.8 − "),
                              fig(r.zeta_b),
                              text(") × ("),
                              fig(r.h0),
                              text(" − "),
                              fig(r.a_s),
                              text(")) + "),
                              fig(r.fc),
                              text(" × "),
                              fig(r.b),
                              text(" × "),
                              fig(r.h0),
                              text(")")}));

    // One formula serves all three cases because r.zeta holds the ζ that the run ended with. For
    // the small example above with fy = 300, the numerator is about 293.4 million N·mm and the
    // divisor 300 × 530, which gives about 1845 mm² on each face.
    steps.push_back(step(
        StepId::As, S::As, "每侧所需纵筋面积", "mm²",
        single(f::As(r.N, r.e, r.fc, r.b, r.h0, r.zeta, r.a_s, r.fy)),
        {sym(S::As),       text(" = "),  sym(S::AsPrime), text(" = ("), sym(S::N),  sym(S::e),
         text(" − "),      sym(S::fc),   sym(S::b),       sym(S::h0),   text("² "), sym(S::zeta),
         text("(1 − 0.5"), sym(S::zeta), text(")) / ("),  sym(S::fy),   text("("),  sym(S::h0),
         text(" − "),      sym(S::a_s),  text("))")},
        {text("= ("),
         fig(r.N),
         text(" × "),
         fig(r.e),
         text(" − "),
         fig(r.fc),
         text(" × "),
         fig(r.b),
         text(" × "),
         fig(r.h0),
         text("² × "),
         fig(r.zeta),
         text(" × (1 − 0.5 × "),
         fig(r.zeta),
         text(")) / ("),
         fig(r.fy),
         text(" × ("),
         fig(r.h0),
         text(" − "),
         fig(r.a_s),
         text("))")}));
}

}  // namespace

std::string_view symbolText(Symbol symbol) {
    // Answered before the search because As' has no field in the record and so no entry in the
    // table.
    if (symbol == Symbol::AsPrime) return "As'";
    for (const auto& [named, field] : kSymbolFields)
        if (named == symbol) return fieldInfo(field).symbol;
    // Reached only by a value outside the enumeration, since the table holds each of the other
    // symbols. A new symbol without an entry would come out as empty text.
    return {};
}

Chain chainOf(const ColumnDesign& record, DesignCase designCase) {
    Chain chain{designCase, {}};
    // These calls append in display order. A chain has 11 steps, or 12 when the small case adds
    // its own ζ, so a step should be found by its id and not by its position.
    eccentricity(chain.steps, record);
    magnification(chain.steps, record);
    reinforcement(chain.steps, record, designCase);
    return chain;
}

}  // namespace korvane
