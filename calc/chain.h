// The chain of a completed calculation as data: each step with the quantity it gives, its name, its
// formula, the figures put into it, the branch it took and its result, so that the report, the
// sheet and later design methods render it and recompute nothing. The chain is built with the
// formulas the calculation itself runs (formulas.h), from the record it completed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "calculation.h"
#include "column_design.h"

namespace korvane {

// A symbol the chain writes: the record's fields plus the few the record has no field of its own
// for.
// clang-format off
enum class Symbol : std::uint8_t {
    N, M, L, b, h, a_s, fc, fy, zeta_b,  // inputs used by the chain
    h0, e0, ea, ei, zeta1, zeta2, eta, e, zeta, Nb, As,
    AsPrime,                             // As' (the same value as As)
};
// clang-format on

// The symbol as plain UTF-8 text: the field's symbol (kFields), "As'" for AsPrime.
std::string_view symbolText(Symbol symbol);

// One piece of a formula or of its figures.
struct Term {
    enum class Kind : std::uint8_t { Text, Symbol, Figure };
    Kind kind;
    std::string_view text;  // Kind::Text: plain UTF-8 without markup, e.g. " = 0.2 + 2.7 ", "²"
    Symbol symbol;          // Kind::Symbol
    float value;            // Kind::Figure: a figure put into the formula, a single as stored
};

// The steps, in chain order; Case is the choice between large and small eccentricity, ZetaSmall
// the small-eccentricity ζ that only DesignCase::Small has.
// clang-format off
enum class StepId : std::uint8_t {
    h0, e0, ea, ei, zeta1, zeta2, eta, e, zeta, Case, ZetaSmall, As
};
// clang-format on

struct ChainStep {
    StepId id;
    Symbol symbol;              // the quantity the step gives
    std::string_view name;      // its name as the sheet shows it, e.g. "截面有效高度"
    std::vector<Term> formula;  // e.g. ζ1 = 0.2 + 2.7 ei/h0 ≤ 1
    std::vector<Term> figures;  // e.g. = 0.2 + 2.7 × <ei> / <h0> > 1，取 1
    float result;               // the value the step gives (for Case: the first ζ)
    std::string_view unit;      // "mm", "mm²" or ""
    // What stands in the symbol's place for a step that shows no quantity there: "判别" for Case,
    // empty for every other step.
    std::string_view label;
};

struct Chain {
    DesignCase designCase;
    std::vector<ChainStep> steps;
};

// The chain of a completed calculation of `record` whose case was `designCase`. Every figure is a
// value of the record or one the formulas give from it (h0/30 before the floor of 20; L/h
// rounded; the first ζ, which the small case replaces in the record); every result is the
// formula's, formed again from the record's values.
Chain chainOf(const ColumnDesign& record, DesignCase designCase);

}  // namespace korvane
