// How a run takes its inputs: each text read and converted by its rule into its field, with the
// careful run's flag test after each tested input, or, in a quick run, where it holds the chain of
// steps back least.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "calculation.h"
#include "column_design.h"
#include "fast/fp_steps.h"
#include "fast/short_text.h"
#include "fault.h"
#include "formulas.h"

namespace korvane::fast {

using fp::put;

// How one input text becomes a field: its factor to working units (formulas::workingValue), and the
// quantity whose flag test follows the store, for the inputs that have one.
struct InputRule {
    Field field;
    double factor;
    bool tested;
    Quantity quantity;
};

constexpr std::array<InputRule, kInputCount> kInputRules = [] {
    std::array<InputRule, kInputCount> rules{};
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const std::optional<Quantity> quantity = quantityOf(kInputs[i].field);
        rules[i] = {kInputs[i].field, kInputs[i].factor, quantity.has_value(),
                    quantity.value_or(Quantity{})};
    }
    return rules;
}();

// One input, its rule known at compile time so that the eleven readings are laid out one after
// another with their fields at fixed places, free to overlap.
template <fp::Watch W, std::size_t I>
void storeInput(ColumnDesign& w, const InputTexts& texts) {
    constexpr InputRule rule = kInputRules[I];
    put<W>(w.*rule.field, formulas::workingValue(readLenientInline(texts[I]), rule.factor));
}

template <fp::Watch W, std::size_t I>
Status readInput(ColumnDesign& w, const InputTexts& texts) {
    constexpr InputRule rule = kInputRules[I];
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    storeInput<W, I>(w, texts);
    if constexpr (rule.tested) return fp::test<W>(rule.quantity);
    return std::nullopt;
}

// The echo holds the inputs in reading order, which is also the report's order.
template <std::size_t... I>
void echoInputs(ColumnDesign& w, std::index_sequence<I...>) {
    ((w.inputEcho[static_cast<int>(I) + 1] = w.*kInputRules[I].field), ...);
}

inline void echoInputs(ColumnDesign& w) {
    echoInputs(w, std::make_index_sequence<kInputCount>{});
}

// A careful run's inputs, in box order, each tested input tested as it is stored.
template <fp::Watch W, std::size_t... I>
Status readInputs(ColumnDesign& w, const InputTexts& texts, std::index_sequence<I...>) {
    Status fault;
    if ((... || (fault = readInput<W, I>(w, texts)).has_value())) return fault;
    // The untested inputs never fault: one beyond the single range is stored as an infinity, and
    // its overflow flag is dropped here for the last box just as the next read drops it for the
    // others.
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    echoInputs(w);
    return std::nullopt;
}

template <fp::Watch W>
Status readInputs(ColumnDesign& w, const InputTexts& texts) {
    return readInputs<W>(w, texts, std::make_index_sequence<kInputCount>{});
}

// Where a quick run reads its inputs. The steps are one long chain of dependent divisions, and the
// processor starts on a step only once it has taken in every instruction before it, so each text is
// read where it holds the chain back least: h, a_s, M and N first, as the chain starts from them;
// b, fc and ζb next, because when they came later the instructions of the waiting steps filled the
// processor's window and held up their reading, which ζ and the small-eccentricity case then
// waited for; L, fy, and at the end εu and Es, which no step uses. The order of the reads does not
// matter to a quick run, which tests the flags only at its end. A careful run has read them all
// already, in box order, with a test after each, and reads nothing here.
template <fp::Watch W>
struct LateReads {
    ColumnDesign& w;
    const InputTexts& texts;

    template <Input... I>
    void read() const {
        if constexpr (W == fp::Watch::AtEnd) (storeInput<W, indexOf(I)>(w, texts), ...);
    }
};

}  // namespace korvane::fast
