// A schedule's output does not depend on how its number caches happen to be used: a long run,
// in which columns go without their caches and back, gives the bytes of short runs that never do.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "csv_reader.h"
#include "csv_writer.h"
#include "schedule.h"

namespace {

constexpr const char* kHeader = "column,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n";

// The loads are fresh each row, then repeat, then are fresh again: long enough for the caches of
// the columns that follow them to be given up and taken up again.
std::string row(int i) {
    const int load = i < 1000 || i >= 10000 ? 2000 + i : 2000 + i % 7;
    std::string text = "C";
    text += std::to_string(i);
    text += ',';
    text += std::to_string(load);
    text += ',';
    text += std::to_string(100 + load % 300);
    text += ".5,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n";
    return text;
}

std::string run(std::string input) {
    std::string output;
    {
        korvane::csv::Reader in{std::span<char>(input), 1};
        korvane::csv::StringSink sink(output);
        korvane::csv::Writer out(sink);
        korvane::batch::runSchedule(in, out);
        out.flush();
    }
    return output;
}

TEST(Schedule, CachesGivenUpAndTakenUpAgainChangeNoByte) {
    constexpr int kRows = 12000;
    constexpr int kPiece = 200;
    std::string all = kHeader;
    std::string pieces;
    for (int first = 0; first < kRows; first += kPiece) {
        std::string piece = kHeader;
        for (int i = first; i < first + kPiece; ++i) piece += row(i);
        all += piece.substr(std::char_traits<char>::length(kHeader));
        std::string output = run(piece);
        if (first > 0) output.erase(0, output.find('\n') + 1);
        pieces += output;
    }
    EXPECT_EQ(run(all), pieces);
}

}  // namespace
