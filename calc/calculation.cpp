#include "calculation.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "formulas.h"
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
    const lenient::ShortDigits digits = lenient::shortDigits(text);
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
        return readLenient(texts[I]);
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

template <fp::Watch W, class Reading>
Status analyse(ColumnDesign& w, const LateReads<W, Reading>& late) {
    namespace f = formulas;
    late.template read<Input::h, Input::a_s, Input::M, Input::N, Input::b, Input::fc,
                       Input::zeta_b>();
    fp::Step<W> x = f::h0(get<W>(w.h), get<W>(w.a_s));
    if (auto fault = fp::test<W>(Quantity::h0)) return fault;
    put<W>(w.h0, single(x));

    put<W>(w.e0, single(f::e0(get<W>(w.M), get<W>(w.N))));
    if (auto fault = fp::test<W>(Quantity::e0)) return fault;

    x = f::eaShare(get<W>(w.h0));
    if (auto fault = fp::test<W>(Quantity::ea)) return fault;
    put<W>(w.ea, f::ea(single(x)));
    if (auto fault = fp::test<W>(Quantity::ea)) return fault;

    x = f::ei(get<W>(w.e0), get<W>(w.ea));
    if (auto fault = fp::test<W>(Quantity::ei)) return fault;
    put<W>(w.ei, single(x));

    x = f::zeta1Uncapped(get<W>(w.ei), get<W>(w.h0));
    if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;
    put<W>(w.zeta1, f::zeta1(x));
    if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;

    late.template read<Input::L>();
    x = f::slenderness(get<W>(w.L), get<W>(w.h));
    if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;
    const double slenderness = x;
    put<W>(w.zeta2, f::zeta2(slenderness, get<W>(w.L), get<W>(w.h)));
    if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;

    put<W>(w.eta,
           f::eta(slenderness, get<W>(w.zeta1), get<W>(w.zeta2), get<W>(w.h0), get<W>(w.ei)));
    if (auto fault = fp::test<W>(Quantity::eta)) return fault;

    put<W>(w.e, single(f::e(get<W>(w.ei), get<W>(w.eta), get<W>(w.h), get<W>(w.a_s))));
    if (auto fault = fp::test<W>(Quantity::e)) return fault;

    late.template read<Input::fy>();
    put<W>(w.zeta, single(f::zeta(get<W>(w.N), get<W>(w.b), get<W>(w.fc), get<W>(w.h0))));
    if (auto fault = fp::test<W>(Quantity::zeta)) return fault;
    return std::nullopt;
}

// What a run ends with. A careful run names the fault it met, if any. A quick run names none and
// says instead whether it saw a flag; its result holds no Status, because the compiler keeps a
// result with one in memory, written a part at a time and then read as a whole, which must wait
// until the parts have reached the cache.
struct Completed {
    Status fault;
    DesignCase designCase;
};

struct QuickRun {
    DesignCase designCase;
    bool flagSeen;  // so the quick run settled nothing
};

template <fp::Watch W>
using RunResult = std::conditional_t<W == fp::Watch::AtEnd, QuickRun, Completed>;

template <fp::Watch W, class Reading>
RunResult<W> run(ColumnDesign& w, Reading reading, const typename Reading::Early& early) {
    constexpr bool careful = W == fp::Watch::EachStep;
    if constexpr (careful)
        if (auto fault = readInputs<W>(w, reading)) return {fault, {}};
    // A quick run reads the flags only at its end: a flag that a careful run drops with the
    // inputs' (an untested input stored as an infinity) costs that rare row the careful run.
    const LateReads<W, Reading> late{w, reading, early};
    const Status analysed = analyse<W>(w, late);
    if constexpr (careful)
        if (analysed) return {analysed, {}};

    Status fault;
    DesignCase designCase;
    if (formulas::largeEccentricity(get<W>(w.zeta), get<W>(w.zeta_b))) {
        fault = steps::maxpx<W>(w);
        designCase = DesignCase::Large;
    } else {
        const steps::Checked checked = steps::minpx<W>(w);
        fault = checked.fault;
        designCase = checked.designCase;
    }
    if constexpr (careful) {
        return {fault, designCase};
    } else {
        // εu and Es enter no step: read last, they hold none back.
        late.template read<Input::eps_u, Input::Es>();
        echoInputs(w, std::make_index_sequence<kInputCount>{});
        fp::settle(w);
        return {designCase, fp::raisedFlags() != 0};
    }
}

// The careful run, after a quick run that saw a flag: on a copy of the record as it was, which
// replaces the record only when the run completes. Out of line, so that the quick run's outcome
// need not be kept in memory for it.
template <class Reading>
[[gnu::noinline]] CalcOutcome carefully(ColumnDesign& record, const ColumnDesign& before,
                                        Reading reading) {
    ColumnDesign work = before;
    const Completed done = run<fp::Watch::EachStep>(work, reading, {});
    record = done.fault ? before : work;
    return {done.fault, done.designCase};
}

// The outcome of a completed calculation of each case, by the case's value. Copied whole from here,
// it is one load: built from its parts, the compiler writes them to memory one by one and reads
// them back as one word, which must wait until the parts have gone to the cache.
constexpr auto kCompleted = [] {
    std::array<CalcOutcome, 3> outcomes{};
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        outcomes[i] = {std::nullopt, static_cast<DesignCase>(i)};
    return outcomes;
}();
static_assert(kCompleted.back().designCase == DesignCase::Small);

template <class Reading>
CalcOutcome calculateWith(ColumnDesign& record, Reading reading) {
    // The quick run works on the record itself: a completed calculation copies nothing back, and
    // only the rare careful run needs the record as it was.
    const ColumnDesign before = record;
    // Reading the floating-point state holds up every instruction after it for a while, and the
    // whole calculation waits for the first inputs: as much of them as does not depend on that
    // state comes first.
    const typename Reading::Early early = reading.early();
    const fp::SavedFlags callerFlags;  // also clears the flags for the quick run
    const QuickRun quick = run<fp::Watch::AtEnd>(record, reading, early);
    if (!quick.flagSeen) return kCompleted[static_cast<std::size_t>(quick.designCase)];
    return carefully(record, before, reading);
}

}  // namespace

// Inline in each reading, so that the steps around it keep their values in registers.
[[gnu::always_inline]] inline double InputMemo::read(std::size_t i, std::string_view text) {
    if (text.size() - 1 >= 8) return lenient::readNotShort(text);
    const std::uint64_t word = lenient::shortTextWord(text.data(), text.size());
    // The top bits of a multiplicative hash, which every byte of the text reaches.
    Entry& kept = m_entries[i][(word * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (word == kept.word && text.size() == kept.size) return kept.value;
    const double value = lenient::valueOf(lenient::shortDigits(word), text);
    if (std::isfinite(value)) kept = {word, value, static_cast<std::uint8_t>(text.size())};
    return value;
}

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts) {
    return calculateWith(record, PlainReading{texts});
}

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts, InputMemo& memo) {
    return calculateWith(record, MemoReading{texts, memo});
}

}  // namespace korvane
