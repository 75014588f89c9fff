// Benchmarks of the report command without its drawing: the whole append with the flush to the
// disk, and the building and encoding alone to show what the flush costs.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "calculation.h"
#include "report.h"

namespace {

korvane::ColumnDesign workedDesign() {
    korvane::ColumnDesign record;
    korvane::calculate(record, korvane::kDefaultInputs);
    return record;
}

const QTime kTime(14, 5, 9);

void BM_Report_BuildAndEncode(benchmark::State& state) {
    const korvane::ColumnDesign record = workedDesign();
    for (auto _ : state) {
        auto bytes = korvane::encodeReport(korvane::reportLines(record, kTime));
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Report_BuildAndEncode);

// The results file lives in the temporary folder (TMPDIR), so the figure is that disk's.
void BM_Report_WriteAndFlush(benchmark::State& state) {
    const korvane::ColumnDesign record = workedDesign();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1柱子钢筋计算结果.txt"));
    for (auto _ : state) {
        if (const auto error = korvane::writeReport(record, kTime, path)) {
            state.SkipWithError(error->description.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_Report_WriteAndFlush)->UseRealTime();

}  // namespace
