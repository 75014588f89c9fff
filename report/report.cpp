// The report's lines, texts and code page 936 bytes, the results file location and the report
// command without its drawing.
#include "report.h"

#include <QDir>

#include "code_page_936.h"
#include "korvane_version.h"
#include "number_text.h"
#include "results_file_system.h"

namespace korvane {

namespace {

const QString kWelcome = QStringLiteral(" 很高兴你使用本Korvane软件。如有疑问，请和Orlek联系。");
const QString kContact =
    QStringLiteral(" Korvane 柱子配筋计算 版本 " KORVANE_VERSION_TEXT " 联系：support@korvane.invalid");
const QString kInputHeader = QStringLiteral(" 输入的数据如下：N M L b h fc fy αs εu Es ζb");
const QString kAnalysisHeader = QStringLiteral(" 计算数据如下：ei η e ζ");
const QString kResultHeader = QStringLiteral(" 计算结果需钢筋最少横截面积如下：As  As' ");

QString textLine(const QString& text) {
    return u'"' + text + u'"';
}

QString numberLine(float value) {
    return QString::fromStdString(numberText(value));
}

}  // namespace

QStringList reportLines(const ColumnDesign& record, QTime timeOfDay) {
    QStringList lines;
    lines.reserve(23);
    lines << textLine(kWelcome) << u'#' + timeOfDay.toString(u"hh:mm:ss") + u'#'
          << textLine(kContact) << textLine(kInputHeader);
    for (int i = InputEcho::kFirst; i <= InputEcho::kLast; ++i)
        lines << numberLine(record.inputEcho[i]);
    lines << textLine(kAnalysisHeader) << numberLine(record.ei) << numberLine(record.eta)
          << numberLine(record.e) << numberLine(record.zeta);
    // One value for both faces: the program keeps no separate As'.
    lines << textLine(kResultHeader) << numberLine(record.As) << numberLine(record.As);
    return lines;
}

std::optional<QByteArray> encodeReport(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        // A '?' in place of a character would be a silently wrong report: refuse it instead.
        const std::optional<QByteArray> encoded = toCodePage936(line);
        if (!encoded) return std::nullopt;
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

QString resultsFilePath() {
    // Computed on first use and kept, so that a change of HOME during a session cannot split the
    // reports over two files.
    static const QString path = [] {
        const QString folder = results_file_system::resultsFolder();
        if (folder.isEmpty()) return QString();
#ifdef Q_OS_WIN
        return folder + QStringLiteral("1柱子钢筋计算结果.txt");
#else
        return QDir(folder).filePath(QStringLiteral("1柱子钢筋计算结果.txt"));
#endif
    }();
    return path;
}

std::optional<FileError> writeReport(const ColumnDesign& record, QTime timeOfDay,
                                     const QString& path) {
    if (path.isEmpty())
        return FileError{results_file_system::kNoResultsFolder,
                         QStringLiteral("无法确定结果文件的位置：没有主目录")};
    const std::optional<QByteArray> bytes = encodeReport(reportLines(record, timeOfDay));
    if (!bytes)
        return FileError{results_file_system::kNoCodePage936Form,
                         QStringLiteral("无法写入结果文件 %1：报告无法转换为GBK编码")
                             .arg(QDir::toNativeSeparators(path))};
    return appendToResultsFile(path, *bytes);
}

QString captionAs(float As) {
    return QStringLiteral("计算结果需钢筋最少横截面积As=") +
           QString::fromStdString(captionText(As));
}

QString captionAsPrime(float As) {
    return QStringLiteral("计算结果需钢筋最少横截面积As'=") +
           QString::fromStdString(captionText(As));
}

}  // namespace korvane
