// The load combinations of a column on its page: each one's line, design point and layer alone,
// its capacity with the column's layer and its checks, the governing one marked.
#pragma once

#include <span>

#include "html.h"
#include "sheet.h"

namespace korvane::sheet {

void combinationsTable(Html& html, std::span<const SheetCombination> combinations);

}  // namespace korvane::sheet
