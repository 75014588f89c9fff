// The chain of the calculation as a table: each step's symbol and name, its formula with the
// figures put into it, the value it gives and its unit, with the choice of the case among them.
#pragma once

#include <string_view>

#include "calculation.h"
#include "column_design.h"
#include "html.h"

namespace korvane::sheet {

void chainTable(Html& html, const ColumnDesign& r, DesignCase designCase);

// The case as the heading of the chain names it, e.g. "大偏心受压".
std::string_view caseName(DesignCase designCase);

}  // namespace korvane::sheet
