// The reinforcement routines: As for the large-eccentricity case (maxpx), the check against the
// balanced capacity (minpx) and the small-eccentricity case (minpx1). They read and write only the
// record and return the first fault they meet.
#pragma once

#include "column_design.h"
#include "fault.h"

namespace korvane {

// Large eccentricity: As from the zeta already stored; zeta is not changed.
Status maxpx(ColumnDesign& record);

// Small-eccentricity check: stores Nb, then calls maxpx when N < Nb and minpx1 otherwise.
Status minpx(ColumnDesign& record);

// Small eccentricity: a new zeta in closed form, then As from it.
Status minpx1(ColumnDesign& record);

}  // namespace korvane
