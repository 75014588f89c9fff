/*
 * Checks that the steps written out for a designed column agree with the design they come from.
 * The columns of kHandWorked are designed, turned into a chain by steps, and tested for which
 * steps appear in what order, and for whether a working read back by the Evaluator gives the
 * step's figure before its bound. The Evaluator flattens the tokens into items, then parses them
 * by recursive descent, its parse functions sharing one position and one failure flag. The
 * remaining tests compare symbols, formulas, workings and remarks with exact text for columns
 * picked by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chain.h"
#include "hand_worked.h"

namespace korvane::code2010 {
namespace {

using testing::designed;
using testing::HandWorked;
using testing::kHandWorked;
using testing::kN;
using testing::kNm;
using testing::nameOf;

// The name must match a row of kHandWorked exactly; a mistyped one throws, which GoogleTest
// reports as a failure of the calling test.
const HandWorked& worked(std::string_view name) {
    for (const HandWorked& column : kHandWorked)
        if (column.name == name) return column;
    throw std::invalid_argument(std::string(name));
}

// The reference points into `chain`, so the caller must keep the vector in a variable; a temporary
// chain would be gone before the step is read.
const Step& stepOf(const std::vector<Step>& chain, StepId id) {
    for (const Step& step : chain)
        if (step.id == id) return step;
    throw std::invalid_argument("no such step");
}

// ---- a reader of the working, to find that it gives the step's result ------------------------

// The working of a step read back as arithmetic: numbers, + − × /, brackets, a product written
// side by side, ², √, max(a, b) and 10⁻⁵. What it cannot read it reports as no value.
class Evaluator {
  public:
    // A number token enters as its double, not through its printed digits, so
    // WorkingGivesEachResult can ask for agreement to about 1e-12. Each text is lexed on its own,
    // so a symbol such as "max" must lie whole within one token.
    explicit Evaluator(const Tokens& tokens) {
        for (const Token& token : tokens) {
            if (const auto* number = std::get_if<double>(&token))
                m_items.push_back({Kind::Number, *number});
            else if (const auto* text = std::get_if<std::string_view>(&token))
                lex(*text);
            else
                m_failed = true;  // a figure left in the working
        }
    }

    // Good for one call, since m_at is never set back. Items left over mean the parse stopped
    // early: "1)" reads 1, halts at the bracket and gives no value.
    std::optional<double> value() {
        const double result = expression();
        if (m_failed || m_at != m_items.size()) return std::nullopt;
        return result;
    }

  private:
    enum class Kind { Number, Plus, Minus, Times, Divide, Open, Close, Comma, Squared, Root, Max };
    struct Item {
        Kind kind;
        // Read only for Kind::Number; symbols leave it at 0.
        double number = 0;
    };

    void lex(std::string_view text) {
        // Several symbols are more than one byte long in UTF-8, so they are matched as whole
        // strings and removed by their byte size. None is the start of another, so their order
        // here is free.
        static constexpr std::pair<std::string_view, Kind> kSymbols[] = {
            {"+", Kind::Plus},    {"−", Kind::Minus}, {"-", Kind::Minus}, {"×", Kind::Times},
            {"/", Kind::Divide},  {"(", Kind::Open},  {")", Kind::Close}, {",", Kind::Comma},
            {"²", Kind::Squared}, {"√", Kind::Root},  {"max", Kind::Max},
        };
        while (!text.empty()) {
            if (text.front() == ' ') {
                text.remove_prefix(1);
                continue;
            }
            // Must come before the number branch: std::stod would take only the 10, and the
            // superscript minus left over has no entry in kSymbols.
            if (text.starts_with("10⁻⁵")) {
                m_items.push_back({Kind::Number, 1e-5});
                text.remove_prefix(std::string_view("10⁻⁵").size());
                continue;
            }
            if ((text.front() >= '0' && text.front() <= '9') || text.front() == '.') {
                std::size_t length = 0;
                // `length` receives how many characters std::stod used: "1300(" gives 1300 and 4,
                // leaving the bracket for the next round.
                m_items.push_back({Kind::Number, std::stod(std::string(text), &length)});
                text.remove_prefix(length);
                continue;
            }
            bool known = false;
            for (const auto& [symbol, kind] : kSymbols) {
                if (!text.starts_with(symbol)) continue;
                m_items.push_back({kind});
                text.remove_prefix(symbol.size());
                known = true;
                break;
            }
            if (!known) {
                m_failed = true;
                return;
            }
        }
    }

    bool next(Kind kind) {
        if (m_at < m_items.size() && m_items[m_at].kind == kind) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Tells a product written side by side, as in 1300(100 + 20). Minus is left out on purpose:
    // with it, a − b would be taken as a times −b.
    bool startsFactor() const {
        if (m_at >= m_items.size()) return false;
        const Kind kind = m_items[m_at].kind;
        return kind == Kind::Number || kind == Kind::Open || kind == Kind::Root ||
               kind == Kind::Max;
    }

    double expression() {
        double value = term();
        for (;;) {
            if (next(Kind::Plus))
                value += term();
            else if (next(Kind::Minus))
                value -= term();
            else
                return value;
        }
    }

    // Products, written or implied, and quotients rank equally and run from left to right:
    // 1300(100 + 20)/565 is 156000/565 = 276.106. A denominator that is itself a product therefore
    // needs brackets.
    double term() {
        double value = unary();
        for (;;) {
            if (next(Kind::Times) || startsFactor())
                value *= unary();
            else if (next(Kind::Divide))
                value /= unary();
            else
                return value;
        }
    }

    // The square binds tighter than a leading minus: −3² is −9, while (−3)² is 9.
    double unary() {
        if (next(Kind::Minus)) return -unary();
        double value = primary();
        while (next(Kind::Squared)) value *= value;
        return value;
    }

    double primary() {
        if (m_at < m_items.size() && m_items[m_at].kind == Kind::Number)
            return m_items[m_at++].number;
        // The root covers only the next number or bracket, so √4 × 9 is 2 × 9 = 18.
        if (next(Kind::Root)) return std::sqrt(primary());
        if (next(Kind::Max)) {
            expect(Kind::Open);
            const double a = expression();
            expect(Kind::Comma);
            const double b = expression();
            expect(Kind::Close);
            return std::max(a, b);
        }
        expect(Kind::Open);
        const double value = expression();
        expect(Kind::Close);
        return value;
    }

    void expect(Kind kind) {
        if (!next(kind)) m_failed = true;
    }

    std::vector<Item> m_items;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// What the working of a step gives before the clause's bound: the figure itself where no bound
// applies.
double unbounded(const Step& step, const Design& d) {
    // A bounded step's working ends at the figure before the bound: in the default column εcu
    // works out to 0.0035 while the result is 0.0033. A new step with a bound needs its own case
    // here, or its working is compared with the bounded result.
    switch (step.id) {
        case StepId::EpsCu:
            return d.eps_cu_formula;
        case StepId::Cm:
            return d.Cm_formula;
        case StepId::ZetaC:
            return d.zeta_c_formula;
        // A product Cmηns below 1 is not raised to 1 here, so with 0.72238 the working gives
        // 0.72238 M2 although the design's M is M2.
        case StepId::M:
            return d.secondOrder ? d.Cm_eta_ns * d.M2 : d.M2;
        case StepId::XiSmall:
            return d.xi_formula;
        // Relies on the caller having asserted that the step has a result.
        default:
            return *step.result;
    }
}

// ---- the chain of every hand-worked column -----------------------------------------------------

class ChainOf : public ::testing::TestWithParam<HandWorked> {};

// Which steps appear: each branch's own, in the order of StepId.
TEST_P(ChainOf, HoldsTheStepsOfItsBranches) {
    const Design d = designed(GetParam().column);
    const std::vector<Step> chain = steps(d);
    auto has = [&](StepId id) {
        for (const Step& step : chain)
            if (step.id == id) return true;
        return false;
    };
    EXPECT_EQ(has(StepId::GammaRE), d.seismic);
    // std::signbit is also true of −0.0, which a comparison with 0 would miss.
    EXPECT_EQ(has(StepId::DesignLoads), d.seismic || std::signbit(d.given.M2));
    for (const StepId id : {StepId::Cm, StepId::ZetaC, StepId::EtaNs})
        EXPECT_EQ(has(id), d.secondOrder);
    EXPECT_EQ(has(StepId::EsPrime), d.designCase == DesignCase::Large2as);
    EXPECT_EQ(has(StepId::XiSmall), d.designCase == DesignCase::Small);
    EXPECT_EQ(has(StepId::XSmall), d.designCase == DesignCase::Small);
    for (const StepId id : {StepId::EpsCu, StepId::XiB, StepId::SecondOrderTest, StepId::M,
                            StepId::E, StepId::XiLarge, StepId::As})
        EXPECT_TRUE(has(id));
    // Strictly less, so a step listed twice fails as well as one out of place.
    for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_LT(chain[k - 1].id, chain[k].id);
}

// Each step's figures are the design's, and its working, read back as arithmetic, gives its
// result: the formula shown is the formula computed.
TEST_P(ChainOf, WorkingGivesEachResult) {
    const Design d = designed(GetParam().column);
    for (const Step& step : steps(d)) {
        SCOPED_TRACE(plainText(step.left) + " = " + plainText(step.formula));
        for (const Entry& entry : step.inputs) {
            EXPECT_TRUE(applies(entry.figure, d)) << figureInfo(entry.figure).name;
            // Compared exactly: the entry must be the design's own number, not one computed again.
            // A NaN would fail too, as it never equals itself.
            EXPECT_EQ(entry.value, value(d, entry.figure));
        }
        for (const Tokens* tokens : {&step.working, &step.remark}) {
            for (const Token& token : *tokens) {
                if (const auto* number = std::get_if<double>(&token)) {
                    EXPECT_TRUE(std::isfinite(*number));
                }
            }
        }
        // A step without a figure has no number to read back, so its check ends here.
        if (!step.figure) {
            EXPECT_FALSE(step.result);
            continue;
        }
        ASSERT_TRUE(step.result);
        EXPECT_EQ(*step.result, value(d, *step.figure));
        ASSERT_FALSE(step.left.empty());
        EXPECT_EQ(std::get<Figure>(step.left.front()), *step.figure);
        // Without a working, the formula itself must be plain arithmetic; a figure token in it
        // makes the Evaluator give no value.
        const Tokens& shown = step.working.empty() ? step.formula : step.working;
        const std::optional<double> read = Evaluator(shown).value();
        ASSERT_TRUE(read) << plainText(shown);
        const double expected = unbounded(step, d);
        // The tolerance is relative above 1 and absolute below: about 3e-4 N·mm for a moment of
        // 3e8, but 1e-12 for a ratio of 0.55.
        EXPECT_NEAR(*read, expected, 1e-12 * std::max(1.0, std::fabs(expected)))
            << plainText(shown);
    }
}

// A column added to kHandWorked gets both tests with no change here.
INSTANTIATE_TEST_SUITE_P(Code2010, ChainOf, ::testing::ValuesIn(kHandWorked), nameOf);

// ---- what the steps say ----------------------------------------------------------------------

TEST(Chain, TheMagnifierOfTheDefaultColumnReadsAsTheClauseWritesIt) {
    const std::vector<Step> chain =
        steps(designed(worked("default column, equal end moments").column));
    const Step& eta = stepOf(chain, StepId::EtaNs);
    EXPECT_EQ(eta.clause, "6.2.4");
    EXPECT_EQ(plainText(eta.left), "ηns");
    EXPECT_EQ(plainText(eta.formula), "1 + (lc/h)²ζc/(1300(M2/N + ea)/h0)");
    // By hand: 49 × 0.572/(1300 × 120/565) = 28.028/276.106 = 0.1015, so ηns = 1.1015.
    EXPECT_EQ(plainText(eta.working), "1 + (4200/600)² × 0.572/(1300(300000000/3000000 + 20)/565)");
    EXPECT_EQ(plainText(stepOf(chain, StepId::As).left), "As = A′s");
    EXPECT_EQ(stepOf(chain, StepId::As).unit, "mm²");
    EXPECT_EQ(stepOf(chain, StepId::M).unit, "N·mm");
    EXPECT_EQ(plainText(stepOf(chain, StepId::XiLarge).remark),
              "ξ = 0.928275 > ξb = 0.55：小偏心受压");
}

// The remarks on the branch taken and on each bound, with their figures.
TEST(Chain, RemarksNameTheBranchAndTheBound) {
    struct Remark {
        std::string_view column;
        StepId step;
        std::string_view text;
    };
    // The two seismic ratios of one column differ because γRE is chosen from the given N and the
    // second-order test uses the reduced one: 0.75 × 0.11655 = 0.0874. The empty text for C70
    // expects no remark where the bound on εcu does not act.
    constexpr Remark kRemarks[] = {
        {"large-2as (the issue column)", StepId::EsPrime, "x = 52.4476 < 2a′s = 80，按 6.2.14"},
        {"large-2as (the issue column)", StepId::ZetaC, "计算值 5.72 > 1，取 ζc = 1"},
        {"large, second order needed", StepId::As, "x = 179.641 ≥ 2a′s = 80"},
        {"small, xi beyond h/h0", StepId::XiSmall, "计算值 1.02433 > h/h0 = 1.01523，取 ξ = h/h0"},
        {"small, xi beyond h/h0", StepId::M, "Cmηns = 0.72238 < 1.0，取 1.0"},
        {"double curvature, Cm eta_ns below 1", StepId::Cm, "计算值 0.55 < 0.7，取 Cm = 0.7"},
        {"default column, equal end moments", StepId::EpsCu,
         "计算值 0.0035 > 0.0033，取 εcu = 0.0033"},
        {"C70 with HRB500", StepId::EpsCu, ""},
        {"C70 with HRB500", StepId::Alpha1, "C50 与 C80 之间线性内插"},
        {"no moments", StepId::As, "As < 0：计算不需配筋，按最小配筋率配置"},
        {"seismic, gamma_RE 0.75", StepId::GammaRE, "N/(fcA) = 0.11655 < 0.15"},
        {"seismic, gamma_RE 0.80", StepId::GammaRE, "N/(fcA) = 0.582751 ≥ 0.15"},
        {"seismic, gamma_RE 0.80", StepId::DesignLoads,
         "组合值乘以 γRE：N = 1600000 N，M1 = 200000000 N·mm，M2 = 240000000 N·mm"},
        {"moments negative, turned", StepId::DesignLoads,
         "M2 < 0，两端弯矩同时变号（两侧配筋相同）：N = 1000000 N，M1 = 200000000 N·mm，M2 = "
         "400000000 N·mm"},
        {"seismic, gamma_RE 0.75", StepId::SecondOrderTest,
         "M1/M2 = 0.9 ≤ 0.9；N/(fcA) = 0.0874126 ≤ 0.9；lc/i = 23.094 ≤ "
         "23.2：可不考虑杆件自身挠曲的"
         "二阶效应"},
    };
    for (const Remark& remark : kRemarks) {
        const std::vector<Step> chain = steps(designed(worked(remark.column).column));
        EXPECT_EQ(plainText(stepOf(chain, remark.step).remark), remark.text) << remark.column;
    }
}

// A negative figure stands in brackets in the working.
TEST(Chain, ANegativeFigureIsBracketedInTheWorking) {
    const std::vector<Step> chain =
        steps(designed(worked("double curvature, Cm eta_ns below 1").column));
    // This comes to 0.7 − 0.15 = 0.55, the computed value that the Cm remark above shows being
    // raised to 0.7.
    EXPECT_EQ(plainText(stepOf(chain, StepId::Cm).working), "0.7 + 0.3 × (-200000000)/400000000");
}

// The symbol shown can differ from the enumerator's name, as with L, which reads lc.
TEST(Chain, SymbolsSetThePrimeBeforeTheSubscript) {
    EXPECT_EQ(plainSymbol(Figure::fy_prime), "f′y");
    EXPECT_EQ(plainSymbol(Figure::a_s_prime), "a′s");
    EXPECT_EQ(plainSymbol(Figure::fcu_k), "fcu,k");
    EXPECT_EQ(plainSymbol(Figure::gamma_RE), "γRE");
    EXPECT_EQ(plainSymbol(Figure::L), "lc");
}

}  // namespace
}  // namespace korvane::code2010
