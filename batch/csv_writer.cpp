// The output buffer, its quoting rule and its system calls.
#include "csv_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system_io.h"

namespace korvane::batch {

CsvWriter::CsvWriter(int fd, std::size_t capacity)
    : m_fd(fd), m_capacity(capacity < 64 ? 64 : capacity), m_buf(new char[m_capacity]) {}

// The descriptor -1 is never written to, because send() tests m_sink first.
CsvWriter::CsvWriter(std::string& sink, std::size_t capacity) : CsvWriter(-1, capacity) {
    m_sink = &sink;
}

void CsvWriter::append(std::string_view text) {
    if (m_capacity - m_used < text.size()) {
        flush();
        // Text larger than the whole buffer goes in byte by byte, with put() flushing each time
        // the buffer fills.
        if (m_capacity < text.size()) {
            for (char c : text) put(c);
            return;
        }
    }
    std::memcpy(m_buf.get() + m_used, text.data(), text.size());
    m_used += text.size();
}

void CsvWriter::makeRoom(std::size_t room) {
    flush();
    if (m_capacity >= room) return;
    // The old contents are dropped without copying, so the flush above has to come first.
    m_buf.reset(new char[room]);
    m_capacity = room;
}

void CsvWriter::field(std::string_view text) {
    separate();
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        append(text);
        return;
    }
    put('"');
    // Each pass copies up to and including a quote, then adds its double: a"b becomes "a""b" with
    // the outer quotes.
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        append(text.substr(0, quote + 1));
        put('"');
        text.remove_prefix(quote + 1);
    }
    append(text);
    put('"');
}

void CsvWriter::flush() {
    send(m_buf.get(), m_used);
    m_used = 0;
}

void CsvWriter::rows(std::string_view bytes) {
    if (m_capacity - m_used >= bytes.size()) {
        append(bytes);
        return;
    }
    // Earlier rows must leave before these bytes, which bypass the buffer, or the output order
    // would change.
    flush();
    send(bytes.data(), bytes.size());
}

void CsvWriter::send(const char* p, std::size_t left) {
    if (m_sink) {
        m_sink->append(p, left);
        return;
    }
    // One call may take only part of the bytes, so the loop resumes after those written; an
    // interrupted call is repeated unchanged.
    while (left > 0) {
        const std::ptrdiff_t n = sys::writeSome(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw OutputError(std::strerror(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace korvane::batch
