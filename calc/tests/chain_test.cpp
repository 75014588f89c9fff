/*
 * Checks the chain of steps that chainOf builds from a calculated record and its design case. Each
 * test runs calculate on input texts through completed() and passes the record and the case on to
 * chainOf. The first two tests hold the steps' results and figures to the record bit for bit over
 * kChainCases, so a value worked out again with a different rounding fails. The last two turn
 * terms into plain text with rendered() and compare that text exactly, along with units and
 * labels.
 */
#include "chain.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "calculation.h"
#include "case_tables.h"
#include "test_support.h"

namespace korvane {
namespace {

using namespace korvane::testing;
using enum Input;

// Keeps the design case beside the record, because chainOf takes both.
struct Completed {
    ColumnDesign record;
    DesignCase designCase;
};

// A fault is reported with EXPECT because ASSERT returns without a value and so cannot stand in a
// function that returns one. The message is built only on failure, so an empty fault is not
// dereferenced.
Completed completed(const InputTexts& texts) {
    Completed done{};
    const CalcOutcome outcome = calculate(done.record, texts);
    EXPECT_FALSE(outcome.fault) << describe(*outcome.fault);
    done.designCase = outcome.designCase;
    return done;
}

// The record's field that each step's result is, where it has one: the first ζ, which the small
// case replaces, has none there.
Field resultField(StepId id, DesignCase designCase) {
    switch (id) {
        case StepId::h0:
            return &ColumnDesign::h0;
        case StepId::e0:
            return &ColumnDesign::e0;
        case StepId::ea:
            return &ColumnDesign::ea;
        case StepId::ei:
            return &ColumnDesign::ei;
        case StepId::zeta1:
            return &ColumnDesign::zeta1;
        case StepId::zeta2:
            return &ColumnDesign::zeta2;
        case StepId::eta:
            return &ColumnDesign::eta;
        case StepId::e:
            return &ColumnDesign::e;
        case StepId::zeta:
        case StepId::Case:
            return designCase == DesignCase::Small ? nullptr : &ColumnDesign::zeta;
        case StepId::ZetaSmall:
            return &ColumnDesign::zeta;
        case StepId::As:
            return &ColumnDesign::As;
    }
    // A null member pointer tests as false, which lets the caller skip the comparison.
    return nullptr;
}

// The reference points into the chain, so the chain must outlive its use.
const ChainStep& step(const Chain& chain, StepId id) {
    for (const ChainStep& s : chain.steps)
        if (s.id == id) return s;
    // GoogleTest reports the exception as a failure of the running test, so a missing step cannot
    // pass unnoticed.
    throw std::out_of_range("no such step");
}

// Unlike ==, this tells 0 from -0 and matches a NaN with the same bits.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

TEST(Chain, EachResultIsTheRecordsFieldBitForBit) {
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(c.what);
        const Completed done = completed(c.texts);
        ASSERT_EQ(done.designCase, c.designCase);
        const Chain chain = chainOf(done.record, done.designCase);
        EXPECT_EQ(chain.designCase, c.designCase);

        std::vector<StepId> expected{StepId::h0,    StepId::e0,    StepId::ea,  StepId::ei,
                                     StepId::zeta1, StepId::zeta2, StepId::eta, StepId::e,
                                     StepId::zeta,  StepId::Case};
        if (c.designCase == DesignCase::Small) expected.push_back(StepId::ZetaSmall);
        expected.push_back(StepId::As);
        std::vector<StepId> ids;
        for (const ChainStep& step : chain.steps) ids.push_back(step.id);
        // Comparing whole vectors pins the order and also rules out missing, extra or repeated
        // steps.
        ASSERT_EQ(ids, expected);

        for (const ChainStep& step : chain.steps) {
            SCOPED_TRACE(static_cast<int>(step.id));
            if (const Field field = resultField(step.id, c.designCase)) {
                EXPECT_SINGLE(step.result, done.record.*field);
            }
        }
        // The choice gives the first ζ; it is what the case was chosen on.
        const ChainStep& zeta = step(chain, StepId::zeta);
        EXPECT_SINGLE(step(chain, StepId::Case).result, zeta.result);
        // The comparison is strict, so a first ζ equal to zeta_b counts as not large here.
        EXPECT_EQ(zeta.result < done.record.zeta_b, c.designCase == DesignCase::Large);
    }
}

// Every figure is a value of the record, or one of the three the formulas give from it that the
// record has no field for.
TEST(Chain, FiguresAreTheRecordsValues) {
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(c.what);
        const Completed done = completed(c.texts);
        const ColumnDesign& r = done.record;
        const Chain chain = chainOf(r, done.designCase);
        std::vector<float> known;
        for (const FieldInfo& field : kFields) known.push_back(r.*field.member);
        // Divided in double and rounded once to single; the bits must match the chain's figure, so
        // the place of the rounding matters.
        known.push_back(static_cast<float>(static_cast<double>(r.h0) / 30.0));  // h0/30
        known.push_back(static_cast<float>(static_cast<double>(r.L) / r.h));    // L/h
        // In the small case the record's zeta holds the replaced value, so the first ζ has to come
        // from the chain.
        known.push_back(step(chain, StepId::zeta).result);                      // first ζ
        for (const ChainStep& step : chain.steps)
            for (const Term& term : step.figures)
                if (term.kind == Term::Kind::Figure) {
                    // A match with any known value is enough here; the exact texts in the next
                    // test tie chosen figures to their places.
                    bool found = false;
                    for (float value : known) found = found || sameBits(term.value, value);
                    EXPECT_TRUE(found)
                        << "step " << static_cast<int>(step.id) << ": " << term.value;
                }
    }
}

// Terms as plain text: symbols by their symbol, figures by their shortest digits without an
// exponent.
std::string rendered(const std::vector<Term>& terms) {
    std::string out;
    for (const Term& term : terms) {
        switch (term.kind) {
            case Term::Kind::Text:
                out += term.text;
                break;
            case Term::Kind::Symbol:
                out += symbolText(term.symbol);
                break;
            case Term::Kind::Figure: {
                char digits[32];
                // Without the fixed format the shortest form of 3000000 would be 3e+06.
                const auto end = std::to_chars(digits, digits + sizeof digits, term.value,
                                               std::chars_format::fixed)
                                     .ptr;
                // to_chars writes no terminating null, so the end pointer bounds the copy.
                out.append(digits, end);
                break;
            }
        }
    }
    return out;
}

// The branches a step takes show in its figures, with the value that chose them.
TEST(Chain, FiguresNameTheBranchTaken) {
    // Several rows sit exactly on a limit to pin which side it belongs to. With h = 635, h0 is 600
    // and h0/30 is exactly 20, which still takes the floor; L = 9 gives 9000/600 = 15, which
    // already uses the formula. In the last row ζ equals 0.55 and so passes the first test for
    // small, but Nb as a single lies one step of 0.0625 above N = 918632, which turns the case
    // back to large.
    const struct {
        const char* what;
        InputTexts texts;
        StepId id;
        const char* figures;
    } cases[] = {
        {"ea floored", kDefaultInputs, StepId::ea, "h0/30 = 18.833334 ≤ 20，取 20"},
        {"h0/30 exactly 20 is floored", with({{h, "635"}}), StepId::ea, "h0/30 = 20 ≤ 20，取 20"},
        {"ea the share", with({{h, "700"}}), StepId::ea, "h0/30 = 22.166666 > 20"},
        {"zeta1 below the cap", kDefaultInputs, StepId::zeta1, "= 0.2 + 2.7 × 120 / 565"},
        {"zeta1 capped", with({{N, "1000"}, {M, "400"}, {L, "12"}, {h, "700"}}), StepId::zeta1,
         "= 0.2 + 2.7 × 422.16666 / 665 > 1，取 1"},
        {"zeta2 is 1", kDefaultInputs, StepId::zeta2, "L/h = 7 < 15，取 1"},
        {"zeta2 from L/h exactly 15", with({{L, "9"}}), StepId::zeta2,
         "L/h = 15，= 1.15 − 0.01 × 9000 / 600"},
        {"eta is 1", kDefaultInputs, StepId::eta, "L/h = 7 < 8，取 1"},
        {"eta from L/h exactly 8", with({{L, "4.8"}}), StepId::eta,
         "= 1 + (4800/600)² × 0.7734513 × 1 × 565 / (1400 × 120)"},
        {"large case", with({{N, "500"}}), StepId::Case, "0.15471254 < 0.55：大偏心受压"},
        {"small case", kDefaultInputs, StepId::Case,
         "0.9282752 ≥ 0.55，Nb = 1777490 ≤ 3000000：小偏心受压"},
        {"large after the check", with({{N, "918.632"}, {b, "320"}, {h, "400"}}), StepId::Case,
         "0.55 ≥ 0.55，Nb = 918632.06 > 918632：按大偏心受压"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Completed done = completed(c.texts);
        // The temporary chain lives to the end of the full expression, so the step reference is
        // still valid while rendered() copies its text.
        EXPECT_EQ(rendered(step(chainOf(done.record, done.designCase), c.id).figures), c.figures);
    }
}

TEST(Chain, FormulasAndUnits) {
    const Completed done = completed(kDefaultInputs);
    const Chain chain = chainOf(done.record, done.designCase);
    // The formula shows the cap even though ζ1 is about 0.773 for these inputs; only the figures
    // depend on the branch.
    EXPECT_EQ(rendered(step(chain, StepId::zeta1).formula), "ζ1 = 0.2 + 2.7 ei/h0 ≤ 1");
    EXPECT_EQ(rendered(step(chain, StepId::As).formula),
              "As = As' = (Ne − fcbh0² ζ(1 − 0.5ζ)) / (fy(h0 − αs))");
    EXPECT_EQ(step(chain, StepId::h0).unit, "mm");
    EXPECT_EQ(step(chain, StepId::As).unit, "mm²");
    // A ratio has an empty unit.
    EXPECT_EQ(step(chain, StepId::eta).unit, "");
    EXPECT_EQ(step(chain, StepId::Case).label, "判别");
    EXPECT_EQ(step(chain, StepId::h0).label, "");
}

}  // namespace
}  // namespace korvane
