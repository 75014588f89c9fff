// What went wrong with a workbook, as a sentence for the person who gave it: "not an Excel
// workbook (.xlsx)", "no worksheet named ...". It names no file; the caller puts the file's name
// before it.
#pragma once

#include <string>

namespace korvane::xlsx {

struct Error {
    std::string message;
};

}  // namespace korvane::xlsx
