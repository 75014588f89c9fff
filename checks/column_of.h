// The adapters from each design method's record to the column that the checks read.
#pragma once

#include "column.h"
#include "column_design.h"
#include "design.h"

namespace korvane::checks {

// The window's method: α1 = 1 and β1 = 0.8 for every concrete, ξb the record's ζb, fy = f′y.
// The record names no grades, so they are read from its strengths: the concrete is the highest
// grade of table 4.1.4-1 whose fc the record's fc reaches (none below C15's 7.2), and the steel's
// class is below 400 MPa for fy below 360, 400 MPa for fy below 435 and 500 MPa from 435 on; a
// 500 MPa steel takes f′y = 400 in axial compression (4.2.3). N is both the design force and the
// force of the axial compression ratio; a caller that has scaled the record's loads by γRE sets
// N_ratio to the combination's own force.
Column columnOf(const ColumnDesign& record);

// GB 50010-2010 (2015 edition): the design's own stress block, ξb, grades and f′y of axial
// compression; N is the design force (times γRE in a seismic combination), N_ratio the force as
// the combination gave it.
Column columnOf(const code2010::Design& design);

// The highest concrete grade of table 4.1.4-1 whose fc, in single precision, `fc` reaches: the
// grade of a strength typed into the window's record. None below the lowest grade.
std::optional<double> concreteGradeOf(float fc);

// The steel's strength class by its design strength fy (the window's record).
SteelClass steelClassOf(double fy);

}  // namespace korvane::checks
