// What the checks' tests share: a window's record calculated from the default inputs with some
// replaced, the optional figures as the results file prints them, and a test's name from its case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calculation.h"
#include "input_texts.h"
#include "number_text.h"

namespace korvane::checks::testing {

using enum Input;

inline ColumnDesign calculated(std::initializer_list<std::pair<Input, std::string_view>> changes) {
    ColumnDesign record;
    const CalcOutcome outcome = calculate(record, korvane::testing::with(changes));
    EXPECT_FALSE(outcome.fault) << describe(*outcome.fault);
    return record;
}

inline std::string text(std::optional<float> value) {
    return value ? numberText(*value) : "";
}

inline std::string testName(const char* what) {
    std::string name;
    for (const char* p = what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

}  // namespace korvane::checks::testing
