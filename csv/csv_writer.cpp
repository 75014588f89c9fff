// The output buffer and its quoting rule.
#include "csv_writer.h"

#include <algorithm>
#include <cstring>

namespace korvane::csv {

// m_capacity is declared before m_buf, so the array is sized from the already raised value.
Writer::Writer(ByteSink& sink, std::size_t capacity)
    : m_sink(&sink), m_capacity(std::max(capacity, kMinBufferBytes)), m_buf(new char[m_capacity]) {}

void Writer::append(std::string_view text) {
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (text.empty()) return;
    if (m_capacity - m_used < text.size()) {
        flush();
        if (m_capacity < text.size()) {
            // Text larger than the whole buffer goes through put(), which flushes each time the
            // buffer fills.
            for (char c : text) put(c);
            return;
        }
    }
    std::memcpy(m_buf.get() + m_used, text.data(), text.size());
    m_used += text.size();
}

void Writer::makeRoom(std::size_t room) {
    // The old array may be dropped below, so its bytes must reach the sink first.
    flush();
    if (m_capacity >= room) return;
    m_buf.reset(new char[room]);
    m_capacity = room;
}

void Writer::field(std::string_view text) {
    separate();
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        append(text);
        return;
    }
    put('"');
    // Each pass copies up to and including a quote, then adds a second: a"b comes out as "a""b".
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        append(text.substr(0, quote + 1));
        put('"');
        text.remove_prefix(quote + 1);
    }
    append(text);
    put('"');
}

void Writer::flush() {
    m_sink->write(m_buf.get(), m_used);
    // Reset only after write() returns, so the bytes stay buffered if it throws.
    m_used = 0;
}

// Leaves m_rowStarted as it is, so call it between rows, not after an unfinished one.
void Writer::rows(std::string_view bytes) {
    if (m_capacity - m_used >= bytes.size()) {
        append(bytes);
        return;
    }
    flush();
    m_sink->write(bytes.data(), bytes.size());
}

}  // namespace korvane::csv
