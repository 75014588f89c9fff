// How a run takes its inputs: each text read and converted by its rule into its field, in reading
// order, with the careful run's flag test after each tested input.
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
// another with their fields at fixed places, free to overlap in a quick run.
template <fp::Watch W, std::size_t I>
Status readInput(ColumnDesign& w, const InputTexts& texts) {
    constexpr InputRule rule = kInputRules[I];
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    put<W>(w.*rule.field, formulas::workingValue(readLenientInline(texts[I]), rule.factor));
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

// The inputs in reading order; a careful run tests each tested input as it is stored.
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

}  // namespace korvane::fast
