// What both design methods' rows share for the checks: the row's own labels (its seismic grade
// and its position in the frame), read from their columns, and the check columns of a row as
// cells of the results file.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "column_checks.h"
#include "csv_writer.h"
#include "schedule_layout.h"

namespace korvane::batch {

// The fields of a row's labels for the checks: its seismic grade and its position.
struct LabelFields {
    std::size_t grade = kUnset;
    std::size_t position = kUnset;
};

LabelFields labelFieldsOf(const ScheduleHeader& header, const FoundColumns& found);

// A seismic grade: empty for none, or one digit 1 to 4; false for any other text.
// Blanks around it are skipped, as they are in numbers.
bool readGrade(std::string_view text, std::optional<int>& grade);

// A position: empty for a middle or side column, or one of kPositionNames; false for any other
// text. Blanks around it are skipped.
bool readPosition(std::string_view text, checks::Position& position);

// A row's labels, into `labels`; the first that cannot be read, if any.
std::optional<checks::WrongLabel> readLabels(LabelFields labelFields,
                                             const std::vector<std::string_view>& fields,
                                             checks::RowLabels& labels);

// The checks of a designed row, into `rowChecks`, unless one of its labels is wrong; the wrong
// label, if any, which has its error in place of the checks.
std::optional<checks::WrongLabel> checkRow(LabelFields labelFields,
                                           const std::vector<std::string_view>& fields,
                                           const checks::Column& column, checks::Checker& checker,
                                           std::optional<checks::ColumnChecks>& rowChecks);

// The check columns as cells: the figures (in single precision, as figures() rounds them), the
// words and the check text; for a row with a wrong label its error after empty cells; for a
// faulted row empty cells.
void writeCheckCells(csv::Writer& out, const checks::ColumnChecks& checks);
void writeWrongLabelCells(csv::Writer& out, checks::WrongLabel label);
void writeEmptyCheckCells(csv::Writer& out);

// A row's verdict in Chinese as its last field, kChineseCheckColumn: for a faulted row its
// `fault` in Chinese where the sheet gives it so, else its checks or its wrong label.
void writeChineseVerdict(csv::Writer& out, const checks::ColumnChecks* checks,
                         std::optional<checks::WrongLabel> wrongLabel, std::string_view fault);

}  // namespace korvane::batch
