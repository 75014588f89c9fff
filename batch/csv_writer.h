// Buffered CSV output for the batch tool: fields are appended to a fixed buffer that goes to the
// file descriptor whenever it fills, so that output costs one system call per buffer, not per row.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvane::batch {

// The output could not be written; what() holds the system's reason.
class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CsvWriter {
  public:
    explicit CsvWriter(int fd, std::size_t capacity = std::size_t{1} << 16);
    // A writer into memory: each flush appends the buffered bytes to `sink`.
    explicit CsvWriter(std::string& sink, std::size_t capacity = std::size_t{1} << 16);

    // A field, quoted when it holds a comma, a quote, a CR or an LF, with its quotes doubled.
    void field(std::string_view text);
    // A field known to need no quoting.
    void plainField(std::string_view text) {
        separate();
        append(text);
    }
    // Ends the record with an LF.
    void endRow() {
        put('\n');
        m_rowStarted = false;
    }

    // The rest of a row written straight into the buffer, for the fields of every row: returns
    // room for `room` bytes, which the caller fills with fields that need no quoting, a comma
    // before each unless rowStarted() is false, and the final LF; finishRow() then takes the
    // bytes up to `end`.
    char* reserveRowEnd(std::size_t room) {
        if (m_capacity - m_used < room) makeRoom(room);
        return m_buf.get() + m_used;
    }
    bool rowStarted() const { return m_rowStarted; }
    void finishRow(const char* end) {
        m_used = static_cast<std::size_t>(end - m_buf.get());
        m_rowStarted = false;
    }

    // Hands all buffered bytes to the descriptor. Throws OutputError.
    void flush();

    // Whole rows formatted elsewhere, after the buffered bytes. Throws OutputError.
    void rows(std::string_view bytes);

  private:
    void separate() {
        if (m_rowStarted) put(',');
        m_rowStarted = true;
    }
    void put(char c) {
        if (m_used == m_capacity) flush();
        m_buf[m_used++] = c;
    }
    void append(std::string_view text);
    void makeRoom(std::size_t room);
    void send(const char* bytes, std::size_t size);

    int m_fd;
    std::string* m_sink = nullptr;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_used = 0;
    bool m_rowStarted = false;
};

}  // namespace korvane::batch
