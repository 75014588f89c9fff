/*
 * Turns a row's label fields into a grade and a position, runs the checks on its designed column,
 * and writes the outcome as cells. checkRow() parses both labels before it calls the checker, so a
 * row ends with either its checks or one wrong label, and the caller picks the cell writer to
 * match. The writers add fields only; ending the row stays with the caller.
 */
#include "row_checks.h"

#include <iterator>
#include <string>

#include "check_text.h"
#include "check_texts_zh.h"
#include "grades.h"
#include "number_text.h"
#include "schedule.h"

namespace korvane::batch {
namespace {

// A figure without a value becomes an empty cell, not a zero.
void writeFigure(csv::Writer& out, std::optional<float> value) {
    char text[kNumberTextMax];
    out.plainField(value ? std::string_view(text, writeNumberText(text, *value)) : "");
}

}  // namespace

LabelFields labelFieldsOf(const ScheduleHeader& header, const FoundColumns& found) {
    return {firstCarried(header, found, kSeismicGradeColumn),
            firstCarried(header, found, kPositionColumn)};
}

bool readGrade(std::string_view text, std::optional<int>& grade) {
    text = code2010::trimmed(text);
    // Cleared before the tests, so a refused text leaves no grade from an earlier call.
    grade.reset();
    if (text.empty()) return true;
    // The length is tested first: "3" gives '3' - '0' = 3, while "12" and "1.0" are refused.
    if (text.size() != 1 || text[0] < '0' + checks::kFirstSeismicGrade ||
        text[0] > '0' + checks::kLastSeismicGrade)
        return false;
    grade = text[0] - '0';
    return true;
}

bool readPosition(std::string_view text, checks::Position& position) {
    text = code2010::trimmed(text);
    // Empty and unknown texts both leave this default; only the return value tells them apart.
    position = checks::Position::MiddleOrSide;
    if (text.empty()) return true;
    for (const checks::PositionName& named : checks::kPositionNames)
        if (text == named.name) {
            position = named.position;
            return true;
        }
    return false;
}

std::optional<checks::WrongLabel> readLabels(LabelFields labelFields,
                                             const std::vector<std::string_view>& fields,
                                             checks::RowLabels& labels) {
    // kUnset must be ruled out before indexing; without the column the label keeps its default.
    // The grade is read first, so a row with both labels wrong reports the grade.
    if (labelFields.grade != kUnset && !readGrade(fields[labelFields.grade], labels.seismicGrade))
        return checks::WrongLabel::SeismicGrade;
    if (labelFields.position != kUnset &&
        !readPosition(fields[labelFields.position], labels.position))
        return checks::WrongLabel::Position;
    return std::nullopt;
}

std::optional<checks::WrongLabel> checkRow(LabelFields labelFields,
                                           const std::vector<std::string_view>& fields,
                                           const checks::Column& column, checks::Checker& checker,
                                           std::optional<checks::ColumnChecks>& rowChecks) {
    checks::RowLabels labels;
    if (const std::optional<checks::WrongLabel> wrong = readLabels(labelFields, fields, labels))
        return wrong;
    // emplace() replaces the previous row's checks. The early return above leaves rowChecks as it
    // was, so callers that reuse it reset it first.
    checker.check(column, labels, rowChecks.emplace());
    return std::nullopt;
}

// The cells are spelled out in column order, so a change to kCheckColumns needs the same change
// here.
void writeCheckCells(csv::Writer& out, const checks::ColumnChecks& c) {
    const checks::CheckFigures f = checks::figures(c);
    writeFigure(out, f.As_min);
    writeFigure(out, f.As_req);
    out.plainField(checks::governsName(c));
    writeFigure(out, f.barCount);
    writeFigure(out, f.barDiameter);
    writeFigure(out, f.As_provided);
    char sideBars[checks::kSideBarsTextMax];
    out.plainField(c.sideBars ? std::string_view(sideBars, checks::writeSideBarsText(
                                                               sideBars, *c.sideBars))
                              : "");
    for (const std::optional<float>& value : {f.rho, f.mu_N, f.phi, f.Nu, f.capacityRatio})
        writeFigure(out, value);
    out.field(checks::checkText(c));
}

void writeWrongLabelCells(csv::Writer& out, checks::WrongLabel label) {
    // Stops one short of the column count, leaving the last column for the error.
    for (std::size_t i = 0; i + 1 < std::size(kCheckColumns); ++i) out.plainField({});
    out.field(checks::wrongLabelText(label));
}

void writeEmptyCheckCells(csv::Writer& out) {
    for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) out.plainField({});
}

void writeChineseVerdict(csv::Writer& out, const checks::ColumnChecks* checks,
                         std::optional<checks::WrongLabel> wrongLabel, std::string_view fault) {
    out.field(checks::verdictInChinese(checks, wrongLabel, fault));
}

}  // namespace korvane::batch
