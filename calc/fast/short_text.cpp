/*
 * Holds the single copy of the patterns that the inline reading loads, and an ordinary callable
 * form of that reading.
 */
#include "short_text.h"

namespace korvane {

// Matched to the struct's fields by position, so both lists must keep one order.
const fast::ShortTextPatterns fast::kShortTextPatterns{kEachByte * '0',
                                                       kEachByte * 0x76,
                                                       kEachByte * 0x80,
                                                       0x00FF00FF00FF00FF,
                                                       10 * 256 + 1,
                                                       0x0000FFFF0000FFFF,
                                                       (std::uint64_t{10000} << 32) + 1};

double readLenient(std::string_view text) {
    return fast::readLenientInline(text);
}

}  // namespace korvane
