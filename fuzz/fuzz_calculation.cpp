// Fuzz target for the whole calculation from eleven arbitrary texts: no crash, the same outcome and
// record bytes on every run, the quick and the careful run in agreement, a record untouched by a
// fault and free of NaNs after a completed run, and the caller's floating-point flags as they were.
//
// The input is the eleven texts in reading order separated by '|' (splitInputTexts).
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "calculation.h"
#include "column_design.h"
#include "fault.h"
#include "fuzz_check.h"
#include "input_texts.h"
#include "runs_agreement.h"

namespace {

using korvane::CalcOutcome;
using korvane::ColumnDesign;
using korvane::DesignCase;
using korvane::InputTexts;
using korvane::fuzz::require;
using korvane::fuzz::sameBytes;

// memcmp is only a fair comparison of records without padding.
static_assert(std::is_trivially_copyable_v<ColumnDesign>);
static_assert(sizeof(ColumnDesign) ==
              (korvane::kFields.size() + korvane::kInputCount) * sizeof(float));

// A record as a completed default calculation leaves it, so that a fault that wrote anything
// would show against values that are neither zero nor the new ones.
const ColumnDesign& prefilled() {
    static const ColumnDesign record = [] {
        ColumnDesign r;
        require(!korvane::calculate(r, korvane::kDefaultInputs).fault,
                "the default inputs complete");
        return r;
    }();
    return record;
}

bool sameOutcome(const CalcOutcome& a, const CalcOutcome& b) {
    if (a.fault != b.fault) return false;
    return a.fault || a.designCase == b.designCase;
}

bool sameBits(float a, float b) {
    return sameBytes(a, b);
}

// A calculation with the caller's flags set to `callerFlags` beforehand, which must find them so
// afterwards.
CalcOutcome calculateWithFlags(ColumnDesign& record, const InputTexts& texts, int callerFlags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(callerFlags);
    const CalcOutcome outcome = korvane::calculate(record, texts);
    require(std::fetestexcept(FE_ALL_EXCEPT) == callerFlags, "the caller's flags are restored");
    return outcome;
}

void checkCompleted(const ColumnDesign& after, const ColumnDesign& before, DesignCase designCase) {
    for (const auto& field : korvane::kFields)
        require(!std::isnan(after.*field.member), "a completed record holds no NaN");
    for (int i = korvane::InputEcho::kFirst; i <= korvane::InputEcho::kLast; ++i)
        require(!std::isnan(after.inputEcho[i]), "a completed echo holds no NaN");

    for (std::size_t i = 0; i < korvane::kInputCount; ++i)
        require(sameBits(after.inputEcho[static_cast<int>(i) + korvane::InputEcho::kFirst],
                         after.*korvane::kInputs[i].field),
                "the echo copies the inputs bit for bit");
    for (const auto& field : korvane::kFields)
        if (!korvane::written(designCase, field.member))
            require(sameBits(after.*field.member, before.*field.member),
                    "a field the case does not write is left as it was");

    switch (designCase) {
        case DesignCase::Large:
            require(after.zeta < after.zeta_b, "the large case has zeta < zeta_b");
            break;
        case DesignCase::LargeAfterCheck:
            require(!(after.zeta < after.zeta_b), "the check runs for zeta >= zeta_b");
            require(after.N < after.Nb, "maxpx after the check has N < Nb");
            break;
        case DesignCase::Small:
            require(!(after.N < after.Nb), "minpx1 has N >= Nb");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const InputTexts texts = korvane::testing::splitInputTexts(
        std::string_view(reinterpret_cast<const char*>(data), size));
    const ColumnDesign& start = prefilled();

    ColumnDesign first = start;
    const CalcOutcome outcome = calculateWithFlags(first, texts, 0);

    // Again, from the same record but with every flag pending in the caller: the texts alone
    // decide.
    ColumnDesign second = start;
    require(sameOutcome(calculateWithFlags(second, texts, FE_ALL_EXCEPT), outcome),
            "the same texts give the same outcome");
    require(sameBytes(first, second), "the same texts give the same record bytes");

    // The quick run and the careful run, each alone, agree (what a disagreement says is a literal,
    // so its data ends in a null).
    const std::string_view disagreement = korvane::testing::runsDisagree(start, texts);
    require(disagreement.empty(), disagreement.data());

    if (outcome.fault) {
        require(sameBytes(first, start), "a fault leaves the record untouched");
        const std::string text = korvane::describe(*outcome.fault);
        require(text.find('?') == std::string::npos && text.find("unknown") == std::string::npos,
                "a fault names a known kind and quantity");
        return 0;
    }
    checkCompleted(first, start, outcome.designCase);

    // A fresh record ends the same way, but for the fields that the case does not write.
    ColumnDesign fresh;
    require(sameOutcome(korvane::calculate(fresh, texts), outcome),
            "the starting record does not change the outcome");
    for (const auto& field : korvane::kFields)
        if (!korvane::written(outcome.designCase, field.member))
            fresh.*field.member = first.*field.member;
    require(sameBytes(fresh, first), "the starting record does not change the results");

    // A second calculation in a row with the same texts changes nothing.
    ColumnDesign again = first;
    require(sameOutcome(korvane::calculate(again, texts), outcome),
            "a repeat gives the same outcome");
    require(sameBytes(again, first), "a repeat leaves the record bit for bit the same");
    return 0;
}
