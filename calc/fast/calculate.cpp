// The calculation: a quick run, and a careful run only when the quick one saw a flag.
#include <cmath>
#include <cstdint>
#include <utility>

#include "calculation.h"
#include "fast/analysis.h"
#include "fast/fp_steps.h"
#include "fast/readings.h"
#include "fast/runs.h"
#include "fast/short_text.h"

namespace korvane {
namespace fast {
namespace {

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
KORVANE_STEP RunResult<W> run(ColumnDesign& w, Reading reading,
                              const typename Reading::Early& early) {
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
        fault = maxpx<W>(w);
        designCase = DesignCase::Large;
    } else {
        const Checked checked = minpx<W>(w);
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

QuickOutcome quickRunAlone(ColumnDesign& record, const InputTexts& texts) {
    const PlainReading reading{texts};
    const PlainReading::Early early = reading.early();
    const fp::SavedFlags callerFlags;
    const QuickRun quick = run<fp::Watch::AtEnd>(record, reading, early);
    return {quick.designCase, quick.flagSeen};
}

CalcOutcome carefulRunAlone(ColumnDesign& record, const InputTexts& texts) {
    const fp::SavedFlags callerFlags;
    return carefully(record, ColumnDesign(record), PlainReading{texts});
}

}  // namespace fast

// Inline in each reading, so that the steps around it keep their values in registers.
[[gnu::always_inline]] inline double InputMemo::read(std::size_t i, std::string_view text) {
    if (text.size() - 1 >= 8) return lenient::readNotShort(text);
    const std::uint64_t word = fast::shortTextWord(text.data(), text.size());
    // The top bits of a multiplicative hash, which every byte of the text reaches.
    Entry& kept = m_entries[i][(word * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)];
    if (word == kept.word && text.size() == kept.size) return kept.value;
    const double value = fast::valueOf(fast::shortDigits(word), text);
    if (std::isfinite(value)) kept = {word, value, static_cast<std::uint8_t>(text.size())};
    return value;
}

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts) {
    return fast::calculateWith(record, fast::PlainReading{texts});
}

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts, InputMemo& memo) {
    return fast::calculateWith(record, fast::MemoReading{texts, memo});
}

}  // namespace korvane
