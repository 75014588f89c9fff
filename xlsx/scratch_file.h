// The scratch file a workbook is written into before its bytes go where they belong: libxlsxwriter
// writes only to a file it names itself, through the C library's fopen().
#pragma once

#include <string>

namespace korvane::xlsx {

// A new name for a scratch file in the system's folder for temporary files, spelled as the C
// library's file calls take it (on Windows in the ANSI code page, as the TMP variable holds it).
// Random, so that runs at the same time do not meet.
std::string scratchFileName();

}  // namespace korvane::xlsx
