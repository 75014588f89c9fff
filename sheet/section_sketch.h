// The section sketch: the column's cross-section to an engineering scale with its bars.
#pragma once

#include "column_checks.h"
#include "column_design.h"
#include "html.h"

namespace korvane::sheet {

// The section b × h to scale, the bars of both faces at their places, the centroid, the point
// of the axial force at ηei from it, and the dimensions.
void sectionSketch(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c);

}  // namespace korvane::sheet
