// How the sheet writes the quantities' symbols in HTML, the chosen bars and the seismic grades.
#pragma once

#include <string>
#include <string_view>

#include "column_checks.h"

namespace korvane::sheet {

inline constexpr std::string_view kN = "<i>N</i>";
inline constexpr std::string_view kM = "<i>M</i>";
inline constexpr std::string_view kL = "<i>L</i>";
inline constexpr std::string_view kB = "<i>b</i>";
inline constexpr std::string_view kH = "<i>h</i>";
inline constexpr std::string_view kH0 = "<i>h</i><sub>0</sub>";
inline constexpr std::string_view kFc = "<i>f</i><sub>c</sub>";
inline constexpr std::string_view kFy = "<i>f</i><sub>y</sub>";
inline constexpr std::string_view kAlphaS = "<i>α</i><sub>s</sub>";
inline constexpr std::string_view kEpsU = "<i>ε</i><sub>u</sub>";
inline constexpr std::string_view kEs = "<i>E</i><sub>s</sub>";
inline constexpr std::string_view kZetaB = "<i>ζ</i><sub>b</sub>";
inline constexpr std::string_view kZeta = "<i>ζ</i>";
inline constexpr std::string_view kE0 = "<i>e</i><sub>0</sub>";
inline constexpr std::string_view kEa = "<i>e</i><sub>a</sub>";
inline constexpr std::string_view kEi = "<i>e</i><sub>i</sub>";
inline constexpr std::string_view kE = "<i>e</i>";
inline constexpr std::string_view kEta = "<i>η</i>";
inline constexpr std::string_view kZeta1 = "<i>ζ</i><sub>1</sub>";
inline constexpr std::string_view kZeta2 = "<i>ζ</i><sub>2</sub>";
inline constexpr std::string_view kAs = "<i>A</i><sub>s</sub>";
inline constexpr std::string_view kAsPrime = "<i>A</i>′<sub>s</sub>";
inline constexpr std::string_view kA = "<i>A</i>";
inline constexpr std::string_view kNb = "<i>N</i><sub>b</sub>";
inline constexpr std::string_view kNu = "<i>N</i><sub>u</sub>";
inline constexpr std::string_view kPhi = "<i>φ</i>";
inline constexpr std::string_view kRho = "<i>ρ</i>";
inline constexpr std::string_view kMuN = "<i>μ</i><sub>N</sub>";
inline constexpr std::string_view kXi = "<i>ξ</i>";
inline constexpr std::string_view kX = "<i>x</i>";
inline constexpr std::string_view kAsMin = "<i>A</i><sub>s,min</sub>";
inline constexpr std::string_view kAlpha1 = "<i>α</i><sub>1</sub>";
inline constexpr std::string_view kBeta1 = "<i>β</i><sub>1</sub>";
inline constexpr std::string_view kXiB = "<i>ξ</i><sub>b</sub>";
inline constexpr std::string_view kA_s = "<i>a</i><sub>s</sub>";
inline constexpr std::string_view kA_sPrime = "<i>a</i>′<sub>s</sub>";
inline constexpr std::string_view kFyPrime = "<i>f</i>′<sub>y</sub>";
inline constexpr std::string_view kEsPrime = "<i>e</i>′<sub>s</sub>";
inline constexpr std::string_view kSigmaS = "<i>σ</i><sub>s</sub>";
inline constexpr std::string_view kMuLimit = "[<i>μ</i><sub>N</sub>]";
inline constexpr std::string_view kAsReq = "<i>A</i><sub>s,req</sub>";
inline constexpr std::string_view kAsProv = "<i>A</i><sub>s,prov</sub>";

// Why a row has no bars: no layer of any diameter fits the face.
inline constexpr std::string_view kNoLayer = "一排内无可行配筋";

// What a seismic grade must be, for one that is not.
inline constexpr std::string_view kGradeRange = "应为 1 至 4 或空";

// The bars of one face, e.g. "3Φ28", and the side bars of one side face, e.g. "1Φ12".
std::string barsText(const checks::BarChoice& bars);
std::string barsText(const checks::SideBars& bars);

// "一级" to "四级" for the seismic grades 1 to 4.
std::string_view gradeName(int grade);

}  // namespace korvane::sheet
