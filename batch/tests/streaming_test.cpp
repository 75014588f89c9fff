// The tool as a stream end to end: the same message for a record too long on one thread or several,
// from a file or a pipe; rows and errors that come out while a slow writer of the input waits,
// even one that waits for them; and the memory of long records on many threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "tool_run.h"

namespace {

using namespace korvane::batch::test;

const std::string kHeader = "column,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n";
const std::string kInputs = ",3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n";
const std::string kBadRow = "C2,3000,300\n";
const std::string kBadRowMessage =
    "korvane-batch: <stdin>:3: the row has 3 fields where the header has 12\n";
constexpr std::size_t kLimit = std::size_t{1} << 20;  // the longest record

const std::vector<std::string> kJobs{"--jobs=1", "--jobs=4"};

// A record without a line end that runs past the limit, a quote 60 KB beyond it.
std::string overLongSchedule() {
    return kHeader + "C1" + kInputs + std::string(kLimit + 60000, 'x') + '"' +
           std::string(140000, 'y');
}

TEST(Streaming, RecordTooLongFromAFileIsOneMessageOnAnyThreads) {
    for (const std::string& jobs : kJobs) {
        const ToolRun run = runTool({jobs}, overLongSchedule());
        EXPECT_EQ(run.status, 2) << jobs;
        EXPECT_EQ(run.err, "korvane-batch: <stdin>:3: a record longer than 1 MiB\n") << jobs;
    }
}

#ifndef _WIN32
// The tool reading a pipe that the test writes, its output and messages in scratch files.
class PipedTool {
  public:
    explicit PipedTool(const std::vector<std::string>& args)
        : m_out(scratchPath("piped-out")),
          m_err(scratchPath("piped-err")),
          m_tool(pathFromUtf8(KORVANE_BATCH_EXE), args, m_out, m_err) {}
    ~PipedTool() {
        m_tool.closeInput();
        m_tool.wait();
        std::filesystem::remove(m_out);
        std::filesystem::remove(m_err);
    }
    PipedTool(const PipedTool&) = delete;
    PipedTool& operator=(const PipedTool&) = delete;

    PipedProgram& tool() { return m_tool; }
    std::string out() const { return slurp(m_out); }
    std::string err() const { return slurp(m_err); }

  private:
    std::filesystem::path m_out, m_err;
    PipedProgram m_tool;
};

// The same record through a pipe, written in pieces of several sizes, so that the reads end
// before, at and after the quote.
TEST(Streaming, RecordTooLongFromAPipeIsOneMessageOnAnyThreads) {
    const std::string input = overLongSchedule();
    for (const std::string& jobs : kJobs) {
        for (const std::size_t piece : {std::size_t{4096}, std::size_t{65536}, kLimit}) {
            SCOPED_TRACE(jobs + ", pieces of " + std::to_string(piece));
            PipedTool run({jobs});
            ASSERT_TRUE(run.tool().started());
            for (std::size_t at = 0; at < input.size(); at += piece)
                if (!run.tool().write(std::string_view(input).substr(at, piece))) break;
            run.tool().closeInput();
            EXPECT_EQ(run.tool().wait(), 2);
            EXPECT_EQ(run.err(), "korvane-batch: <stdin>:3: a record longer than 1 MiB\n");
        }
    }
}

// A writer of the input that pauses after a malformed row: the message, and the rows before it,
// come out while it waits, on one thread or several.
TEST(Streaming, ErrorComesOutWhileTheInputPauses) {
    for (const std::string& jobs : kJobs) {
        SCOPED_TRACE(jobs);
        PipedTool run({jobs});
        ASSERT_TRUE(run.tool().started());
        ASSERT_TRUE(run.tool().write(kHeader + "C1" + kInputs + kBadRow));
        EXPECT_TRUE(eventually([&] { return run.err() == kBadRowMessage; })) << run.err();
        EXPECT_NE(run.out().find("\nC1,"), std::string::npos);
        EXPECT_EQ(run.tool().wait(), 2);
    }
}

// A writer of the input that waits for each row's result before it writes the next one gets it,
// on one thread or several, rather than both waiting for good.
TEST(Streaming, WriterThatWaitsForEachRowGetsIt) {
    for (const std::string& jobs : kJobs) {
        SCOPED_TRACE(jobs);
        PipedTool run({jobs});
        ASSERT_TRUE(run.tool().started());
        ASSERT_TRUE(run.tool().write(kHeader));
        for (int row = 1; row <= 3; ++row) {
            // The row's mark and the comma after it, as the row and its result begin.
            const std::string mark = std::string("C").append(std::to_string(row)).append(",");
            ASSERT_TRUE(run.tool().write(std::string(mark).append(kInputs, 1)));
            ASSERT_TRUE(eventually([&] { return run.out().find(mark) != std::string::npos; }))
                << "row " << row << " never came out: " << run.out();
        }
        run.tool().closeInput();
        EXPECT_EQ(run.tool().wait(), 0) << run.err();
    }
}

// Rows of about 1 MiB on 256 threads: what the tool holds stays near its bound of 64 MiB in
// flight, where each thread's chunks once held hundreds of MB.
TEST(Streaming, LongRecordsOnManyThreadsStayWithinTheBound) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow and quarantine are memory of its own";
#endif
    constexpr long kMostKiB = 160 << 10;
    PipedTool run({"--jobs=256"});
    ASSERT_TRUE(run.tool().started());
    ASSERT_TRUE(run.tool().write(kHeader));
    const std::string label(kLimit - 1000, 'x');
    for (int row = 0; row < 200; ++row) ASSERT_TRUE(run.tool().write(label + kInputs));
    run.tool().closeInput();
    EXPECT_EQ(run.tool().wait(), 0) << run.err();
    EXPECT_LT(run.tool().peakResidentKiB(), kMostKiB);
}
#endif

}  // namespace
