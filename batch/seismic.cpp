/*
 * Finds γRE from a row's axial compression ratio and rewrites the texts of its axial force and
 * moment multiplied by it. The ratio is taken in double from the unscaled texts, while the loads
 * pass through single. The new texts mostly lie in buffers of the SeismicTexts object, which must
 * therefore outlive their use.
 */
#include "seismic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "clauses.h"
#include "grades.h"
#include "lenient_number.h"

namespace korvane::batch {
namespace {

// A field absent from kInputs would run past the table's end, which fails to compile in the
// constants below.
constexpr std::size_t inputIndex(Field field) {
    std::size_t i = 0;
    while (kInputs[i].field != field) ++i;
    return i;
}

constexpr std::size_t kAxialForce = inputIndex(&ColumnDesign::N);
constexpr std::size_t kMoment = inputIndex(&ColumnDesign::M);
constexpr std::size_t kStrength = inputIndex(&ColumnDesign::fc);
constexpr std::size_t kWidth = inputIndex(&ColumnDesign::b);
constexpr std::size_t kDepth = inputIndex(&ColumnDesign::h);

// Input i's text in working units, and what the calculation stores for it.
double reading(const InputTexts& texts, std::size_t i) {
    return readLenient(texts[i]) * kInputs[i].factor;
}

float working(const InputTexts& texts, std::size_t i) {
    return static_cast<float>(reading(texts, i));
}

std::string_view scaled(const InputTexts& texts, std::size_t i, double factor, char* room) {
    // With a factor of 0.8, an N of "3000" in kN is 3000000 N, becomes 2400000 and is written as
    // "2400".
    const auto load = static_cast<float>(factor * working(texts, i));
    if (!std::isfinite(load)) return texts[i];
    // The number text writes either zero as "0".
    if (load == 0) return std::signbit(load) ? "-0" : "0";
    return {room, writeDoubleText(room, load / kInputs[i].factor)};
}

constexpr char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool isSeismic(std::string_view combination) {
    const std::string_view text = code2010::trimmed(combination);
    // Lengths must agree too, so "seis" does not match.
    return std::equal(text.begin(), text.end(), kSeismicCombination.begin(),
                      kSeismicCombination.end(),
                      [](char a, char b) { return capital(a) == capital(b); });
}

double seismicFactor(double axialRatio) {
    using namespace code2010::clause;
    return lowAxialRatio(axialRatio) ? kGammaRELow : kGammaRE;
}

double SeismicTexts::scale(InputTexts& texts) {
    const double axialRatio =
        reading(texts, kAxialForce) /
        (reading(texts, kStrength) * (reading(texts, kWidth) * reading(texts, kDepth)));
    const double factor = seismicFactor(axialRatio);
    // Kept before the next line replaces N's text, or it would hold the scaled force.
    m_givenN = working(texts, kAxialForce);
    texts[kAxialForce] = scaled(texts, kAxialForce, factor, m_N);
    texts[kMoment] = scaled(texts, kMoment, factor, m_M);
    return factor;
}

}  // namespace korvane::batch
