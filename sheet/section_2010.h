// The tables of a row designed by GB 50010-2010 (2015 edition): its inputs as the schedule gave
// them with the grades' strengths, and the chain of the design's steps with their clauses and
// the remarks on the branches taken.
#pragma once

#include <string>

#include "design.h"
#include "figures.h"
#include "html.h"

namespace korvane::sheet {

// The code and edition as the sheet names the method on every page.
inline constexpr std::string_view kCode2010Name = "GB 50010-2010（2015年版）";

// A figure's symbol as markup: the letter in italics, the prime, the subscript.
std::string symbolMarkup(code2010::Figure figure);

// The inputs of a row: the loads, the length, the section and the grades, with fc, fy and Es of
// the grades when the design has them; the seismic combination and grade when given.
void inputs2010Table(Html& html, const code2010::Column& column, const code2010::Design* design,
                     const std::string_view* grade);

// The steps of the design, a row a step: clause, what it finds, the formula with its values and
// the remark, the result and its unit.
void chain2010Table(Html& html, const code2010::Design& design);

}  // namespace korvane::sheet
