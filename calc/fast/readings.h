// How a run takes its inputs: each text read afresh or through a memo, converted by its rule into
// its field, with the careful run's flag test after each tested input; and, for a quick run, the
// early inputs taken before the floating-point state is set up and the rest read where they hold
// the chain of steps back least.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "calculation.h"
#include "column_design.h"
#include "fast/fp_steps.h"
#include "fast/short_text.h"
#include "fault.h"
#include "lenient_number.h"

namespace korvane::fast {

using fp::put;
using fp::single;

// How one input text becomes a field: the factor to working units, applied to the double that was
// read so that only the product is rounded (4.2 m gives exactly 4200 mm), and the quantity whose
// flag test follows the store, for the inputs that have one.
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

// The inputs that the first steps of a quick run wait for: h, a_s, M and N. They are taken before
// the calculation sets up its floating-point state (see calculateWith).
inline constexpr std::array<std::size_t, 4> kEarlyInputs{indexOf(Input::h), indexOf(Input::a_s),
                                                         indexOf(Input::M), indexOf(Input::N)};

constexpr std::size_t earlySlot(std::size_t input) {
    for (std::size_t slot = 0; slot < kEarlyInputs.size(); ++slot)
        if (kEarlyInputs[slot] == input) return slot;
    return kEarlyInputs.size();
}

// What a quick run takes of an early input before it sets up the floating-point state: the digits
// of its text and, with them, only operations that are exact whatever that state is, and so raise
// nothing. For a whole number that is its value times the factor, a whole number below
// 10^8 · 10^6 < 2^53 as the factors of the early inputs are whole numbers; for a decimal, its
// digits as a double, to be divided when the input is stored.
struct EarlyInput {
    double exact;
    unsigned fractionDigits;
    bool plain;  // false for a text that is not a short plain decimal, read when stored
};

template <std::size_t I>
EarlyInput takeEarly(std::string_view text) {
    constexpr double factor = kInputRules[I].factor;
    constexpr auto wholeFactor = static_cast<std::uint64_t>(factor);
    static_assert(static_cast<double>(wholeFactor) == factor);
    const ShortDigits digits = shortDigits(text);
    const std::uint64_t exact =
        digits.fractionDigits == 0 ? digits.mantissa * wholeFactor : digits.mantissa;
    return {static_cast<double>(static_cast<std::int64_t>(exact)), digits.fractionDigits,
            digits.plain};
}

// How a run gets the value of an input: each text read afresh, or through a memo of those met
// before. Each holds references only and is passed by value, which spares a load through it at
// every reading. `early()` is what a quick run takes of the early inputs first, and
// store<I>(w, early) stores input I, from that when it is an early one.
struct PlainReading {
    const InputTexts& texts;
    using Early = std::array<EarlyInput, kEarlyInputs.size()>;

    Early early() const {
        return [&]<std::size_t... S>(std::index_sequence<S...>) {
            return Early{takeEarly<kEarlyInputs[S]>(texts[kEarlyInputs[S]])...};
        }
        (std::make_index_sequence<kEarlyInputs.size()>{});
    }
    template <std::size_t I>
    double value() const {
        return readLenientInline(texts[I]);
    }
    template <fp::Watch W, std::size_t I>
    void store(ColumnDesign& w, const Early& early) const;
};

// A memo lookup is cheap enough not to be split.
struct MemoReading {
    const InputTexts& texts;
    InputMemo& memo;
    struct Early {};

    Early early() const { return {}; }
    template <std::size_t I>
    double value() const {
        return memo.read(I, texts[I]);
    }
    template <fp::Watch W, std::size_t I>
    void store(ColumnDesign& w, const Early& early) const;
};

// One input, its rule known at compile time so that the eleven readings are laid out one after
// another with their fields at fixed places, free to overlap. `value` is the text read.
template <fp::Watch W, std::size_t I>
void storeInput(ColumnDesign& w, double value) {
    constexpr InputRule rule = kInputRules[I];
    put<W>(w.*rule.field, single(value * rule.factor));
}

template <fp::Watch W, std::size_t I, class Reading>
Status readInput(ColumnDesign& w, Reading reading) {
    constexpr InputRule rule = kInputRules[I];
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    storeInput<W, I>(w, reading.template value<I>());
    if constexpr (rule.tested) return fp::test<W>(rule.quantity);
    return std::nullopt;
}

template <fp::Watch W, std::size_t I>
void PlainReading::store(ColumnDesign& w, const Early& early) const {
    if constexpr (constexpr std::size_t slot = earlySlot(I); slot < kEarlyInputs.size()) {
        const EarlyInput& input = early[slot];
        if (!input.plain)
            storeInput<W, I>(w, lenient::readNotShort(texts[I]));
        else if (input.fractionDigits == 0)
            put<W>(w.*kInputRules[I].field, single(input.exact));
        else
            storeInput<W, I>(w, input.exact / lenient::kPowersOfTen[input.fractionDigits]);
    } else {
        storeInput<W, I>(w, value<I>());
    }
}

template <fp::Watch W, std::size_t I>
void MemoReading::store(ColumnDesign& w, const Early&) const {
    storeInput<W, I>(w, value<I>());
}

// The echo holds the inputs in reading order, which is also the report's order.
template <std::size_t... I>
void echoInputs(ColumnDesign& w, std::index_sequence<I...>) {
    ((w.inputEcho[static_cast<int>(I) + 1] = w.*kInputRules[I].field), ...);
}

template <fp::Watch W, class Reading, std::size_t... I>
Status readInputs(ColumnDesign& w, Reading reading, std::index_sequence<I...>) {
    Status fault;
    if ((... || (fault = readInput<W, I>(w, reading)).has_value())) return fault;
    // The untested inputs never fault: one beyond the single range is stored as an infinity, and
    // its overflow flag is dropped here for the last box just as the next read drops it for the
    // others.
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    echoInputs(w, std::index_sequence<I...>{});
    return std::nullopt;
}

template <fp::Watch W, class Reading>
Status readInputs(ColumnDesign& w, Reading reading) {
    return readInputs<W>(w, reading, std::make_index_sequence<kInputCount>{});
}

// Where a quick run reads its inputs. The steps are one long chain of dependent divisions, and the
// processor starts on a step only once it has taken in every instruction before it, so each text is
// read where it holds the chain back least: h, a_s, M and N first, as the chain starts from them;
// b, fc and ζb next, because when they came later the instructions of the waiting steps filled the
// processor's window and held up their reading, which ζ and the small-eccentricity case then
// waited for; L, fy, and at the end εu and Es, which no step uses. The order of the reads does not
// matter to a quick run, which tests the flags only at its end. A careful run has read them all
// already, in box order, with a test after each, and reads nothing here.
template <fp::Watch W, class Reading>
struct LateReads {
    ColumnDesign& w;
    Reading reading;
    const typename Reading::Early& early;

    template <Input... I>
    void read() const {
        if constexpr (W == fp::Watch::AtEnd) (reading.template store<W, indexOf(I)>(w, early), ...);
    }
};

}  // namespace korvane::fast
