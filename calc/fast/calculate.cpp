// The calculation: a quick run, and a careful run only when the quick one saw a flag.
#include <array>
#include <cstddef>
#include <optional>
#include <type_traits>

#include "calculation.h"
#include "fast/analysis.h"
#include "fast/fp_steps.h"
#include "fast/readings.h"
#include "fast/runs.h"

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

template <fp::Watch W>
KORVANE_STEP RunResult<W> run(ColumnDesign& w, const InputTexts& texts) {
    constexpr bool careful = W == fp::Watch::EachStep;
    if constexpr (careful)
        if (auto fault = readInputs<W>(w, texts)) return {fault, {}};
    // A quick run reads the flags only at its end: a flag that a careful run drops with the
    // inputs' (an untested input stored as an infinity) costs that rare row the careful run.
    const LateReads<W> late{w, texts};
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
        echoInputs(w);
        fp::settle(w);
        return {designCase, fp::raisedFlags() != 0};
    }
}

// The careful run, after a quick run that saw a flag: on a copy of the record as it was, which
// replaces the record only when the run completes. Out of line, so that the quick run's outcome
// need not be kept in memory for it.
[[gnu::noinline]] CalcOutcome carefully(ColumnDesign& record, const ColumnDesign& before,
                                        const InputTexts& texts) {
    ColumnDesign work = before;
    const Completed done = run<fp::Watch::EachStep>(work, texts);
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

}  // namespace

QuickOutcome quickRunAlone(ColumnDesign& record, const InputTexts& texts) {
    const fp::SavedFlags callerFlags;
    const QuickRun quick = run<fp::Watch::AtEnd>(record, texts);
    return {quick.designCase, quick.flagSeen};
}

CalcOutcome carefulRunAlone(ColumnDesign& record, const InputTexts& texts) {
    const fp::SavedFlags callerFlags;
    return carefully(record, ColumnDesign(record), texts);
}

}  // namespace fast

CalcOutcome calculate(ColumnDesign& record, const InputTexts& texts) {
    using namespace fast;
    // The quick run works on the record itself: a completed calculation copies nothing back, and
    // only the rare careful run needs the record as it was.
    const ColumnDesign before = record;
    const fp::SavedFlags callerFlags;  // also clears the flags for the quick run
    const QuickRun quick = run<fp::Watch::AtEnd>(record, texts);
    if (!quick.flagSeen) return kCompleted[static_cast<std::size_t>(quick.designCase)];
    return carefully(record, before, texts);
}

}  // namespace korvane
