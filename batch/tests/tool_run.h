// The built tool run as a user runs it: its standard input from a text, its output, messages and
// exit status kept for the test to look at. Scratch files are this test process's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"

namespace korvane::batch::test {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
    friend bool operator==(const ToolRun&, const ToolRun&) = default;
};

// The whole of a file's bytes.
std::string slurp(const std::filesystem::path& path);

// The records of a CSV text, each a list of its fields.
using Records = std::vector<std::vector<std::string>>;
Records records(const std::string& text);

// A file of this test process in the temporary folder; `leaf` is UTF-8.
std::filesystem::path scratchPath(const std::string& leaf);

// Runs the tool with standard input read from `input`; `start` starts it on the streams and
// returns its exit status.
template <typename Start>
ToolRun runToolBy(Start start, const std::string& input) {
    const StandardStreams streams{scratchPath("in"), scratchPath("out"), scratchPath("err")};
    std::ofstream(streams.in, std::ios::binary) << input;
    const int status = start(streams);
    EXPECT_NE(status, -1) << "cannot run " << KORVANE_BATCH_EXE << ", or it did not exit by itself";
    ToolRun run{status, slurp(streams.out), slurp(streams.err)};
    std::error_code ignored;
    for (const auto& path : {streams.in, streams.out, streams.err})
        std::filesystem::remove(path, ignored);
    return run;
}

// Runs the tool with `args`, standard input read from `input`.
ToolRun runTool(const std::vector<std::string>& args, const std::string& input = {});

// Waits until `done` holds, for as long as a slow machine could need; false if it never does.
// For what a running tool is to do by itself, with no bound on how soon.
bool eventually(const std::function<bool()>& done);

}  // namespace korvane::batch::test
