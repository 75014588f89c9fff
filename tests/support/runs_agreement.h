// Whether the calculation's two runs agree on a set of texts, for the tests and the fuzz target.
#pragma once

#include <cmath>
#include <cstring>
#include <string_view>

#include "calculation.h"
#include "column_design.h"
#include "fast/runs.h"

namespace korvane::testing {

// What went wrong between the quick run and the careful run, each alone, on `texts` from a record
// that starts as `start`; empty when they agree. They agree when the careful run is the whole
// calculation (its outcome and every byte of its record), when a quick run that saw no flag gave
// the careful run's case and record bit for bit, when every fault was a flag to the quick run, and
// when a flag the careful run passed over was an untested input stored as an infinity.
inline std::string_view runsDisagree(const ColumnDesign& start, const InputTexts& texts) {
    const auto same = [](const ColumnDesign& a, const ColumnDesign& b) {
        return std::memcmp(&a, &b, sizeof(ColumnDesign)) == 0;
    };
    ColumnDesign quick = start, careful = start, whole = start;
    const fast::QuickOutcome quickOutcome = fast::quickRunAlone(quick, texts);
    const CalcOutcome carefulOutcome = fast::carefulRunAlone(careful, texts);
    const CalcOutcome outcome = calculate(whole, texts);

    if (carefulOutcome.fault != outcome.fault) return "the careful run names another fault";
    if (!same(careful, whole)) return "the careful run leaves another record";
    if (carefulOutcome.fault) {
        if (!quickOutcome.flagSeen) return "the quick run saw no flag where the careful one faults";
        return {};
    }
    if (carefulOutcome.designCase != outcome.designCase)
        return "the careful run takes another case";
    if (!quickOutcome.flagSeen) {
        if (quickOutcome.designCase != carefulOutcome.designCase)
            return "the quick run takes another case";
        if (!same(quick, careful)) return "the quick run leaves another record";
        return {};
    }
    for (const InputInfo& input : kInputs)
        if (!quantityOf(input.field) && std::isinf(careful.*input.field)) return {};
    return "the quick run saw a flag that no untested input explains";
}

}  // namespace korvane::testing
