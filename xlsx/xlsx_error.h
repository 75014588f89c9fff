// What went wrong with a workbook, as a sentence for the person who gave it: "not an Excel
// workbook (.xlsx)", "no worksheet named ...". It names no file; the caller puts the file's name
// before it. A message of the catalogue (text.h), which the batch tool says in its user's
// language; message.english() is the English.
#pragma once

#include "text.h"

namespace korvane::xlsx {

struct Error {
    Message message;
};

// Messages that the reading of a file and of its bytes share: the bytes did not come, or they are
// more than the budget (%1, budgetText()).
inline constexpr Text kCannotReadWorkbook = KORVANE_TEXT("xlsx", "cannot read the workbook");
inline constexpr Text kLargerThanASchedule = KORVANE_TEXT(
    "xlsx", "the workbook is larger than %1, more than a schedule holds: it is not read");

}  // namespace korvane::xlsx
