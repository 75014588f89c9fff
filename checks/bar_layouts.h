// The layers of bars that a face can take (9.3.1): n ≥ 2 bars of one diameter along the width b,
// their centres from as to b − as, at most 300 mm apart and at least 50 mm clear, and the lightest
// such layer of at least a given area. The allowed layers depend on the face's width alone, and a
// schedule repeats its sections, so they are kept, in order of area, for the widths seen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvane::checks {

// One layer of `count` bars of `diameter` along the width b, centres from as to b − as.
struct BarChoice {
    double count;
    double diameter;
    double area;           // count·π·d·d/4, mm²
    double centreSpacing;  // (b − 2as)/(count − 1), mm
    double clearSpacing;   // the centre spacing less one diameter, mm
};

double barArea(double count, double diameter);

// The counts of bars of one diameter that a face takes: from `fewest` to `most`.
struct AllowedCounts {
    double diameter;
    double fewest;
    double most;
};

// The allowed counts of each diameter of `diameters` (those of at least 12 mm, 9.3.1) over the
// width w = b − 2as from the first bar's centre to the last one's; a diameter that no count fits
// is left out.
std::vector<AllowedCounts> allowedCounts(double width, std::span<const double> diameters);

// The lightest layer of at least `required` mm² (more than `required` when `strictly`), fewer bars
// on a tie; none when no allowed layer is that heavy.
std::optional<BarChoice> lightestLayer(std::span<const AllowedCounts> counts, double width,
                                       double required, bool strictly = false);

// The same straight from the section: the lightest allowed layer of at least `required` mm².
std::optional<BarChoice> chooseBars(double b, double a_s, double required,
                                    std::span<const double> diameters);

// The allowed layers of one face's width. Up to kMostTabled layers are kept in order of area, and
// the lightest of an area is then found by halving; a wider face, with more, finds it from the
// counts of each diameter, as lightestLayer does.
class WidthLayers {
  public:
    static constexpr std::size_t kMostTabled = 512;

    WidthLayers() = default;
    WidthLayers(double width, std::span<const double> diameters);

    // As lightestLayer over the counts.
    std::optional<BarChoice> lightest(double required, bool strictly = false) const;
    std::span<const AllowedCounts> counts() const { return m_counts; }

  private:
    double m_width = 0;
    std::vector<AllowedCounts> m_counts;
    std::vector<BarChoice> m_byArea;  // lightest first, fewer bars first on equal areas
    std::vector<double> m_areas;      // their areas, which the search reads
    // For each kBucket mm² of area, the first layer at least that heavy: a search starts there
    // and steps on over the few layers of its bucket. Faces of more buckets than kMostBuckets
    // (heavier layers than 130,000 mm²) search by halving.
    static constexpr double kBucket = 32;
    static constexpr std::size_t kMostBuckets = 4096;
    std::vector<std::uint16_t> m_firstOfBucket;
};

// The allowed layers of the widths seen, one set of diameters for all. A schedule has a few dozen
// sections at most: the widths are kept until kKept of them have been seen, and then begun
// afresh.
class BarLayouts {
  public:
    explicit BarLayouts(std::span<const double> diameters);

    const WidthLayers& forWidth(double width);

  private:
    static constexpr int kSlotBits = 7;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::size_t kKept = kSlots / 2;
    std::vector<double> m_diameters;
    std::size_t m_kept = 0;
    std::array<std::uint64_t, kSlots> m_widths{};
    std::array<bool, kSlots> m_filled{};
    std::array<WidthLayers, kSlots> m_layers;
};

}  // namespace korvane::checks
