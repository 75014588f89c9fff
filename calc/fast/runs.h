// The two runs of the calculation one at a time, for the tests that hold them to each other: a
// quick run that tests the flags only at its end, and the careful run that tests them after each
// step and names the fault. Not part of the calculation's interface (calculation.h), which runs the
// careful one only after a quick one that saw a flag.
#pragma once

#include "calculation.h"
#include "column_design.h"

namespace korvane::fast {

struct QuickOutcome {
    DesignCase designCase;
    bool flagSeen;  // so the quick run settled nothing: its record is to be thrown away
};

// A quick run alone on `record`, each text read afresh; the caller's flags are restored.
QuickOutcome quickRunAlone(ColumnDesign& record, const InputTexts& texts);

// A careful run alone on `record`, which it changes only when it completes; the caller's flags are
// restored.
CalcOutcome carefulRunAlone(ColumnDesign& record, const InputTexts& texts);

}  // namespace korvane::fast
