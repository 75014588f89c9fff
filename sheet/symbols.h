// How the sheet writes the quantities' symbols, the chosen bars and the seismic grades. A symbol is
// plain text, as the window's report writes it ("h0", "fc", "ζb"): the same in the tables, in the
// captions and inside the drawings, where HTML markup would end the SVG.
#pragma once

#include <string>
#include <string_view>

#include "check_texts_zh.h"
#include "column_checks.h"
#include "column_design.h"

namespace korvane::sheet {

// The symbol of a field of the record, as kFields gives it.
constexpr std::string_view symbolOf(Field member) {
    return fieldInfo(member).symbol;
}

inline constexpr std::string_view kN = symbolOf(&ColumnDesign::N);
inline constexpr std::string_view kM = symbolOf(&ColumnDesign::M);
inline constexpr std::string_view kL = symbolOf(&ColumnDesign::L);
inline constexpr std::string_view kB = symbolOf(&ColumnDesign::b);
inline constexpr std::string_view kH = symbolOf(&ColumnDesign::h);
inline constexpr std::string_view kH0 = symbolOf(&ColumnDesign::h0);
inline constexpr std::string_view kFc = symbolOf(&ColumnDesign::fc);
inline constexpr std::string_view kFy = symbolOf(&ColumnDesign::fy);
inline constexpr std::string_view kAlphaS = symbolOf(&ColumnDesign::a_s);
inline constexpr std::string_view kEpsU = symbolOf(&ColumnDesign::eps_u);
inline constexpr std::string_view kEs = symbolOf(&ColumnDesign::Es);
inline constexpr std::string_view kZetaB = symbolOf(&ColumnDesign::zeta_b);
inline constexpr std::string_view kZeta = symbolOf(&ColumnDesign::zeta);
inline constexpr std::string_view kE0 = symbolOf(&ColumnDesign::e0);
inline constexpr std::string_view kEa = symbolOf(&ColumnDesign::ea);
inline constexpr std::string_view kEi = symbolOf(&ColumnDesign::ei);
inline constexpr std::string_view kE = symbolOf(&ColumnDesign::e);
inline constexpr std::string_view kEta = symbolOf(&ColumnDesign::eta);
inline constexpr std::string_view kZeta1 = symbolOf(&ColumnDesign::zeta1);
inline constexpr std::string_view kZeta2 = symbolOf(&ColumnDesign::zeta2);
inline constexpr std::string_view kAs = symbolOf(&ColumnDesign::As);
inline constexpr std::string_view kNb = symbolOf(&ColumnDesign::Nb);
// The symbols of the checks and of the code's method, which the record has no field for.
inline constexpr std::string_view kAsPrime = "As′";
inline constexpr std::string_view kA = "A";
inline constexpr std::string_view kNu = "Nu";
inline constexpr std::string_view kPhi = "φ";
inline constexpr std::string_view kRho = "ρ";
inline constexpr std::string_view kRhoMin = "ρmin";
inline constexpr std::string_view kMuN = "μN";
inline constexpr std::string_view kXi = "ξ";
inline constexpr std::string_view kX = "x";
inline constexpr std::string_view kAsMin = "As,min";
inline constexpr std::string_view kAlpha1 = "α1";
inline constexpr std::string_view kBeta1 = "β1";
inline constexpr std::string_view kXiB = "ξb";
inline constexpr std::string_view kA_s = "as";
inline constexpr std::string_view kA_sPrime = "as′";
inline constexpr std::string_view kFyPrime = "fy′";
inline constexpr std::string_view kEsPrime = "es′";
inline constexpr std::string_view kSigmaS = "σs";
inline constexpr std::string_view kMuLimit = "[μN]";
inline constexpr std::string_view kAsReq = "As,req";
inline constexpr std::string_view kAsProv = "As,prov";

// What stands between two symbols written side by side, a product: "fc·b·h0".
inline constexpr std::string_view kTimes = "·";

// The Chinese texts of the checks, which the sheet shares with the results workbook.
using checks::checkTextInChinese;
using checks::failureTextInChinese;
using checks::gradeName;
using checks::kAllMet;
using checks::kGradeRange;
using checks::kInterrupted;
using checks::kNoLayer;
using checks::verdictInChinese;
using checks::wrongLabelInChinese;

// The bars of one face, e.g. "3Φ28", and the side bars of one side face, e.g. "1Φ12".
std::string barsText(const checks::BarChoice& bars);
std::string barsText(const checks::SideBars& bars);

}  // namespace korvane::sheet
