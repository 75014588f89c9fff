// Input texts for the tests: the default texts with some inputs replaced, each by its name.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "calculation.h"

namespace korvane::testing {

inline InputTexts with(std::initializer_list<std::pair<Input, std::string_view>> changes) {
    InputTexts texts = kDefaultInputs;
    for (const auto& [input, text] : changes) texts.at(indexOf(input)) = text;
    return texts;
}

}  // namespace korvane::testing
