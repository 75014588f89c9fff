// The check texts of the results file, in English: "ok", or the failures with their figures, and
// the number formats that any text of the failures uses, so that a text in another language shows
// the same figures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "column_checks.h"

namespace korvane::checks {

// What a row says whose own labels the checks cannot read: it is not checked.
inline constexpr std::string_view kWrongGradeText = "seismic_grade must be 1 to 4 or empty";
inline constexpr std::string_view kWrongPositionText =
    "position must be corner or middle or side or empty";

std::string_view wrongLabelText(WrongLabel label);

// The failure text of a face that no layer of bars fits.
inline constexpr std::string_view kBarsDoNotFitText = "bars do not fit in one layer";

// The sign of a bar's diameter, as in "3Φ28".
inline constexpr std::string_view kBarSign = "Φ";

// The side bars of each side face as the results file writes them, "2Φ12 each side", into `out`,
// which must hold kSideBarsTextMax characters; returns the end.
inline constexpr std::size_t kSideBarsTextMax = 64;
char* writeSideBarsText(char* out, const SideBars& bars);

// What a column that passes every check reads.
inline constexpr std::string_view kAllPassedText = "ok";

// kAllPassedText, or the failures joined by "; " with their figures, e.g.
// "rho 5.3% > 5%; axial ratio 0.92 > 0.85 (grade 3)".
std::string checkText(const ColumnChecks& checks);
// The same written to `out`, which must hold kCheckTextMax characters; returns the end. The
// longest text, every failure with figures of hundreds of digits, stays well inside it.
inline constexpr std::size_t kCheckTextMax = 2048;
char* writeCheckText(char* out, const ColumnChecks& checks);
// The text of one failure, which must be among the checks' failures, as a text and into `out`
// (kCheckTextMax characters).
std::string failureText(const ColumnChecks& checks, Failure failure);
char* writeFailureText(char* out, const ColumnChecks& checks, Failure failure);

// The failures of `checks` in their order, each as `text` gives it, joined by `separator`.
using FailureText = std::string (*)(const ColumnChecks&, Failure);
std::string joinedFailures(const ColumnChecks& checks, std::string_view separator,
                           FailureText text);

// `value` to `decimals` places (at most 12), as std::to_chars writes it: as a text, and into
// `out`, which must hold 323 characters; returns the end.
std::string fixed(double value, int decimals);
char* writeFixed(char* out, double value, int decimals);
// `value` to `decimals` places, or to more where fewer would round it onto the limit it passes:
// a text that reads "5.0% > 5%" would say nothing. `out` as for writeFixed.
std::string beyond(double value, double limit, int decimals);
char* writeBeyond(char* out, double value, double limit, int decimals);
// A figure of a column that cannot be checked, as the results file writes its numbers.
std::string shortest(double value);

// The axial force and the capacity it passes, both in kN, to as many places as show N above Nu.
struct ForcePair {
    std::string N;
    std::string Nu;
};
ForcePair forcesBeyond(double N, double Nu);

// The failures' own figures: the steel ratio that fails (of the bars, or of As_req when no layer
// fits) and the out-of-plane capacity that falls short.
double failingSteelRatio(const ColumnChecks& checks);
double failingAxialCapacity(const ColumnChecks& checks);

}  // namespace korvane::checks
