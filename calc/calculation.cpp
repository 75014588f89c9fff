#include "calculation.h"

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

template <fp::Watch W>
Status readInputs(ColumnDesign& w, const InputTexts& texts) {
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const InputRule& rule = kInputRules[i];
        if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
        const double value = readLenient(texts[i]);
        put(w.*rule.field, single(value * rule.factor));
        if (rule.tested) {
            if (auto fault = fp::test<W>(rule.quantity)) return fault;
        }
    }
    // The untested inputs never fault: one beyond the single range is stored as an infinity, and
    // its overflow flag is dropped here for the last box just as the next read drops it for the
    // others.
    if constexpr (W == fp::Watch::EachStep) fp::clearFlags();
    // The echo holds the inputs in reading order, which is also the report's order.
    for (std::size_t i = 0; i < kInputCount; ++i)
        w.inputEcho[static_cast<int>(i) + 1] = w.*kInputRules[i].field;
    return std::nullopt;
}

template <fp::Watch W>
Status analyse(ColumnDesign& w) {
    volatile double x = get(w.h) - get(w.a_s);
    if (auto fault = fp::test<W>(Quantity::h0)) return fault;
    put(w.h0, single(x));

    put(w.e0, single(get(w.M) / get(w.N)));
    if (auto fault = fp::test<W>(Quantity::e0)) return fault;

    // Additional eccentricity: h0/30 when that exceeds 20 mm, else 20 mm.
    x = get(w.h0) / 30.0;
    if (auto fault = fp::test<W>(Quantity::ea)) return fault;
    const float q = single(x);
    if (q > 20.0f) {
        put(w.ea, q);
        if (auto fault = fp::test<W>(Quantity::ea)) return fault;
    } else {
        put(w.ea, 20.0f);
    }

    x = get(w.e0) + get(w.ea);
    if (auto fault = fp::test<W>(Quantity::ei)) return fault;
    put(w.ei, single(x));

    // Curvature factor: t = (ei·2.7)/h0 + 0.2, capped at 1; the cap is tested on the double.
    x = get(w.ei) * 2.7 / get(w.h0) + 0.2;
    if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;
    if (x > 1.0) {
        put(w.zeta1, 1.0f);
    } else {
        put(w.zeta1, single(x));
        if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;
    }

    // Slenderness factor, from the rounded quotient r = single(L/h).
    x = get(w.L) / get(w.h);
    if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;
    if (single(x) < 15.0f) {
        put(w.zeta2, 1.0f);
    } else {
        put(w.zeta2, single(1.15 - get(w.L) * 0.01 / get(w.h)));
        if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;
    }

    // Magnification factor: the same rounded quotient chooses the branch, while the formula uses
    // L/h at full precision.
    x = get(w.L) / get(w.h);
    if (auto fault = fp::test<W>(Quantity::eta)) return fault;
    const double p = x;
    if (single(p) < 8.0f) {
        put(w.eta, 1.0f);
    } else {
        put(w.eta,
            single(1.0 + p * p * get(w.zeta1) * get(w.zeta2) * get(w.h0) / (get(w.ei) * 1400.0)));
        if (auto fault = fp::test<W>(Quantity::eta)) return fault;
    }

    put(w.e, single(get(w.ei) * get(w.eta) + get(w.h) / 2.0 - get(w.a_s)));
    if (auto fault = fp::test<W>(Quantity::e)) return fault;

    put(w.zeta, single(get(w.N) / (get(w.b) * get(w.fc) * get(w.h0))));
    if (auto fault = fp::test<W>(Quantity::zeta)) return fault;
    return std::nullopt;
}

struct Completed {
    Status fault;
    DesignCase designCase;
    bool flagSeen = false;  // a quick run saw a flag and settled nothing
};

template <fp::Watch W>
Completed smallCaseCheck(ColumnDesign& w) {
    const steps::Checked checked = steps::minpx<W>(w);
    return {checked.fault, checked.designCase};
}

template <fp::Watch W>
Completed run(ColumnDesign& w, const InputTexts& texts) {
    if (auto fault = readInputs<W>(w, texts)) return {fault, {}};
    // A quick run stops where a careful one would clear the flags, if any is up.
    if constexpr (W == fp::Watch::AtEnd)
        if (fp::raisedFlags()) return {std::nullopt, {}, true};
    if (auto fault = analyse<W>(w)) return {fault, {}};

    // The quotient is formed again for the choice of case; rounded, it is the ζ just stored.
    volatile double quotient = get(w.N) / (get(w.b) * get(w.fc) * get(w.h0));
    if (auto fault = fp::test<W>(Quantity::zeta)) return {fault, {}};
    // Each branch builds its whole result, so no part of it is ever left unset.
    Completed done = single(quotient) < get(w.zeta_b)
                         ? Completed{steps::maxpx<W>(w), DesignCase::Large}
                         : smallCaseCheck<W>(w);
    if constexpr (W == fp::Watch::AtEnd) done.flagSeen = fp::raisedFlags() != 0;
    return done;
}

}  // namespace

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts) {
    const fp::SavedFlags callerFlags;  // also clears the flags for the quick run
    ColumnDesign work = record;
    Completed done = run<fp::Watch::AtEnd>(work, texts);
    if (done.flagSeen) {
        work = record;
        done = run<fp::Watch::EachStep>(work, texts);
    }
    if (!done.fault) record = work;
    return {done.fault, done.designCase};
}

}  // namespace korvane
