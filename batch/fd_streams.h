// The tool's byte streams on file descriptors: the schedule read as CSV's byte source, the results
// written as its byte sink, both through the system layer's calls.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>

#include "csv_reader.h"
#include "csv_writer.h"

namespace korvane::batch {

// The output could not be written; what() holds the system's reason.
class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file descriptor, read as it is; the caller keeps ownership. A failed read throws
// std::system_error.
class FdSource : public csv::ByteSource {
  public:
    explicit FdSource(int fd) : m_fd(fd) {}
    // What to do before a read that may wait for its bytes: one that follows a read that gave
    // fewer than asked, as a pipe or a terminal does whose writer is slow. A file gives fewer only
    // at its end.
    void beforeWaiting(std::function<void()> action) { m_beforeWaiting = std::move(action); }
    std::size_t read(char* dest, std::size_t capacity) override;
    // Nothing has come for kPauseMilliseconds.
    bool paused() override;
    // A pipe or a terminal may wait; the descriptor is taken to be one.
    bool mayWait() const override { return true; }

    // How long the input may be silent before it counts as paused: longer than a fast writer
    // ever leaves a pipe empty, short enough for its reader not to notice.
    static constexpr int kPauseMilliseconds = 50;

  private:
    int m_fd;
    bool m_emptied = false;  // the last read gave fewer bytes than asked
    std::function<void()> m_beforeWaiting;
};

// A file descriptor, written to until every byte has gone; the caller keeps ownership. A failed
// write throws OutputError.
class FdSink : public csv::ByteSink {
  public:
    explicit FdSink(int fd) : m_fd(fd) {}
    void write(const char* bytes, std::size_t size) override;

  private:
    int m_fd;
};

}  // namespace korvane::batch
