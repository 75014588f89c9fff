// Reading: framing records across chunk boundaries, the fast path for plain lines, the
// quote-aware splitting with its error messages, and the cut of an input into parts of records.
#include "csv_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane::csv {
namespace {

constexpr Text kNeverClosed = KORVANE_TEXT("csv", "a quoted field is never closed");

Error strayQuote(std::int64_t line, std::size_t field) {
    return Error(line, {KORVANE_TEXT("csv",
                                     "a quote inside unquoted field %1 (quote the whole "
                                     "field and write the quote twice)"),
                        {std::to_string(field)}});
}

}  // namespace

Reader::Reader(ByteSource& source, std::size_t chunkSize)
    : m_source(&source),
      m_chunk(std::max<std::size_t>(chunkSize, 1)),
      m_capacity(2 * m_chunk),
      m_buf(new char[m_capacity]),
      m_data(m_buf.get()) {}

Reader::Reader(std::span<char> part, std::int64_t firstLine)
    : m_source(nullptr),
      m_chunk(part.size()),
      m_capacity(part.size()),
      m_data(part.data()),
      m_end(part.size()),
      m_atEnd(true),
      m_started(true),
      m_nextLine(firstLine) {}

// The byte-order mark and the separator, from the input's first bytes.
void Reader::start() {
    m_started = true;
    std::size_t unused = 0;
    while (m_end < 3 && refill(unused, unused)) {
    }
    m_byteOrderMark = m_end >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0;
    if (m_byteOrderMark) m_begin = 3;
    std::size_t lineEnd = m_begin;
    for (;;) {
        const auto* lf =
            static_cast<const char*>(std::memchr(m_data + lineEnd, '\n', m_end - lineEnd));
        if (lf || m_end - m_begin > kMaxRecordBytes) {
            lineEnd = lf ? static_cast<std::size_t>(lf - m_data) : m_end;
            break;
        }
        lineEnd = m_end;
        if (!refill(lineEnd, unused)) break;
    }
    while (m_consumedBefore + m_end < kFirstBytes && !m_source->paused() &&
           refill(lineEnd, unused)) {
    }
    const std::string_view line(m_data + m_begin, lineEnd - m_begin);
    if (line.find(',') == std::string_view::npos && line.find(';') != std::string_view::npos)
        m_separator = ';';
}

bool Reader::nextRecord(std::vector<std::string_view>& fields) {
    if (!m_started) start();
    for (;;) {
        // Most records are one line without a quote: cut those at once. A quote, or a line not
        // yet read to its end, goes to the framing below.
        char* const begin = m_data + m_begin;
        auto* const lf = static_cast<char*>(std::memchr(begin, '\n', m_end - m_begin));
        if (lf && recordBytes(static_cast<std::size_t>(lf - m_data)) <= kMaxRecordBytes) {
            char* const stop = lf > begin && lf[-1] == '\r' ? lf - 1 : lf;
            if (stop == begin || splitPlain(begin, stop, fields)) {
                m_recordLine = m_nextLine++;
                m_begin = static_cast<std::size_t>(lf + 1 - m_data);
                if (stop == begin) continue;
                return true;
            }
        }

        const std::int64_t startLine = m_nextLine;
        std::size_t end = 0;
        if (!frameRecord(end)) return false;
        m_recordLine = startLine;
        const std::size_t after = end < m_end ? end + 1 : end;
        std::size_t stop = end;
        if (stop > m_begin && m_data[stop - 1] == '\r') --stop;
        if (stop == m_begin) {
            m_begin = after;
            continue;
        }
        split(m_data + m_begin, m_data + stop, fields);
        m_begin = after;
        return true;
    }
}

// Finds the line end that closes the record starting at m_begin, reading more input as needed: a
// line end counts only outside quotes, and a doubled quote simply closes and reopens them. No byte
// beyond the longest record and its CR LF is looked at: a record still open there is an error
// whose message depends on those bytes alone, not on how much more input happens to have been
// read with them, so that every reading of the same input, in pieces of any size or in parts cut
// by lastRecordEnd, says the same.
bool Reader::frameRecord(std::size_t& end) {
    std::size_t pos = m_begin;
    bool quoted = false;
    std::size_t opening = 0;  // the quote that opened the quoted part being scanned
    std::int64_t innerLines = 0;
    for (;;) {
        const char* const buf = m_data;
        const std::size_t scanEnd = std::min(m_end, m_begin + kMaxRecordBytes + kCrLfBytes);
        while (pos < scanEnd) {
            if (quoted) {
                const auto* q =
                    static_cast<const char*>(std::memchr(buf + pos, '"', scanEnd - pos));
                const char* stop = q ? q : buf + scanEnd;
                innerLines += std::count(buf + pos, stop, '\n');
                pos = static_cast<std::size_t>(stop - buf);
                if (q) {
                    ++pos;
                    quoted = false;
                }
                continue;
            }
            const auto* lf = static_cast<const char*>(std::memchr(buf + pos, '\n', scanEnd - pos));
            const char* stop = lf ? lf : buf + scanEnd;
            const auto* q = static_cast<const char*>(
                std::memchr(buf + pos, '"', static_cast<std::size_t>(stop - (buf + pos))));
            if (q) {
                opening = static_cast<std::size_t>(q - buf);
                pos = opening + 1;
                quoted = true;
                continue;
            }
            pos = static_cast<std::size_t>(stop - buf);
            if (lf) {
                if (recordBytes(pos) > kMaxRecordBytes) throw tooLong();
                end = pos;
                m_nextLine += innerLines + 1;
                return true;
            }
        }
        // The record has reached the limit and its line end has not come.
        if (scanEnd - m_begin == kMaxRecordBytes + kCrLfBytes)
            throw quoted ? unclosed(opening) : tooLong();
        if (!refill(pos, opening)) {
            if (quoted) throw unclosed(opening);
            if (m_begin == m_end) return false;
            if (recordBytes(m_end) > kMaxRecordBytes) throw tooLong();
            end = m_end;
            m_nextLine += innerLines;
            return true;
        }
    }
}

// The length of the record from m_begin up to `end`, where an LF or the end of the input stands,
// less a CR just before it: that CR belongs to the line end, as next() leaves it out of the last
// field.
std::size_t Reader::recordBytes(std::size_t end) const {
    const bool cr = end > m_begin && m_data[end - 1] == '\r';
    return end - m_begin - (cr ? 1 : 0);
}

Error Reader::tooLong() const {
    return Error(m_nextLine, {KORVANE_TEXT("csv", "a record longer than 1 MiB")});
}

Error Reader::fieldCountError(std::size_t fields) const {
    return Error(m_recordLine,
                 {KORVANE_TEXT("csv", "the row has %1 fields where the header has %2"),
                  {std::to_string(fields), std::to_string(m_fieldCount)}});
}

// A quote that is never closed is usually a stray one inside an unquoted field, which the
// framing took for the start of a quoted field; say so when that is what it was.
Error Reader::unclosed(std::size_t opening) const {
    const char* const buf = m_data;
    if (opening == m_begin || buf[opening - 1] == m_separator)
        return Error(m_nextLine,
                     {m_end - m_begin > kMaxRecordBytes
                          ? KORVANE_TEXT("csv", "a quoted field is still open after 1 MiB")
                          : kNeverClosed});
    std::size_t field = 1;
    bool quoted = false;
    for (std::size_t i = m_begin; i < opening; ++i) {
        if (buf[i] == '"') quoted = !quoted;
        if (buf[i] == m_separator && !quoted) ++field;
    }
    return strayQuote(m_nextLine, field);
}

// Moves the unfinished record to the front of the buffer and appends the next chunk; the two
// positions follow the move. False at the end of the input.
bool Reader::refill(std::size_t& scanPos, std::size_t& mark) {
    if (m_atEnd) return false;
    if (m_begin > 0) {
        std::memmove(m_data, m_data + m_begin, m_end - m_begin);
        m_consumedBefore += m_begin;
        scanPos -= m_begin;
        mark = mark >= m_begin ? mark - m_begin : 0;
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_capacity - m_end < m_chunk) {
        const std::size_t capacity = std::max(2 * m_capacity, m_end + m_chunk);
        std::unique_ptr<char[]> grown(new char[capacity]);
        std::memcpy(grown.get(), m_data, m_end);
        m_buf = std::move(grown);
        m_data = m_buf.get();
        m_capacity = capacity;
    }
    const std::size_t n = m_source->read(m_data + m_end, m_capacity - m_end);
    if (n == 0) {
        m_atEnd = true;
        return false;
    }
    m_end += n;
    return true;
}

// Cuts a line without quotes into fields; false, with the fields unfinished, at a quote. Sixteen
// bytes at a time where the processor compares them at once: a line of short fields holds a comma
// every few bytes.
bool Reader::splitPlain(const char* begin, const char* end,
                        std::vector<std::string_view>& fields) const {
    fields.clear();
    const char* field = begin;
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(m_separator);
    const __m128i quote = _mm_set1_epi8('"');
    // The fields that end in a block of sixteen bytes at p, of which those in `inRecord` count;
    // false when one of them is a quote.
    const auto block = [&](__m128i bytes, unsigned inRecord) {
        if (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote))) & inRecord)
            return false;
        auto commas =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma))) & inRecord;
        while (commas != 0) {
            const char* const at = p + std::countr_zero(commas);
            fields.emplace_back(field, static_cast<std::size_t>(at - field));
            field = at + 1;
            commas &= commas - 1;
        }
        return true;
    };
    for (; end - p >= 16; p += 16)
        if (!block(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 0xFFFF)) return false;
#if defined(__GNUC__) || defined(__clang__)
    // The last bytes, fewer than sixteen, in one more block when those sixteen lie within one
    // 4 KiB page: such a load cannot fault, and the bytes after the record are masked off. A byte
    // at a time, the loop's exit would come at a different place in every row and be mispredicted.
    // The load is an instruction of its own, since as a C++ access it would read past the buffer.
    if (p < end && (reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 16) {
        __m128i bytes;
        asm("movdqu %1, %0" : "=x"(bytes) : "m"(*reinterpret_cast<const char(*)[16]>(p)));
        if (!block(bytes, (1u << (end - p)) - 1)) return false;
        p = end;
    }
#endif
#endif
    for (; p < end; ++p) {
        if (*p == m_separator) {
            fields.emplace_back(field, static_cast<std::size_t>(p - field));
            field = p + 1;
        } else if (*p == '"') {
            return false;
        }
    }
    fields.emplace_back(field, static_cast<std::size_t>(end - field));
    return true;
}

// Cuts a framed record into fields. Quoted fields are unescaped in place, which never needs more
// room than the escaped text had.
void Reader::split(char* begin, char* end, std::vector<std::string_view>& fields) const {
    fields.clear();
    char* p = begin;
    for (;;) {
        if (p < end && *p == '"') {
            char* const text = p + 1;
            char* out = text;
            char* in = text;
            for (;;) {
                auto* q =
                    static_cast<char*>(std::memchr(in, '"', static_cast<std::size_t>(end - in)));
                if (!q) throw Error(m_recordLine, {kNeverClosed});
                const auto run = static_cast<std::size_t>(q - in);
                if (out != in) std::memmove(out, in, run);
                out += run;
                if (q + 1 < end && q[1] == '"') {
                    *out++ = '"';
                    in = q + 2;
                    continue;
                }
                p = q + 1;
                break;
            }
            fields.emplace_back(text, static_cast<std::size_t>(out - text));
            if (p == end) return;
            if (*p != m_separator)
                throw Error(m_recordLine,
                            {KORVANE_TEXT("csv",
                                          "text after the closing quote of field %1 (a "
                                          "quote inside a quoted field is written twice)"),
                             {std::to_string(fields.size())}});
            ++p;
            continue;
        }
        char* stop = p;
        while (stop < end && *stop != m_separator && *stop != '"') ++stop;
        if (stop < end && *stop == '"') throw strayQuote(m_recordLine, fields.size() + 1);
        fields.emplace_back(p, static_cast<std::size_t>(stop - p));
        if (stop == end) return;
        p = stop + 1;
    }
}

std::size_t lastRecordEnd(std::string_view bytes) {
    std::size_t cut = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t quote = bytes.find('"', pos);
        const std::size_t lf =
            bytes.substr(0, quote == std::string_view::npos ? bytes.size() : quote).rfind('\n');
        if (lf != std::string_view::npos && lf >= pos) cut = lf + 1;
        if (quote == std::string_view::npos) return cut;
        const std::size_t closing = bytes.find('"', quote + 1);
        if (closing == std::string_view::npos) return cut;
        pos = closing + 1;
    }
}

}  // namespace korvane::csv
