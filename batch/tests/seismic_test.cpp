// A seismic combination: which cells mark one, γRE on either side of its axial ratio, and the
// window's loads scaled as texts that the calculation reads as exactly the scaled singles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "calculation.h"
#include "input_texts.h"
#include "lenient_number.h"
#include "seeded_dice.h"
#include "seismic.h"

namespace korvane::batch {
namespace {

TEST(SeismicCombination, MarkedBySeismicInEitherCaseWithBlanksAround) {
    const struct {
        const char* cell;
        bool seismic;
    } cases[] = {
        {"seismic", true},   {"Seismic", true},      {" SEISMIC\t", true}, {"", false},
        {"basic", false},    {"non-seismic", false}, {"seismic2", false},  {"seis mic", false},
        {"seismic,", false}, {"  ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSeismic(c.cell), c.seismic) << "'" << c.cell << "'";
}

TEST(SeismicCombination, GammaREIsTheLowValueBelowAnAxialRatioOf015Only) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double axialRatio;
        double gammaRE;
    } cases[] = {
        {0, 0.75},    {std::nextafter(0.15, 0.0), 0.75},
        {0.15, 0.80}, {0.874, 0.80},
        {2.5, 0.80},  {std::numeric_limits<double>::infinity(), 0.80},
        {nan, 0.80},
    };
    for (const auto& c : cases) EXPECT_EQ(seismicFactor(c.axialRatio), c.gammaRE) << c.axialRatio;
}

// The default column's inputs but for N and M.
InputTexts loads(std::string_view N, std::string_view M) {
    return testing::with({{Input::N, N}, {Input::M, M}});
}

constexpr std::size_t kN = indexOf(Input::N);
constexpr std::size_t kM = indexOf(Input::M);

float scaledSingle(std::string_view text, double factor, double gammaRE) {
    return static_cast<float>(gammaRE * static_cast<float>(readLenient(text) * factor));
}

std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Loads of many digits, over the range a schedule gives, and the calculation's record holds the
// scaled singles bit for bit; the other inputs keep their texts.
TEST(SeismicTexts, TheCalculationReadsExactlyTheScaledSingles) {
    SeededDice dice(7);
    SeismicTexts seismic;
    int completed = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string N =
            std::to_string(dice.below(100000)) + "." + std::to_string(dice.below(1000000000));
        const std::string M = std::to_string(dice.below(5000)) + "." +
                              std::to_string(dice.below(100000000)) + "e" +
                              std::to_string(dice.below(3));
        InputTexts texts = loads(N, M);
        const double gammaRE = seismic.scale(texts);
        // 14.3 × 400 × 600 = 3432000 N.
        EXPECT_EQ(gammaRE, readLenient(N) * 1000 / 3432000 < 0.15 ? 0.75 : 0.80) << N;
        for (std::size_t k = 0; k < kInputCount; ++k) {
            if (k == kN || k == kM) continue;
            EXPECT_EQ(texts[k], kDefaultInputs[k]) << kInputNames[k];
        }
        ColumnDesign record;
        if (calculate(record, texts).fault) continue;
        ++completed;
        ASSERT_EQ(bitsOf(record.N), bitsOf(scaledSingle(N, 1e3, gammaRE)))
            << N << " read from " << texts[kN];
        ASSERT_EQ(bitsOf(record.M), bitsOf(scaledSingle(M, 1e6, gammaRE)))
            << M << " read from " << texts[kM];
    }
    EXPECT_GT(completed, 19000);
}

// The scaled texts at the edges: signed zeros, texts that read as 0, the smallest and largest
// singles, and a load whose single is already infinite, which keeps its text and so its fault.
TEST(SeismicTexts, EdgesOfTheSingleRange) {
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"0", false},     {"-0", false},     {"", false},      {"abc", false},
        {"-3000", false}, {"3.4e35", false}, {"1e-43", false}, {"1.4e-48", false},
        {"5e35", true},   {"1e400", true},   {"-1e400", true},
    };
    SeismicTexts seismic;
    for (const auto& c : cases) {
        const std::string original = c.text;
        InputTexts texts = loads(original, "300");
        const double gammaRE = seismic.scale(texts);
        EXPECT_EQ(texts[kN].data() == original.data(), c.kept)
            << c.text << " scaled as " << texts[kN];
        EXPECT_EQ(bitsOf(static_cast<float>(readLenient(texts[kN]) * 1e3)),
                  bitsOf(scaledSingle(c.text, 1e3, gammaRE)))
            << c.text << " scaled as " << texts[kN];
    }
}

}  // namespace
}  // namespace korvane::batch
