// Buffered CSV output: fields are appended to a fixed buffer that goes to the sink whenever it
// fills, so that output costs one write per buffer, not per row.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace korvane::csv {

// Where the bytes go. write() takes them all, or reports a failure by throwing, which the writer
// lets through.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(const char* bytes, std::size_t size) = 0;
};

// Output into memory: each write appends to the string.
class StringSink : public ByteSink {
  public:
    explicit StringSink(std::string& text) : m_text(&text) {}
    void write(const char* bytes, std::size_t size) override { m_text->append(bytes, size); }

  private:
    std::string* m_text;
};

class Writer {
  public:
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;
    // The smallest buffer, which a smaller capacity is raised to.
    static constexpr std::size_t kMinBufferBytes = 64;

    explicit Writer(ByteSink& sink, std::size_t capacity = kBufferBytes);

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
    // The bytes up to `end` taken as finishRow() takes them, but without the final LF: the row
    // goes on with more fields.
    void continueRow(const char* end) {
        m_used = static_cast<std::size_t>(end - m_buf.get());
        m_rowStarted = true;
    }

    // Hands all buffered bytes to the sink.
    void flush();

    // Whole rows formatted elsewhere, after the buffered bytes.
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

    ByteSink* m_sink;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_used = 0;
    bool m_rowStarted = false;
};

}  // namespace korvane::csv
