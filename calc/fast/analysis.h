// The steps of a run in order, from h0 to As: each formula (formulas.h) applied to the record's
// values, its result stored in the record, and the flags tested where the calculation names a
// fault. Both runs take these steps; a quick run tests nothing in them (see fp::Watch).
#pragma once

#include "calculation.h"
#include "column_design.h"
#include "fast/fp_steps.h"
#include "fast/readings.h"
#include "formulas.h"

namespace korvane::fast {

using fp::get;
using fp::put;
using fp::single;

// The analysis, from h0 to the first ζ. A value the careful run tests before rounding it is kept in
// `x` (fp::Step) across its test, so that a double beyond the single range, which overflows only as
// it is stored, is named at the next step's test. The inputs are read (LateReads) where a quick run
// wants them; a careful run has read them all before.
template <fp::Watch W>
KORVANE_STEP Status analyse(ColumnDesign& w, const LateReads<W>& late) {
    namespace f = formulas;
    late.template read<Input::h, Input::a_s, Input::M, Input::N, Input::b, Input::fc,
                       Input::zeta_b>();
    fp::Step<W> x = f::h0(get<W>(w.h), get<W>(w.a_s));
    if (auto fault = fp::test<W>(Quantity::h0)) return fault;
    put<W>(w.h0, single(x));

    put<W>(w.e0, single(f::e0(get<W>(w.M), get<W>(w.N))));
    if (auto fault = fp::test<W>(Quantity::e0)) return fault;

    x = f::eaShare(get<W>(w.h0));
    if (auto fault = fp::test<W>(Quantity::ea)) return fault;
    put<W>(w.ea, f::ea(single(x)));
    if (auto fault = fp::test<W>(Quantity::ea)) return fault;

    x = f::ei(get<W>(w.e0), get<W>(w.ea));
    if (auto fault = fp::test<W>(Quantity::ei)) return fault;
    put<W>(w.ei, single(x));

    x = f::zeta1Uncapped(get<W>(w.ei), get<W>(w.h0));
    if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;
    put<W>(w.zeta1, f::zeta1(x));
    if (auto fault = fp::test<W>(Quantity::zeta1)) return fault;

    late.template read<Input::L>();
    x = f::slenderness(get<W>(w.L), get<W>(w.h));
    if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;
    const double slenderness = x;
    put<W>(w.zeta2, f::zeta2(slenderness, get<W>(w.L), get<W>(w.h)));
    if (auto fault = fp::test<W>(Quantity::zeta2)) return fault;

    put<W>(w.eta,
           f::eta(slenderness, get<W>(w.zeta1), get<W>(w.zeta2), get<W>(w.h0), get<W>(w.ei)));
    if (auto fault = fp::test<W>(Quantity::eta)) return fault;

    put<W>(w.e, single(f::e(get<W>(w.ei), get<W>(w.eta), get<W>(w.h), get<W>(w.a_s))));
    if (auto fault = fp::test<W>(Quantity::e)) return fault;

    late.template read<Input::fy>();
    put<W>(w.zeta, single(f::zeta(get<W>(w.N), get<W>(w.b), get<W>(w.fc), get<W>(w.h0))));
    if (auto fault = fp::test<W>(Quantity::zeta)) return fault;
    return std::nullopt;
}

// ---- the reinforcement routines: As for the large-eccentricity case (maxpx), the check against
// the balanced capacity (minpx) and the small-eccentricity case (minpx1) ----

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

}  // namespace korvane::fast
