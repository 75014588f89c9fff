// Several threads give one thread's output, messages and exit status, over generated schedules
// that put their hardest records across the edges of the chunks the threads take: quoted fields
// with LF and CR LF inside and doubled quotes, CR LF record ends, blank lines, faulted rows, rows
// that fail a check, cells that are not numbers, rows of empty cells, and now and then a malformed
// record; in the window's method, with seismic combinations, read leniently, and in the code's
// method of 2010. Seeded, so a failure comes back the same.
//
// The tool reads a file in reads of kParallelChunkBytes after a first one of a multiple of it, and
// a chunk ends at the last record end of the bytes read so far: the edges are at the multiples of
// kParallelChunkBytes, and a record across one is cut by the chunk before it and read whole by the
// one after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parallel.h"
#include "tool_run.h"

#include "seeded_dice.h"

namespace korvane::batch {
namespace {

// What a generated schedule is made of in each design method: the header, the texts of the third
// column (a seismic grade, which the checks read, or a combination), and the inputs of rows that
// calculate in either case, that fault, and, with the checks, that fail one.
struct Format {
    const char* name;
    std::string header;
    std::vector<std::string> tags;
    std::vector<std::string> rowInputs;
    std::vector<std::string> args;  // the method's
    bool checks;                    // odd seeds run with --check
};

const Format kFormats[] = {
    {"window",
     "id,note,seismic_grade,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
     {"", "3", " 4 ", "5"},
     {
         "3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "500,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "8000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         ",300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         ",,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "\"3,000\",-300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "\xEF\xBC\x93\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90,-300,4.2,400,600,14.3,300,35,0.0033,"
         "200000,0.55",
     },
     {},
     true},
    {"window, read leniently",
     "id,note,seismic_grade,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
     {"", "3", " 4 ", "5"},
     {
         "3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "\"3,000\",-300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         ",,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
     },
     {"--lenient"},
     true},
    {"window, seismic combinations",
     "id,note,combination,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b",
     {"", "seismic", " Seismic ", "basic"},
     {
         "3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "300.7,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         "8000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
         ",300,4.2,400,600,14.3,300,35,0.0033,200000,0.55",
     },
     {},
     false},
    {"code 2010",
     "id,note,combination,N,M2,M1,L,b,h,a_s,concrete,steel",
     {"", "seismic", " Seismic ", "basic"},
     {
         "3000,300,,4.2,400,600,35,C30,HRB335",
         "300,250,250,4.8,400,600,40,C30,HRB400",
         "1500,450,-150,5.4,400,600,40,C40,HRB500",
         "4500,400,300,6,400,600,40,C70,HRB500",
         "0,300,,4.2,400,600,35,C30,HRB335",
         "3000,300,,4.2,400,600,35,C32,HRB335",
         "\xEF\xBC\x93\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90,-300,,4.2,400,600,35,C30,HRB335",
         "#N/A,300,,4.2,400mm,600,35,C30,HRB335",
     },
     {"--code", "2010"},
     false},
};

const char* const kLineEnds[] = {"\n", "\r\n"};
// What a quoted note holds besides letters.
const char* const kQuotedPieces[] = {"x", "y z", "\n", "\r\n", "\"\"", ",", "\xE6\x9F\xB1"};

enum class Fault {
    None,
    FieldCount,         // a row with a field more than the header
    StrayQuote,         // a quote inside an unquoted field
    QuoteLeftOpen,      // a quoted field never closed, the quotes of the notes after it out of step
    QuoteOpenToTheEnd,  // the same, with no quote after it for more than the longest record
};

// The bytes of a record: `head`, then the padding, then `feature`, then `tail`. The padding puts
// the byte `cut` of the feature at an edge.
struct Straddling {
    std::string head;
    std::string feature;
    std::size_t cut;
    std::string tail;
};

class ScheduleMaker {
  public:
    ScheduleMaker(std::uint32_t seed, const Format& format) : m_dice(seed), m_format(format) {}

    // About `edges` chunks' worth of rows, each edge straddled, the fault at one of them. A quote
    // open to the end ends the schedule: rows without a quote follow it for more than the longest
    // record.
    std::string make(std::size_t edges, Fault fault) {
        m_text = m_format.header + m_dice.pick(kLineEnds);
        const std::size_t faultEdge = 1 + m_dice.below(edges);
        for (std::size_t edge = 1; edge <= edges; ++edge) {
            const std::size_t at = edge * kParallelChunkBytes;
            while (m_text.size() + kReach < at) row(true);
            straddle(at, edge == faultEdge ? fault : Fault::None);
            if (edge == faultEdge && fault == Fault::QuoteOpenToTheEnd) {
                const std::size_t end = m_text.size() + csv::Reader::kMaxRecordBytes + kReach;
                while (m_text.size() < end) row(false);
                return m_text;
            }
        }
        for (int i = 0; i < 50; ++i) row(true);
        return m_text;
    }

  private:
    // A row is shorter than this, so that a record that straddles an edge starts this near it.
    static constexpr std::size_t kReach = 400;

    const std::string& pick(const std::vector<std::string>& items) {
        return items[m_dice.below(items.size())];
    }

    // Each choice is a statement of its own, so that the choices come in one order everywhere.
    std::string id() {
        std::string text = "C";
        text += std::to_string(++m_rows);
        return text;
    }
    std::string tail() {
        std::string text = ",";
        text += pick(m_format.tags);
        text += ',';
        text += pick(m_format.rowInputs);
        text += m_dice.pick(kLineEnds);
        return text;
    }
    std::string quotedPieces(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += m_dice.pick(kQuotedPieces);
        return text;
    }

    // A row that straddles nothing: a note empty, plain or, when `quotes`, quoted with line ends
    // and doubled quotes; now and then a blank line or a record of empty fields before it.
    void row(bool quotes) {
        if (m_dice.oneIn(20)) m_text += m_dice.pick(kLineEnds);
        if (m_dice.oneIn(30)) {
            m_text.append(static_cast<std::size_t>(
                              std::count(m_format.header.begin(), m_format.header.end(), ',')),
                          ',');
            m_text += m_dice.pick(kLineEnds);
        }
        m_text += id();
        m_text += ',';
        switch (m_dice.below(quotes ? 3 : 2)) {
            case 0:
                break;
            case 1:
                m_text += "note ";
                m_text += std::to_string(m_dice.below(1000));
                break;
            default:
                m_text += '"';
                m_text += quotedPieces(1 + m_dice.below(6));
                m_text += '"';
                break;
        }
        m_text += tail();
    }

    Straddling straddling(Fault fault) {
        const std::string grade = pick(m_format.tags);
        const std::string inputs = pick(m_format.rowInputs);
        const std::string end = m_dice.pick(kLineEnds);
        const std::string head = id() + ",";
        std::string before = "\"";
        before += quotedPieces(m_dice.below(4));
        std::string after = quotedPieces(m_dice.below(4));
        after += "\",";
        after += grade;
        after += ',';
        after += inputs;
        const std::string fields = "," + grade + "," + inputs;
        switch (fault) {
            case Fault::FieldCount:
                return {head + before, "\r\n", 1, after + ",9" + end};
            case Fault::StrayQuote:
                return {head, "a\"b", 2, tail()};
            case Fault::QuoteLeftOpen:
            case Fault::QuoteOpenToTheEnd:
                return {head, ",\"open", 2, end};
            case Fault::None:
                break;
        }
        switch (m_dice.below(5)) {
            case 0:  // a CR LF inside quotes, the edge between the two
                return {head + before, "\r\n", 1, after + end};
            case 1:  // an LF inside quotes, the edge after it
                return {head + before, "\n", 1, after + end};
            case 2:  // a doubled quote, the edge between its quotes
                return {head + before, "\"\"", 1, after + end};
            case 3:  // a CR LF record end, the edge between the two
                return {head, fields + "\r\n", fields.size() + 1, ""};
            default:  // a record end just before the edge
                return {head, fields + end, fields.size() + end.size(), ""};
        }
    }

    // The next record with the edge at `at` where the fault, or the kind of straddling, puts it.
    void straddle(std::size_t at, Fault fault) {
        const Straddling s = straddling(fault);
        m_text += s.head;
        if (m_text.size() + s.cut > at) {
            ADD_FAILURE() << "the record that straddles the edge at " << at << " starts after it";
            return;
        }
        m_text.append(at - s.cut - m_text.size(), 'x');
        m_text += s.feature;
        m_text += s.tail;
    }

    SeededDice m_dice;
    const Format& m_format;
    std::string m_text;
    int m_rows = 0;
};

constexpr Fault kFaults[] = {Fault::None, Fault::FieldCount, Fault::StrayQuote,
                             Fault::QuoteLeftOpen, Fault::QuoteOpenToTheEnd};
constexpr std::uint32_t kSeeds = 10;
constexpr std::size_t kEdges = 9;
const char* const kJobs[] = {"2", "4", "7"};

TEST(BatchJobs, SeveralThreadsGiveWhatOneGivesAcrossChunkEdges) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
            const Fault fault = kFaults[seed % std::size(kFaults)];
            const std::string input = ScheduleMaker(seed, format).make(kEdges, fault);
            std::vector<std::string> args = format.args;
            if (format.checks && seed % 2 == 1) args.push_back("--check");
            args.push_back("--jobs=1");
            const test::ToolRun one = test::runTool(args, input);
            // A schedule without a fault ends well; one with a fault stops with a message.
            EXPECT_EQ(one.status == 2, fault != Fault::None) << "seed " << seed << ": " << one.err;
            for (const char* jobs : kJobs) {
                args.back() = std::string("--jobs=") + jobs;
                const test::ToolRun several = test::runTool(args, input);
                EXPECT_EQ(several.status, one.status) << "seed " << seed << ", --jobs " << jobs;
                EXPECT_EQ(several.err, one.err) << "seed " << seed << ", --jobs " << jobs;
                EXPECT_TRUE(several.out == one.out)
                    << "seed " << seed << ", --jobs " << jobs << ": the output differs";
            }
        }
    }
}

}  // namespace
}  // namespace korvane::batch
