// The scratch files and the plain run.
#include "tool_run.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "csv_reader.h"

namespace korvane::batch::test {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Records records(const std::string& text) {
    // The reader takes a span of writable characters, so it works on a copy and the caller's text
    // stays as it was.
    std::string bytes = text;
    csv::Reader reader(std::span<char>(bytes.data(), bytes.size()), 1);
    Records rows;
    // Views, copied into strings row by row because `bytes` ends with this function.
    std::vector<std::string_view> fields;
    while (reader.next(fields)) rows.emplace_back(fields.begin(), fields.end());
    return rows;
}

std::filesystem::path scratchPath(const std::string& leaf) {
    // The process id keeps test processes running at once apart; within one process the same leaf
    // names the same file.
    return std::filesystem::temp_directory_path() /
           pathFromUtf8("korvane-batch-test-" + std::to_string(processId()) + "-" + leaf);
}

ToolRun runTool(const std::vector<std::string>& args, const std::string& input) {
    return runToolBy(
        [&](const StandardStreams& streams) {
            return runProgram(pathFromUtf8(KORVANE_BATCH_EXE), args, streams);
        },
        input);
}

bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // `done` is asked before the clock, so it is called at least once, and a call that blocks is
    // not cut short.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace korvane::batch::test
