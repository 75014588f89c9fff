// The table of a row's eleven inputs, as typed and in working units, with its seismic grade.
#pragma once

#include <string_view>

#include "html.h"
#include "sheet.h"

namespace korvane::sheet {

// The eleven inputs in two halves side by side: each as typed with its unit, and in working units
// when `working` (a faulted row has none). The seismic grade, when the schedule gives one, fills
// the place after the last input.
void inputsTable(Html& html, const SheetRow& row, bool working, const std::string_view* grade);

}  // namespace korvane::sheet
