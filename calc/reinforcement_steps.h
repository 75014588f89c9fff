// The reinforcement routines: As for the large-eccentricity case (maxpx), the check against the
// balanced capacity (minpx) and the small-eccentricity case (minpx1). They read and write only the
// record and return the first fault they meet; each runs quickly or carefully (see fp::Watch).
#pragma once

#include "calculation.h"
#include "column_design.h"
#include "fp_steps.h"

namespace korvane::steps {

using fp::get;
using fp::put;
using fp::single;

// As = (e·N − fc·b·h0·h0·(ζ − ζ·0.5·ζ)) / ((h0 − αs)·fy) from the stored ζ, each product formed
// strictly left to right in double, rounded once when stored.
template <fp::Watch W>
KORVANE_STEP Status storeAs(ColumnDesign& w) {
    const double zeta = get<W>(w.zeta);
    const double Z = zeta - zeta * 0.5 * zeta;
    const double numerator =
        get<W>(w.e) * get<W>(w.N) - get<W>(w.fc) * get<W>(w.b) * get<W>(w.h0) * get<W>(w.h0) * Z;
    const double denominator = (get<W>(w.h0) - get<W>(w.a_s)) * get<W>(w.fy);
    put<W>(w.As, single(numerator / denominator));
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
    const double b = get<W>(w.b), fc = get<W>(w.fc), h0 = get<W>(w.h0), zb = get<W>(w.zeta_b);
    // The surplus uses the product formed afresh in double, not the rounded Nb.
    const double surplus = get<W>(w.N) - b * fc * h0 * zb;
    const double moment = get<W>(w.e) * get<W>(w.N) - fc * 0.45 * b * h0 * h0;
    // 0.8 − ζb in double: with ζb typed as 0.8 the single 0.800000012 leaves about −1.2e−8 here,
    // where a single-precision difference would be exactly zero and fault.
    const double lever = (h0 - get<W>(w.a_s)) * (0.8 - zb);
    const double divisor = moment / lever + b * fc * h0;
    const fp::Step<W> zeta = surplus / divisor + zb;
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
    put<W>(w.Nb, single(get<W>(w.fc) * get<W>(w.b) * get<W>(w.h0) * get<W>(w.zeta_b)));
    if (auto fault = fp::test<W>(Quantity::Nb)) return {fault, DesignCase::Small};
    // Both sides are singles: N is compared with the rounded Nb, equality going to minpx1.
    if (get<W>(w.N) < get<W>(w.Nb)) return {maxpx<W>(w), DesignCase::LargeAfterCheck};
    return {minpx1<W>(w), DesignCase::Small};
}

}  // namespace korvane::steps
