// The calculation report: the 23 report lines built from the design record, their code page 936
// bytes, the append to the results file, and the texts of the two result captions. Qt Core only,
// no widgets: the window draws the time and sets the captions with what this module returns.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

#include "column_design.h"

namespace korvane {

// The 23 lines of one report, without line ends: text lines between double quotes, the time line
// "#hh:mm:ss#", and number lines by numberText. Reads the record only.
QStringList reportLines(const ColumnDesign& record, QTime timeOfDay);

// The lines in code page 936 (GBK), each followed by CR LF, without a byte-order mark; nullopt
// when a character has no code page 936 form (or no converter exists).
std::optional<QByteArray> encodeReport(const QStringList& lines);

// A results-file failure, for the window's error report: a number and a short Simplified Chinese
// description that names the path and the reason. The number is the system's error number of the
// failing call. On POSIX systems that is errno (ENOENT, EACCES, ENOSPC, EFBIG, ...), with a path
// that is not a regular file reported as EINVAL and a lock that another program holds for more than
// 5 seconds as EWOULDBLOCK; on Windows the Win32 error code (ERROR_PATH_NOT_FOUND, ...), with a
// folder reported as ERROR_DIRECTORY, something other than a file on a disk as
// ERROR_INVALID_FUNCTION and the lock as ERROR_LOCK_VIOLATION. A report that cannot be put into
// code page 936 is EILSEQ (ERROR_NO_UNICODE_TRANSLATION on Windows).
struct FileError {
    int number;
    QString description;
};

// Appends the bytes in one write to the file at `path` (created when absent), under an exclusive
// lock, flushed to the disk before it returns. On any failure the file is left exactly as it was
// and the error is returned.
std::optional<FileError> appendToResultsFile(const QString& path, const QByteArray& bytes);

// Where the results file lives on this system ("d:\1柱子钢筋计算结果.txt" on Windows, the file
// "1柱子钢筋计算结果.txt" in the home directory elsewhere). Decided here and nowhere else. Empty
// when the user has no home folder; a report to an empty path is an error that says so.
QString resultsFilePath();

// The report command without the drawing: builds, encodes and appends the report for `record`
// at `timeOfDay`. Returns the error, if any; the caller sets the captions only on success.
std::optional<FileError> writeReport(const ColumnDesign& record, QTime timeOfDay,
                                     const QString& path);

// "计算结果需钢筋最少横截面积As=" and "计算结果需钢筋最少横截面积As'=" followed by captionText(As).
QString captionAs(float As);
QString captionAsPrime(float As);

}  // namespace korvane
