// Input texts for the tests: the default texts with some inputs replaced, each by its name, and the
// texts of a fuzz input.
#pragma once

#include <cstddef>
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

// The eleven texts in reading order from one text that separates them by '|' (a character that
// only ends a number, so nothing is lost by reserving it), as the calculation's fuzz inputs are
// written: missing texts are empty, extra ones are dropped.
inline InputTexts splitInputTexts(std::string_view data) {
    constexpr char kSeparator = '|';
    InputTexts texts{};
    for (std::size_t i = 0; i < texts.size() && !data.empty(); ++i) {
        const std::size_t end = data.find(kSeparator);
        texts[i] = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
    }
    return texts;
}

}  // namespace korvane::testing
