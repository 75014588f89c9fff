// The design methods of the batch tool: the window's own, and those of a code by its year, which
// --code names.
#pragma once

#include <cstdint>
#include <string_view>

#include "text.h"

namespace korvane::batch {

enum class Method : std::uint8_t {
    Window,    // the window's calculation, its inputs typed as in the window
    Code2010,  // GB 50010-2010 (2015 edition), from a schedule of its own
};

struct CodeMethod {
    std::string_view year;  // what --code takes
    Method method;
    Text code;  // the code and edition, as the help names it
};

inline constexpr CodeMethod kCodeMethods[] = {
    {"2010", Method::Code2010, KORVANE_TEXT("help", "GB 50010-2010 (2015 edition)")},
};

}  // namespace korvane::batch
