#include "capacity.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvane::checks {
namespace {

// The tension steel's stress over a stretch of depths where its law does not bend:
// σs = σ0 + k·x.
struct StressLine {
    double sigma0;
    double slope;
};

// 6.2.8 between ξb and −f′y: σs = fy·(ξ − β1)/(ξb − β1) with ξ = x/h0.
double linearStress(const Section& s, double xi) {
    return s.fy * (xi - s.beta1) / (s.xi_b - s.beta1);
}

// The law of the stretch that holds the depth `x`, where no bend lies.
StressLine stressLineAt(const Section& s, double x) {
    const double xi = x / s.h0;
    const double sigma = steelStress(s, xi);
    if (xi > s.xi_b && sigma == linearStress(s, xi)) {
        const double k = s.fy / (s.xi_b - s.beta1);
        return {-s.beta1 * k, k / s.h0};
    }
    return {sigma, 0};
}

// 6.2.14: in the large case (ξ ≤ ξb, the tension steel at fy) with x < 2a′s the concrete's force
// is taken at the compression steel. A section whose 2a′s passes ξb·h0 takes the small case's
// formula above ξb·h0, as the design does: the case goes by ξ first.
bool aboutCompressionSteel(const Section& s, double x) {
    return x < 2 * s.a_s && x <= s.xi_b * s.h0;
}

}  // namespace

Section sectionOf(const Column& c, double As) {
    return {c.b,        c.h,      c.h0,     c.a_s,  c.fc, c.fy,
            c.fy_prime, c.alpha1, c.beta1, c.xi_b, As};
}

double steelStress(const Section& s, double xi) {
    if (xi <= s.xi_b) return s.fy;
    return std::clamp(linearStress(s, xi), -s.fy_prime, s.fy);
}

std::array<double, 3> resistanceBends(const Section& s) {
    // σs = −f′y at ξ = β1 − (f′y/fy)·(ξb − β1).
    const double compressionYield = s.beta1 - s.fy_prime / s.fy * (s.xi_b - s.beta1);
    return {2 * s.a_s, s.xi_b * s.h0, compressionYield * s.h0};
}

Resistance resistanceAt(const Section& s, double x) {
    const double concrete = s.alpha1 * s.fc * s.b * x;
    const double sigma = steelStress(s, x / s.h0);
    const double arm = s.h / 2 - s.a_s;  // from the centroid to each face's steel
    const double concreteArm = aboutCompressionSteel(s, x) ? arm : s.h / 2 - x / 2;
    return {concrete + s.fy_prime * s.As - sigma * s.As,
            concrete * concreteArm + s.fy_prime * s.As * arm + sigma * s.As * arm};
}

std::optional<Capacity> capacityAlong(const Column& column, double As) {
    const Section s = sectionOf(column, As);
    const double e = column.e;
    if (!(s.h > 0) || !(s.h0 > 0) || !std::isfinite(s.h) || !std::isfinite(s.h0))
        return std::nullopt;

    // The bends of the resistance cut 0 to h into stretches. Inside one the tension steel's
    // stress is linear in x, σs = σ0 + k·x, and so is the axial force, Nu(x) = p·x + q; the
    // unbalance
    //   g(x) = Nu(x)·e − α1·fc·b·x·z(x) − f′y·A′s·(h0 − a′s),
    // the axial force's moment about the tension steel less the concrete's and the compression
    // steel's, with the concrete's lever z = h0 − x/2 (6.2.17) or h0 − a′s below 2a′s (6.2.14),
    // is a quadratic or a straight line. The depth sought is the first root at which g rises
    // through zero: the moment of the axial force catches up with the section's own. With
    // positive steel g starts negative at x = 0 and that root is its only one in 0 < x ≤ h.
    std::array<double, 3> bends = resistanceBends(s);
    if (bends[1] < bends[0]) std::swap(bends[0], bends[1]);
    if (bends[2] < bends[1]) std::swap(bends[1], bends[2]);
    if (bends[1] < bends[0]) std::swap(bends[0], bends[1]);
    std::array<double, 5> ends{};
    std::size_t count = 0;
    ends[count++] = 0;
    for (const double x : bends)
        if (x > 0 && x < s.h) ends[count++] = x;
    ends[count++] = s.h;

    const double block = s.alpha1 * s.fc * s.b;  // the concrete's force per mm of depth
    const double lever = s.h0 - s.a_s;            // between the faces' steel
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const double lo = ends[i], hi = ends[i + 1];
        if (!(hi > lo)) continue;
        const double mid = lo + (hi - lo) / 2;
        const StressLine line = stressLineAt(s, mid);
        const bool compressionSteel = aboutCompressionSteel(s, mid);
        // g(x) = a·x² + b1·x + c0 with Nu(x) = p·x + q.
        const double p = block - s.As * line.slope;
        const double q = s.fy_prime * s.As - line.sigma0 * s.As;
        const double a = compressionSteel ? 0 : block / 2;
        const double b1 = p * e - block * (compressionSteel ? lever : s.h0);
        const double c0 = q * e - s.fy_prime * s.As * lever;
        double x = 0;
        if (a == 0) {
            if (!(b1 > 0)) continue;
            x = -c0 / b1;
        } else {
            const double d = b1 * b1 - 4 * a * c0;
            if (!(d > 0) || !std::isfinite(d)) continue;
            // The root where g rises, g′ = +√d there, in the form that loses no digits.
            const double root = std::sqrt(d);
            x = b1 > 0 ? -2 * c0 / (b1 + root) : (-b1 + root) / (2 * a);
        }
        // A root a rounding away from a bend belongs to this stretch as well as the next.
        const double slack = 1e-12 * s.h;
        if (!(x > lo - slack && x <= hi + slack) || !(x > 0)) continue;
        const double depth = std::clamp(x, lo, hi);
        // The force of the stretch's own law: no cancellation of the faces' steel against each
        // other where both yield.
        const double nu = p * depth + q;
        return Capacity{depth, depth / s.h0, nu, nu / column.N, compressionSteel};
    }
    return std::nullopt;
}

}  // namespace korvane::checks
