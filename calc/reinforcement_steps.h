// The reinforcement routines: As for the large-eccentricity case (maxpx), the check against the
// balanced capacity (minpx) and the small-eccentricity case (minpx1). They read and write only the
// record and return the first fault they meet; each runs quickly or carefully (see fp::Watch).
#pragma once

#include "calculation.h"
#include "column_design.h"
#include "formulas.h"
#include "fp_steps.h"

namespace korvane::steps {

using fp::get;
using fp::put;
using fp::single;

// As from the stored ζ (formulas::As).
template <fp::Watch W>
KORVANE_STEP Status storeAs(ColumnDesign& w) {
    put<W>(w.As, single(formulas::As(get<W>(w.N), get<W>(w.e), get<W>(w.fc), get<W>(w.b),
                                     get<W>(w.h0), get<W>(w.zeta), get<W>(w.a_s), get<W>(w.fy))));
    return fp::test<W>(Quantity::As);
}

// Large eccentricity: As from the zeta already stored; zeta is not changed.
template <fp::Watch W>
KORVANE_STEP Status maxpx(ColumnDesign& w) {
    return storeAs<W>(w);
}

// Small eccentricity: a new zeta in closed form, then As from it.
template <fp::Watch W>
KORVANE_STEP Status minpx1(ColumnDesign& w) {
    const fp::Step<W> zeta =
        formulas::zetaSmall(get<W>(w.N), get<W>(w.e), get<W>(w.b), get<W>(w.fc), get<W>(w.h0),
                            get<W>(w.zeta_b), get<W>(w.a_s));
    if (auto fault = fp::test<W>(Quantity::zeta)) return fault;
    put<W>(w.zeta, single(zeta));
    if (auto fault = fp::test<W>(Quantity::zeta)) return fault;
    return storeAs<W>(w);
}

// What the small-eccentricity check did: the fault it met, if any, and otherwise the routine it
// went on to.
struct Checked {
    Status fault;
    DesignCase designCase;
};

// Small-eccentricity check: stores Nb, then goes to maxpx when N < Nb and to minpx1 otherwise.
template <fp::Watch W>
KORVANE_STEP Checked minpx(ColumnDesign& w) {
    put<W>(w.Nb, single(formulas::Nb(get<W>(w.fc), get<W>(w.b), get<W>(w.h0), get<W>(w.zeta_b))));
    if (auto fault = fp::test<W>(Quantity::Nb)) return {fault, DesignCase::Small};
    if (formulas::belowBalanced(get<W>(w.N), get<W>(w.Nb)))
        return {maxpx<W>(w), DesignCase::LargeAfterCheck};
    return {minpx1<W>(w), DesignCase::Small};
}

}  // namespace korvane::steps
