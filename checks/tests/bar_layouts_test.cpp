// The layers of bars a face takes (9.3.1) and the side bars of a deep section, a case a row.
#include "bar_layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "check_text.h"
#include "checked.h"
#include "column_checks.h"

namespace korvane::checks {
namespace {

using namespace testing;

struct CountsCase {
    double width;  // from the first bar's centre to the last one's, b − 2as
    double diameter;
    std::optional<double> fewest, most;
};

// Centres at most 300 apart and at least 50 clear, both limits met at equality; no diameter below
// 12 mm. 640 mm with Φ20 takes 4 bars at least (3 would stand 320 apart, 300 clear).
const CountsCase kCountsCases[] = {
    {640, 20, 4, 10},  // 10 bars 51.1 clear, 11 44.0
    {600, 20, 3, 9},   // 3 bars exactly 300 apart
    {600.5, 20, 4, 9},
    {300, 25, 2, 5},  // 5 bars exactly 50 clear
    {330, 40, 3, 4},  // 5 bars 42.5 clear
    {60, 12, std::nullopt, std::nullopt},  // 2 bars 48 clear
    {0, 12, std::nullopt, std::nullopt},
    {-100, 12, std::nullopt, std::nullopt},
    {640, 10, std::nullopt, std::nullopt},
    {640, 11.9, std::nullopt, std::nullopt},
};

TEST(AllowedCounts, CentreSpacingAtMost300ClearAtLeast50) {
    for (const auto& [width, diameter, fewest, most] : kCountsCases) {
        const double diameters[] = {diameter};
        const std::vector<AllowedCounts> counts = allowedCounts(width, diameters);
        ASSERT_EQ(counts.size(), fewest ? 1u : 0u) << width << " mm, Φ" << diameter;
        if (!fewest) continue;
        EXPECT_EQ(counts[0].fewest, *fewest) << width << " mm, Φ" << diameter;
        EXPECT_EQ(counts[0].most, *most) << width << " mm, Φ" << diameter;
    }
}

TEST(LightestLayer, EqualAreasGoToFewerBars) {
    // 4Φ18 and 9Φ12 both give 1017.9 mm².
    const double both[] = {12, 18};
    const auto bars = chooseBars(600, 35, 950, both);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count, 4);
    EXPECT_EQ(bars->diameter, 18);
    const double reversed[] = {18, 12};
    EXPECT_EQ(chooseBars(600, 35, 950, reversed)->count, 4);
}

TEST(LightestLayer, StrictlyHeavierSkipsEqualAreas) {
    const double both[] = {12, 18};
    const std::vector<AllowedCounts> counts = allowedCounts(530, both);
    const auto after = lightestLayer(counts, 530, barArea(4, 18), true);
    ASSERT_TRUE(after);
    EXPECT_GT(after->area, barArea(9, 12));
    // 10Φ12 (1131.0) would stand 46.9 clear: 5Φ18, 1272.3.
    EXPECT_EQ(after->count, 5);
    EXPECT_EQ(after->diameter, 18);
}

TEST(LightestLayer, SpacingsOfTheChoice) {
    const double d20[] = {20};
    const auto bars = chooseBars(720, 40, 900, d20);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count, 4);
    EXPECT_DOUBLE_EQ(bars->centreSpacing, 640.0 / 3);
    EXPECT_DOUBLE_EQ(bars->clearSpacing, 640.0 / 3 - 20);
    EXPECT_FALSE(chooseBars(70, 35, 100, kStandardBarDiameters));
}

// The counts kept for a width are those worked afresh, whichever widths came before.
TEST(BarLayouts, KeptCountsAreTheFreshOnes) {
    BarLayouts layouts(kStandardBarDiameters);
    for (int round = 0; round < 3; ++round)
        for (double width = 100; width < 1500; width += 7.25) {
            const auto kept = layouts.forWidth(width).counts();
            const std::vector<AllowedCounts> fresh = allowedCounts(width, kStandardBarDiameters);
            ASSERT_EQ(kept.size(), fresh.size()) << width;
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                EXPECT_EQ(kept[i].diameter, fresh[i].diameter) << width;
                EXPECT_EQ(kept[i].fewest, fresh[i].fewest) << width;
                EXPECT_EQ(kept[i].most, fresh[i].most) << width;
            }
        }
}

// The layers kept in order of area give the layer that the counts give, whatever the area asked
// for, equal areas of 4Φ18 and 9Φ12 included; widths with more layers than a table holds take the
// counts themselves.
TEST(WidthLayers, OrderOfAreaGivesWhatTheCountsGive) {
    int tabled = 0;
    for (const double width : {60.0, 230.0, 330.0, 530.0, 640.0, 1130.0, 4000.0, 40000.0}) {
        const WidthLayers layers(width, kStandardBarDiameters);
        const std::vector<AllowedCounts> counts = allowedCounts(width, kStandardBarDiameters);
        for (double required = -100; required < 40000; required += 13.7)
            for (const bool strictly : {false, true}) {
                const double asked = strictly ? barArea(std::floor(required / 254.5), 18) : required;
                const auto kept = layers.lightest(asked, strictly);
                const auto fresh = lightestLayer(counts, width, asked, strictly);
                ASSERT_EQ(kept.has_value(), fresh.has_value()) << width << " " << asked;
                if (!kept) continue;
                EXPECT_EQ(kept->count, fresh->count) << width << " " << asked;
                EXPECT_EQ(kept->diameter, fresh->diameter) << width << " " << asked;
                EXPECT_EQ(kept->clearSpacing, fresh->clearSpacing) << width << " " << asked;
            }
        double total = 0;
        for (const AllowedCounts& a : counts) total += a.most - a.fewest + 1;
        tabled += total <= static_cast<double>(WidthLayers::kMostTabled);
    }
    EXPECT_EQ(tabled, 7);  // all but the 40 m face
}

TEST(BarChoice, AnotherListOfDiameters) {
    CheckOptions options;
    options.barDiameters = {25};
    const CheckFigures f = figures(checkColumn(calculated({}), options));
    EXPECT_EQ(f.barCount, 4.0f);
    EXPECT_EQ(f.barDiameter, 25.0f);
}

struct SideBarsCase {
    const char* depth;
    const char* cover;
    std::optional<double> count;  // on each side face
};

// From h = 600 on, ⌈(h − 2as)/300⌉ − 1 bars on each side face, at least one.
const SideBarsCase kSideBarsCases[] = {
    {"599", "35", std::nullopt}, {"600", "35", 1}, {"670", "35", 1},  // 600/2 = 300 apart
    {"671", "35", 2},            {"900", "45", 2}, {"1000", "35", 3},
};

TEST(SideBars, DeepSectionsCarryThemAtMost300Apart) {
    for (const auto& [depth, cover, count] : kSideBarsCases) {
        const ColumnChecks c =
            checkColumn(calculated({{N, "2000"}, {h, depth}, {a_s, cover}}), CheckOptions{});
        ASSERT_EQ(c.sideBars.has_value(), count.has_value()) << "h " << depth;
        if (!count) continue;
        EXPECT_EQ(c.sideBars->count, *count) << "h " << depth;
        EXPECT_EQ(c.sideBars->diameter, 12) << "h " << depth;
    }
}

// The side bars are the smallest diameter of the list, at least 10 mm.
TEST(SideBars, SmallestDiameterOfTheList) {
    CheckOptions options;
    options.barDiameters = {20, 16};
    const ColumnChecks c = checkColumn(calculated({{h, "800"}}), options);
    ASSERT_TRUE(c.sideBars);
    EXPECT_EQ(c.sideBars->diameter, 16);
    char out[kSideBarsTextMax];
    EXPECT_EQ(std::string(out, writeSideBarsText(out, *c.sideBars)), "2Φ16 each side");
}

}  // namespace
}  // namespace korvane::checks
