// Benchmarks of the batch tool's checks: a generated schedule through runSchedule with and without
// the check columns, the checks of one finished record, and the calculation sheet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "calculation.h"
#include "column_checks.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "fd_streams.h"
#include "schedule.h"
#include "sheet.h"
#include "system_io.h"

namespace {

using namespace korvane;
using namespace korvane::batch;

// Plausible columns, as scripts/bench/bench-batch.sh makes them: loads and lengths over a building's
// range, the usual sections and grades, ζb matching the steel. Seeded, so every run is the same.
std::string schedule(int rows) {
    // The engine's sequence is fixed by the standard, but the distributions and the order in which
    // the picks below are evaluated are left to the library and the compiler, so another build may
    // give other rows.
    std::mt19937 random(20240601);
    const auto pick = [&](const auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    static const char* const kB[] = {"300", "350", "400", "450", "500", "550", "600", "700"};
    static const char* const kH[] = {"400", "450", "500", "550", "600", "700", "800", "900"};
    static const char* const kFc[] = {"11.9", "14.3", "16.7", "19.1", "21.1", "23.1", "25.3"};
    static const char* const kFy[] = {"300", "360", "435"};
    static const char* const kZetaB[] = {"0.55", "0.518", "0.482"};
    static const char* const kAs[] = {"35", "40", "45"};
    // Two carried columns, then the eleven inputs in the order in which the calculation takes
    // them; BM_CheckColumn relies on this when it skips two fields.
    std::string text = "column,floor,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n";
    char line[256];
    for (int i = 1; i <= rows; ++i) {
        // One index picks fy, Es and ζb together: 0 gives 300, 210000 and 0.55, and 2 gives 435,
        // 200000 and 0.482. kFy and kZetaB therefore have to keep the same order.
        const std::size_t grade = std::uniform_int_distribution<std::size_t>(0, 2)(random);
        const int floor = std::uniform_int_distribution<int>(1, 40)(random);
        const double n = between(200, 9000), m = between(5, 900), l = between(3, 12);
        // Six letters go with each number: row 1 is C1-B, row 5 is C1-F and row 6 is C2-A, so no
        // two rows share a name.
        std::snprintf(line, sizeof line, "C%d-%c,F%d,%.1f,%.1f,%.2f,%s,%s,%s,%s,%s,0.0033,%s,%s\n",
                      i / 6 + 1, 'A' + i % 6, floor, n, m, l, pick(kB), pick(kH), pick(kFc),
                      kFy[grade], pick(kAs), grade == 0 ? "210000" : "200000", kZetaB[grade]);
        text += line;
    }
    return text;
}

// Gives the string's bytes in order, then 0 once m_at has reached the end. It holds a reference,
// so the string must outlive it.
class MemorySource : public csv::ByteSource {
  public:
    explicit MemorySource(const std::string& bytes) : m_bytes(bytes) {}
    std::size_t read(char* dest, std::size_t capacity) override {
        const std::size_t n = std::min(capacity, m_bytes.size() - m_at);
        std::memcpy(dest, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

  private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

constexpr int kRows = 100000;

// The input is built before the timed loop and the results go to /dev/null, so the figure holds
// the reading, calculating and CSV writing but no disk.
void runRows(benchmark::State& state, const ScheduleOptions& options) {
    const std::string input = schedule(kRows);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    if (!sink) {
        state.SkipWithError("no /dev/null");
        return;
    }
    for (auto _ : state) {
        // One pass uses up a source, so it and the objects around it are made anew each time.
        MemorySource source(input);
        csv::Reader reader(source);
        FdSink results(fileno(sink));
        csv::Writer writer(results);
        const ScheduleResult result = runSchedule(reader, writer, options);
        // Flushed inside the timed part, so that output still held by the writer is paid for in
        // the pass that made it.
        writer.flush();
        benchmark::DoNotOptimize(result);
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_Schedule_Plain(benchmark::State& state) {
    runRows(state, {});
}

void BM_Schedule_Check(benchmark::State& state) {
    ScheduleOptions options;
    options.check = true;
    runRows(state, options);
}

// The checks alone, over the records of the generated schedule that calculate.
void BM_CheckColumn(benchmark::State& state) {
    std::vector<ColumnDesign> records;
    const std::string input = schedule(4096);
    MemorySource source(input);
    csv::Reader reader(source);
    std::vector<std::string_view> fields;
    reader.next(fields);
    while (reader.next(fields)) {
        InputTexts texts;
        for (std::size_t i = 0; i < kInputCount; ++i) texts[i] = fields[i + 2];
        ColumnDesign record;
        if (!calculate(record, texts).fault) records.push_back(record);
    }
    const checks::CheckOptions options;
    std::size_t i = 0;
    for (auto _ : state) {
        const checks::ColumnChecks c = checks::checkColumn(records[i], options);
        benchmark::DoNotOptimize(c);
        // Goes round the records by a comparison, which spares a division in the timed part.
        // records[i] is read without a test, so at least one row has to have calculated.
        if (++i == records.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// The sheet of 1000 rows, with the CSV going nowhere.
void BM_Sheet(benchmark::State& state) {
    constexpr int kSheetRows = 1000;
    const std::string input = schedule(kSheetRows);
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvane-sheet-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sheet.html").string();
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        MemorySource source(input);
        csv::Reader reader(source);
        FdSink results(fileno(sink));
        csv::Writer writer(results);
        // Each pass writes to the same path, so after the loop the file is the one the last pass
        // left.
        SheetWriter sheet(sys::Argument{path, path});
        ScheduleOptions options;
        options.sheet = &sheet;
        options.source = "bench.csv";
        runSchedule(reader, writer, options);
        writer.flush();
        sheet.finish();
    }
    std::fclose(sink);
    // The size has to be taken before the folder is removed. It is the whole file spread over the
    // rows: a sheet of 2500000 bytes gives 2500.
    state.counters["bytes_per_row"] =
        static_cast<double>(std::filesystem::file_size(path)) / kSheetRows;
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * kSheetRows);
}

BENCHMARK(BM_Schedule_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Schedule_Check)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckColumn);
BENCHMARK(BM_Sheet)->Unit(benchmark::kMillisecond);

}  // namespace
