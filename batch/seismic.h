// A seismic load combination, which a schedule marks in a column of its own, for either method:
// its axial force and moments are taken times γRE (11.1.6) before the design, and the output
// gives γRE in a column after the fault.
#pragma once

#include <string_view>

#include "calculation.h"
#include "figures.h"
#include "number_text.h"

namespace korvane::batch {

inline constexpr std::string_view kCombinationColumn = "combination";
inline constexpr std::string_view kSeismicCombination = "seismic";
inline constexpr std::string_view kGammaREColumn =
    code2010::figureInfo(code2010::Figure::gamma_RE).name;

// Whether a cell of the combination column marks a seismic combination: "seismic", with the
// blanks around it skipped and its letters in either case. Any other text, an empty one included,
// is a combination without earthquake.
bool isSeismic(std::string_view combination);

// γRE of an eccentric compression column for its axial compression ratio N/(fc·A) (11.1.6).
double seismicFactor(double axialRatio);

// The window's inputs of a seismic row with N and M times γRE. The calculation reads texts, so
// the loads are scaled in its working units and handed back as texts that it reads as exactly the
// scaled values: each load is the single that the calculation stores for its text (the text read,
// times the factor of its unit, rounded to single), multiplied by γRE in double and rounded to
// single once; its new text is the shortest decimal in the text's own unit that the calculation
// reads back as that single. γRE comes from N/(fc·(b·h)) of the texts' values in working units,
// in double before any rounding to single, as the design of 2010 takes its ratio. A load whose
// scaled single is beyond the single range keeps its text, which gives the calculation's fault as
// it did unscaled.
class SeismicTexts {
  public:
    // Replaces the texts of N and M in `texts` with the scaled ones, which live in this object
    // until its next call; returns γRE.
    double scale(InputTexts& texts);
    // The axial force of the texts before the last scale(), as the calculation stores it (N): the
    // force of the axial compression ratio, which takes no γRE (11.4.16).
    float givenAxialForce() const { return m_givenN; }

  private:
    float m_givenN = 0;
    char m_N[kDoubleTextMax];
    char m_M[kDoubleTextMax];
};

}  // namespace korvane::batch
