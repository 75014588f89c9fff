// Benchmarks of the calculation command: the whole chain from the eleven input texts to As, and the
// lenient reading on its own, inline as the calculation reads its texts.
#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "calculation.h"
#include "fast/short_text.h"

namespace {

using korvane::calculate;
using korvane::ColumnDesign;
using korvane::DesignCase;
using korvane::InputTexts;
using korvane::kDefaultInputs;

// Each set takes a different way through the calculation, so that a cost on one path alone shows.
constexpr InputTexts kLargeInputs{"1000", "400", "12",     "400",    "700", "14.3",
                                  "300",  "35",  "0.0033", "200000", "0.55"};
constexpr InputTexts kLargeAfterCheckInputs{"918.632", "300", "4.2",    "320",    "400", "14.3",
                                            "300",     "35",  "0.0033", "200000", "0.55"};
// An empty N stops the calculation at e0, after every input has been read.
constexpr InputTexts kFaultInputs{"",    "300", "4.2",    "400",    "600", "14.3",
                                  "300", "35",  "0.0033", "200000", "0.55"};

// `expected` is the case the inputs must reach, or no value for a fault, so that a figure cannot
// silently come from another path than its name says.
void runCalculation(benchmark::State& state, const InputTexts& texts,
                    std::optional<DesignCase> expected) {
    ColumnDesign record;
    const auto check = calculate(record, texts);
    const bool asExpected =
        expected ? !check.fault && check.designCase == *expected : !!check.fault;
    if (!asExpected) {
        state.SkipWithError("the inputs do not take the intended path");
        return;
    }
    for (auto _ : state) {
        const auto outcome = calculate(record, texts);
        benchmark::DoNotOptimize(outcome);
        benchmark::ClobberMemory();
    }
}

void BM_Calculate_Defaults(benchmark::State& state) {
    runCalculation(state, kDefaultInputs, DesignCase::Small);
}
void BM_Calculate_Large(benchmark::State& state) {
    runCalculation(state, kLargeInputs, DesignCase::Large);
}
void BM_Calculate_LargeAfterCheck(benchmark::State& state) {
    runCalculation(state, kLargeAfterCheckInputs, DesignCase::LargeAfterCheck);
}
void BM_Calculate_FaultEmptyN(benchmark::State& state) {
    runCalculation(state, kFaultInputs, std::nullopt);
}
BENCHMARK(BM_Calculate_Defaults);
BENCHMARK(BM_Calculate_Large);
BENCHMARK(BM_Calculate_LargeAfterCheck);
BENCHMARK(BM_Calculate_FaultEmptyN);

void BM_ReadLenient(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        std::string_view input = text;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(korvane::fast::readLenientInline(input));
    }
}
BENCHMARK_CAPTURE(BM_ReadLenient, integer, std::string_view("3000"));
BENCHMARK_CAPTURE(BM_ReadLenient, decimal, std::string_view("14.3"));
BENCHMARK_CAPTURE(BM_ReadLenient, small_decimal, std::string_view("0.0033"));
BENCHMARK_CAPTURE(BM_ReadLenient, exponent, std::string_view("2.0E5"));
BENCHMARK_CAPTURE(BM_ReadLenient, blanks, std::string_view(" 3 000"));
BENCHMARK_CAPTURE(BM_ReadLenient, empty, std::string_view(""));

// All eleven default texts, the reading share of one calculation.
void BM_ReadLenient_DefaultTexts(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view text : kDefaultInputs) {
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(korvane::fast::readLenientInline(text));
        }
    }
}
BENCHMARK(BM_ReadLenient_DefaultTexts);

}  // namespace
