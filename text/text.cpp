// The place holders of a text filled with their values.
#include "text.h"

namespace korvane {

std::string fill(std::string_view pattern, const std::vector<std::string>& values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // The length is tested before the digit is read, for a % that ends the pattern. Only one
        // digit counts: %12 gives values[0] followed by a 2.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                text += values[index];
                // With the loop's own step, this passes both the % and its digit.
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

std::string Message::english() const {
    std::string english = fill(text.source, values);
    // These are joined with no separator and not filled, so a %1 in them stays as written.
    for (const Text& sentence : more) english += sentence.source;
    return english;
}

}  // namespace korvane
