// The run-time error report: what a command that stopped tells the user, always in Simplified
// Chinese, with a number to quote and a description. The window takes the reporter as a value so
// that the program shows a modal message box and a test can record the report instead.
#pragma once

#include <QString>
#include <functional>

#include "fault.h"
#include "report.h"

class QWidget;

namespace korvane {

struct RunTimeError {
    int number;
    QString description;
    friend bool operator==(const RunTimeError&, const RunTimeError&) = default;
};

// A calculation fault by its kind, with the quantity whose step raised it. Each kind has a number
// of its own that never changes, so that a user can quote it and look it up, and a help text or a
// colleague's note written for one version still fits the next: 6 for an overflow, 11 for a
// division by zero and 5 for an invalid operation such as 0/0 or the root of a negative number.
// The quantity tells the user where to look: "读入" when a typed input (N, M or L) faulted as it
// was converted to working units, "计算" when a step of the calculation did.
RunTimeError runTimeError(const CalcFault& fault);

// A results-file failure keeps the number and the description that the report module gave it.
RunTimeError runTimeError(const FileError& error);

// "运行时错误 11：除数为零（计算 e0 时）"
QString errorReportText(const RunTimeError& error);

using ErrorReporter = std::function<void(QWidget* window, const RunTimeError& error)>;

// The program's reporter: a modal message box over `window` with the one button "确定". It returns
// when the user has dismissed it.
void showErrorBox(QWidget* window, const RunTimeError& error);

}  // namespace korvane
