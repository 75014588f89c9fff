// Schedule texts to UTF-8 through the system's own converter: iconv on the systems other than
// Windows, MultiByteToWideChar on Windows. A schedule saved by Excel on Chinese Windows is in the
// ANSI code page, GBK, of which GB18030 is the superset that both converters know.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::sys {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool isUtf8(std::string_view text);

// The UTF-8 form of GB18030 bytes; nullopt when they are not GB18030 or no converter is available.
std::optional<std::string> gb18030ToUtf8(std::string_view text);

}  // namespace korvane::sys
