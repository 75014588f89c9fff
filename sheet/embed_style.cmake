# Writes the sheet's style sheet into a C++ source as korvane::sheet::kStyle, byte for byte: every
# byte a hexadecimal escape, 32 to a line, so that no character of the file is read as C++ and no
# string piece is longer than a compiler takes.
#   cmake -DSTYLE=sheet.css -DSOURCE=sheet_style.cpp -P embed_style.cmake
file(READ "${STYLE}" hex HEX)
string(LENGTH "${hex}" digits)
set(lines "")
set(at 0)
while(at LESS digits)
    string(SUBSTRING "${hex}" ${at} 64 piece)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" piece "${piece}")
    string(APPEND lines "    \"${piece}\"\n")
    math(EXPR at "${at} + 64")
endwhile()
math(EXPR bytes "${digits} / 2")
file(WRITE "${SOURCE}"
"// Made by embed_style.cmake from sheet.css at build time; edit sheet.css, not this file.
#include \"sheet_style.h\"

namespace korvane::sheet {

const std::string_view kStyle{
${lines}    , ${bytes}};

}  // namespace korvane::sheet
")
