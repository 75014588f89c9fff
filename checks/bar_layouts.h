// The layers of bars that a face can take (9.3.1): n ≥ 2 bars of one diameter along the width b,
// their centres from as to b − as, at most 300 mm apart and at least 50 mm clear, and the lightest
// such layer of at least a given area. The allowed counts of each diameter depend on the face's
// width alone, and a schedule repeats its sections, so they are kept for the last widths seen.
#pragma once

#include <array>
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

// The allowed counts for the last widths seen, one set of diameters for all.
class BarLayouts {
  public:
    explicit BarLayouts(std::span<const double> diameters);

    std::span<const AllowedCounts> forWidth(double width);

  private:
    static constexpr int kSlotBits = 5;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    std::vector<double> m_diameters;
    std::array<std::uint64_t, kSlots> m_widths{};
    std::array<bool, kSlots> m_filled{};
    std::array<std::vector<AllowedCounts>, kSlots> m_counts;
};

}  // namespace korvane::checks
