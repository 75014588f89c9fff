// The check texts and the verdicts of a row in Chinese, with the same figures as the results
// file's English ones (check_text.h): the calculation sheet shows them, and a results workbook
// gives them in its column check_zh. Plain text, which the sheet escapes for HTML.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "column_checks.h"

namespace korvane::checks {

// What a column that passes every check reads.
inline constexpr std::string_view kAllMet = "全部满足";

// Why a row has no bars: no layer of any diameter fits the face.
inline constexpr std::string_view kNoLayer = "一排内无可行配筋";

// What a seismic grade must be, for one that is not.
inline constexpr std::string_view kGradeRange = "应为 1 至 4 或空";

// What the verdict of a row whose calculation stopped reads before its fault.
inline constexpr std::string_view kInterrupted = "计算中断：";

// "一级" to "四级" for the seismic grades 1 to 4.
std::string_view gradeName(int grade);

// kAllMet, or the failures joined by "；" with their figures, e.g. "ρ = 5.3% > 5%".
std::string checkTextInChinese(const ColumnChecks& checks);
// The text of one failure, which must be among the checks' failures.
std::string failureTextInChinese(const ColumnChecks& checks, Failure failure);

// Why a row is not checked: its seismic grade or position is not one the checks read.
std::string wrongLabelInChinese(WrongLabel label);

// A row's verdict as the sheet's summary and a workbook's check_zh give it: for a row with a
// `fault`, kInterrupted and the fault; else its checks' text, or, with none, why its label is
// wrong.
std::string verdictInChinese(const ColumnChecks* checks, std::optional<WrongLabel> wrongLabel,
                             std::string_view fault = {});

}  // namespace korvane::checks
