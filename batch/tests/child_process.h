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

#ifndef _WIN32
// A program started with its standard input a pipe that this process writes while it runs, and
// its output and messages in files: a schedule that arrives row by row, or that stops arriving.
class PipedProgram {
  public:
    PipedProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& out, const std::filesystem::path& err);
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    bool started() const { return m_pid > 0; }
    // All of `bytes` into its standard input; false once it has stopped reading.
    bool write(std::string_view bytes);
    void closeInput();
    void signal(int number);
    // Waits for it to end: its exit status, 128 + the signal that ended it, or -1.
    int wait();
    // The most memory it held at once (its peak resident set), in KiB, once it has ended.
    long peakResidentKiB() const { return m_peakKiB; }

  private:
    int m_pid = -1;
    int m_input = -1;
    long m_peakKiB = 0;
};
#endif

// This process's identifier, for scratch files that tests running side by side do not share.
unsigned long processId();

// A path from UTF-8 text and back.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace korvane::batch::test
