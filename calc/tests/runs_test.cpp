// The quick run and the careful run held to each other over every case table and every input of
// the calculation's fuzz corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calculation.h"
#include "case_tables.h"
#include "input_texts.h"
#include "runs_agreement.h"
#include "test_support.h"

namespace korvane {
namespace {

using namespace korvane::testing;
using enum Input;

// A record that a completed calculation of other inputs left, so that a field a run should not
// have written shows.
ColumnDesign prefilled() {
    ColumnDesign record;
    EXPECT_FALSE(calculate(record, with({{N, "2500"}, {L, "7"}})).fault);
    return record;
}

TEST(Runs, AgreeOnEveryCaseTable) {
    std::vector<std::pair<std::string, InputTexts>> sets{
        {"defaults", kDefaultInputs}, {"untested infinities", kUntestedInfinities}};
    for (const auto& c : kReinforcementCases) sets.emplace_back(c.what, c.texts);
    for (const auto& c : kFaultCases) sets.emplace_back(c.what, c.texts);
    for (const auto& c : kTwoFlagCases) sets.emplace_back(c.what, c.texts);
    for (const auto& c : kChainCases) sets.emplace_back(c.what, c.texts);

    for (const ColumnDesign& start : {ColumnDesign{}, prefilled()})
        for (const auto& [what, texts] : sets) {
            SCOPED_TRACE(what);
            EXPECT_EQ(runsDisagree(start, texts), "");
        }
}

TEST(Runs, AgreeOnTheFuzzCorpus) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KORVANE_CALCULATION_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        for (const ColumnDesign& start : {ColumnDesign{}, prefilled()})
            EXPECT_EQ(runsDisagree(start, splitInputTexts(data)), "");
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace korvane
