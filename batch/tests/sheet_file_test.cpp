// The sheet's file end to end: written under a name of its own and given the sheet's name only when
// complete, so that an old sheet keeps every byte through a run that fails or is stopped; never
// the file that the results go to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "tool_run.h"

#ifndef _WIN32
#include <csignal>
#endif

namespace {

using namespace korvane::batch::test;

const std::string kHeader = "column,N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n";
const std::string kRow = "C1,3000,300,4.2,400,600,14.3,300,35,0.0033,200000,0.55\n";
const std::string kOldSheet = "<p>the sheet of an earlier run</p>\n";

// A folder of its own holding an old sheet.
class SheetFolder {
  public:
    explicit SheetFolder(const std::string& leaf) : m_folder(scratchPath(leaf)) {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        std::ofstream(sheet(), std::ios::binary) << kOldSheet;
    }
    ~SheetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    SheetFolder(const SheetFolder&) = delete;
    SheetFolder& operator=(const SheetFolder&) = delete;

    std::filesystem::path sheet() const { return m_folder / pathFromUtf8("计算书.html"); }
    std::string sheetArgument() const { return utf8FromPath(sheet()); }
    std::filesystem::path folder() const { return m_folder; }

    // The names in the folder.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            found.push_back(utf8FromPath(entry.path().filename()));
        return found;
    }

    // The old sheet is as it was, and nothing else has been left beside it.
    void expectUntouched() const {
        EXPECT_EQ(slurp(sheet()), kOldSheet);
        EXPECT_EQ(names(), std::vector<std::string>{"计算书.html"});
    }

  private:
    std::filesystem::path m_folder;
};

// A complete sheet takes the old one's place; nothing else is left in the folder.
TEST(SheetFile, ReplacesTheOldSheetWhenComplete) {
    const SheetFolder folder("replaced");
    const ToolRun run = runTool({"--sheet", folder.sheetArgument()}, kHeader + kRow);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string html = slurp(folder.sheet());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_TRUE(html.ends_with("</html>\n"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"计算书.html"});
}

// A run that fails before the sheet is complete leaves the old one whole: a header that fails,
// which writes no sheet at all, an empty input, and rows that stop at a malformed record or at a
// write that fails.
TEST(SheetFile, FailedRunLeavesTheOldSheetWhole) {
    const struct {
        const char* name;
        std::string input;
        std::string message;
    } cases[] = {
        {"header without the input columns", "column,N\nC1,3000\n", "the header lacks"},
        {"empty input", "", "the input is empty"},
        {"column given twice", "N," + kHeader + "1," + kRow, "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetFolder folder("failed");
        const ToolRun run = runTool({"--sheet", folder.sheetArgument()}, c.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        folder.expectUntouched();
    }
}

// The sheet named as the file that standard output writes would overwrite the results: refused
// before anything is written, whatever name it is given.
TEST(SheetFile, SheetOnStandardOutputIsRefused) {
    const SheetFolder folder("stdout");
    const std::filesystem::path in = scratchPath("stdout-in");
    const std::filesystem::path err = scratchPath("stdout-err");
    std::ofstream(in, std::ios::binary) << kHeader + kRow;
    std::vector<std::string> names{folder.sheetArgument()};
#ifndef _WIN32
    names.push_back("/dev/stdout");
#endif
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const int status = runProgram(pathFromUtf8(KORVANE_BATCH_EXE), {"--sheet", name},
                                      {in, folder.sheet(), err});
        EXPECT_EQ(status, 2);
        EXPECT_EQ(slurp(folder.sheet()), "");
        EXPECT_NE(slurp(err).find("is where the results go (standard output)"), std::string::npos)
            << slurp(err);
    }
    std::filesystem::remove(in);
    std::filesystem::remove(err);
}

// So is the file that --output names, by another name than the sheet's.
TEST(SheetFile, SheetOnTheOutputFileIsRefused) {
    const SheetFolder folder("output");
    const std::string output = utf8FromPath(folder.folder() / "results.csv");
    const std::string sheet = utf8FromPath(folder.folder() / "." / "results.csv");
    const ToolRun run = runTool({"--output", output, "--sheet", sheet}, kHeader + kRow);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "korvane-batch: the sheet " + sheet + " is where the results go (" +
                           output + "); name another file for the sheet\n");
    EXPECT_EQ(slurp(folder.sheet()), kOldSheet);
}

#ifndef _WIN32
// A symbolic link to the sheet still leads to it: the file at its end is replaced, the link kept.
TEST(SheetFile, LinkToTheSheetLeadsToTheNewOne) {
    const SheetFolder folder("link");
    const std::filesystem::path link = folder.folder() / "link.html";
    std::filesystem::create_symlink(folder.sheet().filename(), link);
    const ToolRun run = runTool({"--sheet", utf8FromPath(link)}, kHeader + kRow);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(slurp(folder.sheet()).ends_with("</html>\n"));
}

// A write that fails halfway, here at the limit on a file's size, leaves the old sheet whole.
TEST(SheetFile, FailedWriteLeavesTheOldSheetWhole) {
    const SheetFolder folder("write");
    std::string input = kHeader;
    for (int row = 0; row < 50; ++row) input += kRow;
    const ToolRun run = runToolBy(
        [&](const StandardStreams& streams) {
            return runProgramWithFileSizeLimit(pathFromUtf8(KORVANE_BATCH_EXE),
                                               {"--sheet", folder.sheetArgument()}, streams, 65536);
        },
        input);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    folder.expectUntouched();
}

// A run stopped by a signal while its rows are still arriving leaves the old sheet whole and
// nothing beside it; the signal still ends the tool.
TEST(SheetFile, StoppedRunLeavesTheOldSheetWhole) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const SheetFolder folder("stopped");
        const std::filesystem::path out = scratchPath("stopped-out");
        const std::filesystem::path err = scratchPath("stopped-err");
        PipedProgram tool(pathFromUtf8(KORVANE_BATCH_EXE), {"--sheet", folder.sheetArgument()},
                          out, err);
        ASSERT_TRUE(tool.started());
        ASSERT_TRUE(tool.write(kHeader + kRow));
        // The row's result is out: the sheet is being written.
        EXPECT_TRUE(eventually([&] { return slurp(out).find("\nC1,") != std::string::npos; }));
        tool.signal(signal);
        EXPECT_EQ(tool.wait(), 128 + signal);
        folder.expectUntouched();
        std::filesystem::remove(out);
        std::filesystem::remove(err);
    }
}
#endif

}  // namespace
