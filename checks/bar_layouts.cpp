#include "bar_layouts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "rules.h"

namespace korvane::checks {
namespace {

// How far an estimate of a count is put right against the definition itself: a step or two is
// all a rounding can move it.
constexpr int kCorrections = 4;

}  // namespace

double barArea(double count, double diameter) {
    return count * std::numbers::pi * diameter * diameter / 4;
}

std::vector<AllowedCounts> allowedCounts(double width, std::span<const double> diameters) {
    std::vector<AllowedCounts> allowed;
    if (!(width > 0) || !std::isfinite(width)) return allowed;
    // The centre spacing falls as bars are added, so the allowed counts are one range: from the
    // fewest whose centres are not further apart than 300 to the most that stand 50 clear.
    const auto centre = [&](double n) { return width / (n - 1); };
    for (const double d : diameters) {
        if (!(d >= kMinMainBarDiameter) || !std::isfinite(d)) continue;
        const auto clear = [&](double n) { return centre(n) - d; };
        double most = std::floor(width / (kMinClearSpacing + d)) + 1;
        for (int i = 0; i < kCorrections && most >= 2 && !(clear(most) >= kMinClearSpacing); ++i)
            most -= 1;
        for (int i = 0; i < kCorrections && clear(most + 1) >= kMinClearSpacing; ++i) most += 1;
        if (most < 2 || !(clear(most) >= kMinClearSpacing)) continue;
        double fewest = std::max(2.0, std::ceil(width / kMaxCentreSpacing) + 1);
        for (int i = 0; i < kCorrections && fewest > 2 && centre(fewest - 1) <= kMaxCentreSpacing;
             ++i)
            fewest -= 1;
        for (int i = 0; i < kCorrections && !(centre(fewest) <= kMaxCentreSpacing); ++i)
            fewest += 1;
        if (!(centre(fewest) <= kMaxCentreSpacing) || fewest > most) continue;
        allowed.push_back({d, fewest, most});
    }
    return allowed;
}

std::optional<BarChoice> lightestLayer(std::span<const AllowedCounts> counts, double width,
                                       double required, bool strictly) {
    if (!std::isfinite(required)) return std::nullopt;
    const auto enough = [&](double area) { return strictly ? area > required : area >= required; };
    std::optional<BarChoice> best;
    double bestKey = 0;
    for (const AllowedCounts& allowed : counts) {
        const double d = allowed.diameter;
        double n = std::max(allowed.fewest, std::ceil(required / barArea(1, d)));
        for (int i = 0; i < kCorrections && n > allowed.fewest && enough(barArea(n - 1, d)); ++i)
            n -= 1;
        for (int i = 0; i < kCorrections && !enough(barArea(n, d)); ++i) n += 1;
        if (n > allowed.most || !enough(barArea(n, d))) continue;
        // n·d·d orders the areas as n·π·d·d/4 does, and is exact for the usual diameters, so
        // that equal areas are seen as equal and the fewer bars win.
        const double key = n * d * d;
        if (!best || key < bestKey || (key == bestKey && n < best->count)) {
            const double centre = width / (n - 1);
            best = BarChoice{n, d, barArea(n, d), centre, centre - d};
            bestKey = key;
        }
    }
    return best;
}

std::optional<BarChoice> chooseBars(double b, double a_s, double required,
                                    std::span<const double> diameters) {
    const double width = b - 2 * a_s;
    return lightestLayer(allowedCounts(width, diameters), width, required);
}

WidthLayers::WidthLayers(double width, std::span<const double> diameters)
    : m_width(width), m_counts(allowedCounts(width, diameters)) {
    double layers = 0;
    for (const AllowedCounts& allowed : m_counts) layers += allowed.most - allowed.fewest + 1;
    if (layers > static_cast<double>(kMostTabled)) return;
    for (const AllowedCounts& allowed : m_counts)
        for (double n = allowed.fewest; n <= allowed.most; n += 1) {
            const double centre = width / (n - 1);
            m_byArea.push_back({n, allowed.diameter, barArea(n, allowed.diameter), centre,
                                centre - allowed.diameter});
        }
    // As lightestLayer weighs them: by n·d·d, fewer bars first.
    std::sort(m_byArea.begin(), m_byArea.end(), [](const BarChoice& x, const BarChoice& y) {
        const double kx = x.count * x.diameter * x.diameter;
        const double ky = y.count * y.diameter * y.diameter;
        return kx < ky || (kx == ky && x.count < y.count);
    });
    for (const BarChoice& layer : m_byArea) m_areas.push_back(layer.area);
    if (m_areas.empty() || m_areas.back() / kBucket >= static_cast<double>(kMostBuckets)) return;
    const auto buckets = static_cast<std::size_t>(m_areas.back() / kBucket) + 1;
    std::size_t first = 0;
    for (std::size_t k = 0; k < buckets; ++k) {
        while (first < m_areas.size() && m_areas[first] < static_cast<double>(k) * kBucket)
            ++first;
        m_firstOfBucket.push_back(static_cast<std::uint16_t>(first));
    }
}

std::optional<BarChoice> WidthLayers::lightest(double required, bool strictly) const {
    if (m_byArea.empty()) return lightestLayer(m_counts, m_width, required, strictly);
    if (!std::isfinite(required)) return std::nullopt;
    const auto light = [&](double area) { return strictly ? !(area > required) : area < required; };
    std::size_t found = m_areas.size();
    if (m_firstOfBucket.empty()) {
        found = static_cast<std::size_t>(
            std::partition_point(m_areas.begin(), m_areas.end(), light) - m_areas.begin());
    } else if (required <= m_areas.back()) {
        // Every layer before the first of the bucket that holds `required` is lighter than it.
        found = required > 0 ? m_firstOfBucket[static_cast<std::size_t>(required / kBucket)] : 0;
        while (found < m_areas.size() && light(m_areas[found])) ++found;
    }
    if (found == m_byArea.size()) return std::nullopt;
    return m_byArea[found];
}

BarLayouts::BarLayouts(std::span<const double> diameters)
    : m_diameters(diameters.begin(), diameters.end()) {}

const WidthLayers& BarLayouts::forWidth(double width) {
    if (m_kept == kKept) {
        m_filled.fill(false);
        m_kept = 0;
    }
    const auto bits = std::bit_cast<std::uint64_t>(width);
    std::size_t slot = ((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits);
    // At most half the slots are filled, so the probe ends at an empty one.
    while (m_filled[slot] && m_widths[slot] != bits) slot = (slot + 1) % kSlots;
    if (!m_filled[slot]) {
        m_layers[slot] = WidthLayers(width, m_diameters);
        m_widths[slot] = bits;
        m_filled[slot] = true;
        ++m_kept;
    }
    return m_layers[slot];
}

}  // namespace korvane::checks
