/*
 * Gives callers plain, non-template entry points to the step templates, with the watch fixed at
 * fp::Watch::EachStep.
 */
#include "reinforcement.h"

#include "reinforcement_steps.h"

namespace korvane {

Status maxpx(ColumnDesign& record) {
    return steps::maxpx<fp::Watch::EachStep>(record);
}

Status minpx(ColumnDesign& record) {
    return steps::minpx<fp::Watch::EachStep>(record);
}

Status minpx1(ColumnDesign& record) {
    return steps::minpx1<fp::Watch::EachStep>(record);
}

}  // namespace korvane
