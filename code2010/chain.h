// The chain of a design's steps as data, for a calculation sheet to set without computing
// anything: for each step its clause, what it finds, the formula in symbols, the figures put into
// it, the formula with their values, the result and the remark on the branch taken or the bound
// applied. Formulas and remarks are sequences of tokens: text (UTF-8, the sheet's Chinese), a
// figure, which the output sets as its symbol (figures.h), and a number, which the output formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design.h"
#include "figures.h"

namespace korvane::code2010 {

using Token = std::variant<std::string_view, Figure, double>;
using Tokens = std::vector<Token>;

// The steps by name, in the order they can appear.
enum class StepId : std::uint8_t {
    GammaRE,      // seismic combination only
    DesignLoads,  // the loads taken, when γRE applies or the moments are turned
    EpsCu,
    Alpha1,
    Beta1,
    XiB,
    H0,
    A,
    Ea,
    I,
    SecondOrderTest,  // a condition: no figure, no result
    Cm,               // second order only, as the next two
    ZetaC,
    EtaNs,
    M,
    E0,
    Ei,
    E,
    XLarge,   // x = N/(α1·fc·b), whatever the case
    XiLarge,  // ξ = x/h0 and the case it decides
    EsPrime,  // large-2as only
    XiSmall,  // small only, as the next one
    XSmall,
    As,
};

struct Entry {
    Figure figure;
    double value;
};

struct Step {
    StepId id;
    std::string_view clause;       // "6.2.4"; empty for a definition (h0 = h − as, A = b·h)
    std::string_view title;        // what the step finds, in Chinese: "弯矩增大系数"
    std::optional<Figure> figure;  // the figure it finds; none for a test or a statement
    Tokens left;                   // the left-hand side: "{As} = {As_prime}"; empty when none
    Tokens formula;                // the right-hand side in figures and text
    std::vector<Entry> inputs;     // each figure of the formula once, in order, with its value
    Tokens working;                // the formula with each figure's value; empty when it has none
    std::optional<double> result;  // the figure's value, after any bound of the clause
    std::string_view unit;         // the figure's unit: "mm", "N·mm", "" for a ratio or no figure
    Tokens remark;                 // the branch taken or the bound applied; empty when none
};

// The steps of a completed design in order; which ones appear depends on its case and branches.
std::vector<Step> steps(const Design& design);

// A figure's symbol as plain UTF-8: the letter, the prime, then the subscript ("f′y", "ηns").
std::string plainSymbol(Figure figure);

// Tokens as plain UTF-8, numbers with six significant digits at most: "ηns = 1.10151".
std::string plainText(const Tokens& tokens);

}  // namespace korvane::code2010
