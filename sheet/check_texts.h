// The sheet's texts of the checks and of the calculation's faults, in Chinese, with the same
// figures as the results file's English ones. Plain text, for Html::text().
#pragma once

#include <string>
#include <string_view>

#include "column_checks.h"
#include "fault.h"

namespace korvane::sheet {

// What a column that passes every check reads.
inline constexpr std::string_view kAllMet = "全部满足";

// kAllMet, or the failures joined by "；" with their figures, e.g. "ρ = 5.3% > 5%".
std::string checkTextInChinese(const checks::ColumnChecks& checks);
// The text of one failure, which must be among the checks' failures.
std::string failureTextInChinese(const checks::ColumnChecks& checks, checks::Failure failure);

// Why a row is not checked: its seismic grade or position is not one the checks read.
std::string wrongLabelInChinese(checks::WrongLabel label);

// A fault of the calculation: "e0 处除以零".
std::string describeInChinese(const CalcFault& fault);

}  // namespace korvane::sheet
