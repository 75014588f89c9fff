// The sheet's style sheet, sheet.css, as the page head carries it: built into the program from the
// file by embed_style.cmake, byte for byte.
#pragma once

#include <string_view>

namespace korvane::sheet {

extern const std::string_view kStyle;

}  // namespace korvane::sheet
