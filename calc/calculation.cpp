#include "calculation.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fp_steps.h"
#include "lenient_number.h"
#include "reinforcement_steps.h"

namespace korvane {

using fp::get;
using fp::put;
using fp::single;

namespace {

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

// How a run gets the value of an input: each text read afresh, or through a memo of those met
// before. Each holds references only and is passed by value, which spares a load through it at
// every reading.
struct PlainReading {
    const InputTexts& texts;
    template <std::size_t I>
    double value() const {
        return readLenient(texts[I]);
    }
};

struct MemoReading {
    const InputTexts& texts;
    InputMemo& memo;
    template <std::size_t I>
    double value() const {
        return memo.read(I, texts[I]);
    }
};

// One input, its rule known at compile time so that the eleven readings are laid out one after
// another with their fields at fixed places, free to overlap.
template <fp::Watch W, std::size_t I, class Reading>
Status readInput(ColumnDesign& w, Reading reading) {
    constexpr InputRule rule = kInputRules[I];
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    const double value = reading.template value<I>();
    put<W>(w.*rule.field, single(value * rule.factor));
    if constexpr (rule.tested) return fp::test<W>(rule.quantity);
    return std::nullopt;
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

// Where a quick run reads its inputs: each just before the first step that needs it. The steps are
// one long chain of dependent divisions, and the processor starts on a step only once it has taken
// in every instruction before it; read first, the eleven texts would hold the whole chain back.
// The order of the reads does not matter to a quick run, which tests the flags only at its end. A
// careful run has read them all already, in box order, with a test after each, and reads nothing
// here.
template <fp::Watch W, class Reading>
struct LateReads {
    ColumnDesign& w;
    Reading reading;

    template <std::size_t... I>
    void read() const {
        if constexpr (W == fp::Watch::AtEnd) (readInput<W, I>(w, reading), ...);
    }
};

template <fp::Watch W, class Reading>
Status analyse(ColumnDesign& w, const LateReads<W, Reading>& late) {
    late.template read<4, 7, 1, 0>();  // h, a_s, M, N
    fp::Step<W> x = get<W>(w.h) - get<W>(w.a_s);
    if (auto fault = fp::test<W>(Quantity::h0)) return fault;
    put<W>(w.h0, single(x));

    put<W>(w.e0, single(get<W>(w.M) / get<W>(w.N)));
    if (auto fault = fp::test<W>(Quantity::e0)) return fault;

    // Additional eccentricity: h0/30 when that exceeds 20 mm, else 20 mm.
    x = get<W>(w.h0) / 30.0;
    if (auto fault = fp::test<W>(Quantity::ea)) return fault;
    const float q = single(x);
    if constexpr (W == fp::Watch::AtEnd) {
        put<W>(w.ea, fp::atLeast(q, 20.0f));
    } else if (q > 20.0f) {
        put<W>(w.ea, q);
        if (auto fault = fp::test<W>(Quantity::ea)) return fault;
    } else {
        put<W>(w.ea, 20.0f);
    }

    x = get<W>(w.e0) + get<W>(w.ea);
    if (auto fault = fp::test<W>(Quantity::ei)) return fault;
    put<W>(w.ei, single(x));

    // Curvature factor: t = (ei·2.7)/h0 + 0.2, capped at 1; the cap is tested on the double.
    x = get<W>(w.ei) * 2.7 / get<W>(w.h0) + 0.2;
    if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;
    if constexpr (W == fp::Watch::AtEnd) {
        // Rounding 1 gives 1, so the cap may come before the rounding.
        put<W>(w.zeta1, single(fp::atMost(x, 1.0)));
    } else if (x > 1.0) {
        put<W>(w.zeta1, 1.0f);
    } else {
        put<W>(w.zeta1, single(x));
        if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;
    }

    // Slenderness factor, from the rounded quotient r = single(L/h).
    late.template read<2>();  // L
    x = get<W>(w.L) / get<W>(w.h);
    if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;
    if (single(x) < 15.0f) {
        put<W>(w.zeta2, 1.0f);
    } else {
        put<W>(w.zeta2, single(1.15 - get<W>(w.L) * 0.01 / get<W>(w.h)));
        if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;
    }

    // Magnification factor: the same rounded quotient chooses the branch, while the formula uses
    // L/h at full precision.
    x = get<W>(w.L) / get<W>(w.h);
    if (auto fault = fp::test<W>(Quantity::eta)) return fault;
    const double p = x;
    if (single(p) < 8.0f) {
        put<W>(w.eta, 1.0f);
    } else {
        put<W>(w.eta, single(1.0 + p * p * get<W>(w.zeta1) * get<W>(w.zeta2) * get<W>(w.h0) /
                                       (get<W>(w.ei) * 1400.0)));
        if (auto fault = fp::test<W>(Quantity::eta)) return fault;
    }

    put<W>(w.e, single(get<W>(w.ei) * get<W>(w.eta) + get<W>(w.h) / 2.0 - get<W>(w.a_s)));
    if (auto fault = fp::test<W>(Quantity::e)) return fault;

    late.template read<3, 5, 10>();  // b, fc, zeta_b
    put<W>(w.zeta, single(get<W>(w.N) / (get<W>(w.b) * get<W>(w.fc) * get<W>(w.h0))));
    if (auto fault = fp::test<W>(Quantity::zeta)) return fault;
    return std::nullopt;
}

struct Completed {
    Status fault;
    DesignCase designCase;
    bool flagSeen = false;  // a quick run saw a flag and settled nothing
};

template <fp::Watch W>
KORVANE_STEP Completed smallCaseCheck(ColumnDesign& w) {
    const steps::Checked checked = steps::minpx<W>(w);
    return {checked.fault, checked.designCase};
}

template <fp::Watch W, class Reading>
Completed run(ColumnDesign& w, Reading reading) {
    if constexpr (W == fp::Watch::EachStep)
        if (auto fault = readInputs<W>(w, reading)) return {fault, {}};
    // A quick run reads the flags only at its end: a flag that a careful run drops with the
    // inputs' (an untested input stored as an infinity) costs that rare row the careful run.
    const LateReads<W, Reading> late{w, reading};
    if (auto fault = analyse<W>(w, late)) return {fault, {}};
    late.template read<6, 8, 9>();  // fy, eps_u, Es
    if constexpr (W == fp::Watch::AtEnd) echoInputs(w, std::make_index_sequence<kInputCount>{});

    // The quotient is formed again for the choice of case; rounded, it is the ζ just stored.
    const fp::Step<W> quotient = get<W>(w.N) / (get<W>(w.b) * get<W>(w.fc) * get<W>(w.h0));
    if (auto fault = fp::test<W>(Quantity::zeta)) return {fault, {}};
    // Each branch builds its whole result, so no part of it is ever left unset.
    Completed done = single(quotient) < get<W>(w.zeta_b)
                         ? Completed{steps::maxpx<W>(w), DesignCase::Large}
                         : smallCaseCheck<W>(w);
    if constexpr (W == fp::Watch::AtEnd) {
        fp::settle(w);
        done.flagSeen = fp::raisedFlags() != 0;
    }
    return done;
}

template <class Reading>
CalcOutcome calculateWith(ColumnDesign& record, Reading reading) {
    const fp::SavedFlags callerFlags;  // also clears the flags for the quick run
    // The quick run works on the record itself: a completed calculation copies nothing back, and
    // only the rare careful run needs the record as it was.
    const ColumnDesign before = record;
    Completed done = run<fp::Watch::AtEnd>(record, reading);
    if (!done.flagSeen) return {done.fault, done.designCase};
    ColumnDesign work = before;
    done = run<fp::Watch::EachStep>(work, reading);
    record = done.fault ? before : work;
    return {done.fault, done.designCase};
}

// The `size` (at most eight) bytes at p as the low bytes of a word, the first lowest, zeros after.
std::uint64_t shortTextChars(const char* p, std::size_t size) {
    if (size == 0) return 0;
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    // An unaligned load that stays within one 4 KiB page cannot fault, whatever lies after the
    // text, and the bytes after it are masked off. It is an instruction of its own: as a C++
    // access it would read past the object, which the language leaves undefined.
    if ((reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 8) {
        std::uint64_t word;
        // The operand names all eight bytes, so that every store to the text is done before the
        // load; seeing a shorter object there, the compiler would warn of the reading past it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
        asm("movq %1, %0" : "=r"(word) : "m"(*reinterpret_cast<const char(*)[8]>(p)));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        return word & (~std::uint64_t{0} >> (64 - 8 * size));
    }
#endif
    std::uint64_t word = 0;
    std::memcpy(&word, p, size);
    return word;
}

}  // namespace

// Inline in each reading, so that the steps around it keep their values in registers.
[[gnu::always_inline]] inline double InputMemo::read(std::size_t i, std::string_view text) {
    if (text.size() > 8) return readLenient(text);
    const std::uint64_t chars = shortTextChars(text.data(), text.size());
    // The top bits of a multiplicative hash, which every byte of the text reaches.
    Entry& kept = m_entries[i][(chars * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (chars == kept.chars && text.size() == kept.size) return kept.value;
    const double value = readLenient(text);
    if (std::isfinite(value)) kept = {chars, value, static_cast<std::uint8_t>(text.size())};
    return value;
}

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts) {
    return calculateWith(record, PlainReading{texts});
}

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts, InputMemo& memo) {
    return calculateWith(record, MemoReading{texts, memo});
}

}  // namespace korvane
