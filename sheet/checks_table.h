// The table of a row's checks: each rule with its clause, what it asks, the row's figures and
// whether they meet it, and the verdict.
#pragma once

#include "column_checks.h"
#include "html.h"

namespace korvane::sheet {

void checksTable(Html& html, const checks::ColumnChecks& c);

}  // namespace korvane::sheet
