// Running a program with its standard streams redirected to files: the one part of the end-to-end
// tests whose system calls differ between POSIX systems and Windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::batch::test {

struct StandardStreams {
    std::filesystem::path in;  // must exist
    std::filesystem::path out;
    std::filesystem::path err;
};

// Runs `program` with `args`, given in UTF-8, and waits for it. Returns its exit status, or -1 when
// it could not be started or did not exit by itself.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const StandardStreams& streams);

#ifndef _WIN32
// The same with the child's limit on the size of a file it writes (RLIMIT_FSIZE) set to `bytes`,
// and the signal for a write beyond it at its default action, as a shell's `ulimit -f` starts it.
int runProgramWithFileSizeLimit(const std::filesystem::path& program,
                                const std::vector<std::string>& args,
                                const StandardStreams& streams, std::uint64_t bytes);
#endif

// This process's identifier, for scratch files that tests running side by side do not share.
unsigned long processId();

// A path from UTF-8 text and back.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace korvane::batch::test
