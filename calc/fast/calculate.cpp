// The calculation: a quick run, and a careful run only when the quick one saw a flag.
#include <optional>

#include "calculation.h"
#include "fast/analysis.h"
#include "fast/fp_steps.h"
#include "fast/readings.h"
#include "fast/runs.h"

namespace korvane {
namespace fast {
namespace {

// What a run ends with: the fault that a careful run names, if any, and the case; a quick run names
// none and says instead whether it saw a flag, so that its record is to be thrown away.
struct RunEnd {
    Status fault;
    DesignCase designCase = DesignCase::Large;
    bool flagSeen = false;
};

template <fp::Watch W>
RunEnd run(ColumnDesign& w, const InputTexts& texts) {
    // A quick run reads the flags only at its end: a flag that a careful run drops with the
    // inputs' (an untested input stored as an infinity) costs that rare row the careful run.
    if (auto fault = readInputs<W>(w, texts)) return {fault};
    if (auto fault = analyse<W>(w)) return {fault};

    RunEnd end;
    if (formulas::largeEccentricity(get<W>(w.zeta), get<W>(w.zeta_b))) {
        end.fault = maxpx<W>(w);
        end.designCase = DesignCase::Large;
    } else {
        const Checked checked = minpx<W>(w);
        end.fault = checked.fault;
        end.designCase = checked.designCase;
    }
    if constexpr (W == fp::Watch::AtEnd) {
        fp::settle(w);
        end.flagSeen = fp::raisedFlags() != 0;
    }
    return end;
}

// The careful run, after a quick run that saw a flag: on a copy of the record as it was, which
// replaces the record only when the run completes.
CalcOutcome carefully(ColumnDesign& record, const ColumnDesign& before, const InputTexts& texts) {
    ColumnDesign work = before;
    const RunEnd done = run<fp::Watch::EachStep>(work, texts);
    record = done.fault ? before : work;
    return {done.fault, done.designCase};
}

}  // namespace

QuickOutcome quickRunAlone(ColumnDesign& record, const InputTexts& texts) {
    const fp::SavedFlags callerFlags;
    const RunEnd quick = run<fp::Watch::AtEnd>(record, texts);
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
    const RunEnd quick = run<fp::Watch::AtEnd>(record, texts);
    if (!quick.flagSeen) return {std::nullopt, quick.designCase};
    return carefully(record, before, texts);
}

}  // namespace korvane
