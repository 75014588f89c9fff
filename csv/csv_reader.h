// Streaming RFC 4180 reader: turns a byte stream into records of fields, one record at a time,
// holding only the record being read and one chunk of input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text.h"

namespace korvane::csv {

// Malformed input, with the line on which the offending record starts (1-based).
class Error : public std::runtime_error {
  public:
    // what() is the English; the batch tool shows message() in the user's language.
    Error(std::int64_t line, Message message)
        : std::runtime_error(message.english()), m_line(line), m_message(std::move(message)) {}
    std::int64_t line() const { return m_line; }
    const Message& message() const { return m_message; }

  private:
    std::int64_t m_line;
    Message m_message;
};

// Where the bytes come from. read() returns 0 only at the end of the input and reports a failure
// by throwing std::system_error.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(char* dest, std::size_t capacity) = 0;
    // Whether the input has paused: nothing has come for a while, so that a read would wait for
    // its writer, a pipe's or a terminal's. A file or memory never pauses.
    virtual bool paused() { return false; }
    // Whether a read may wait for its writer, for as long as the writer takes; not so for a file
    // or memory.
    virtual bool mayWait() const { return false; }
};

// Quoted fields, doubled quotes, line ends inside quotes, LF or CR LF record ends, a UTF-8
// byte-order mark before the first record and a last record without a line end are accepted.
// Fields are separated by commas, or by semicolons when the first line has semicolons and no
// comma, as Excel writes CSV where the comma is the decimal sign.
// Field bytes are passed on as they are, whatever the encoding. Lines that hold nothing at all are
// not records and are skipped. A quote inside an unquoted field, text after a closing quote and a
// quote left open are errors, and so is a record whose field count differs from the one required.
class Reader {
  public:
    // A record beyond this size, its line end not counted, stops the reading, so that a quote
    // left open cannot make the reader swallow the rest of a large file.
    static constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
    // The bytes asked of the source at a time, unless the reader is given another size.
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

    // The input's first bytes, or all of it when shorter, are read before its first record is
    // returned, so that a look at them (buffered() after the header) is the same whatever sizes
    // the source's reads come in; but no longer than until the input pauses, so that a slow
    // writer of a pipe gets its first rows without sending these many bytes first.
    static constexpr std::size_t kFirstBytes = std::size_t{1} << 16;

    explicit Reader(ByteSource& source, std::size_t chunkSize = kChunkBytes);

    // A reader of a part of a larger input, already in memory, that starts at a record on line
    // `firstLine`: its lines are counted from there, and a byte-order mark is only ever the
    // input's own first bytes. The reader works in `part` itself, which must outlive it.
    Reader(std::span<char> part, std::int64_t firstLine);

    // The next record's fields, valid until the next call. False at the end of the input.
    bool next(std::vector<std::string_view>& fields) {
        if (!nextRecord(fields)) return false;
        if (m_fieldCount != kAnyFieldCount && fields.size() != m_fieldCount)
            throw fieldCountError(fields.size());
        return true;
    }

    // From now on every record must have `count` fields, the header's, as the records after a
    // header do.
    void requireFieldCount(std::size_t count) { m_fieldCount = count; }

    // The fields' separator: ',' or ';' as the first line shows once it is read, and for a reader
    // of a part what its input's reader found.
    char separator() const { return m_separator; }
    void setSeparator(char separator) { m_separator = separator; }

    // Whether the input starts with a UTF-8 byte-order mark, once the first record is read.
    bool byteOrderMark() const { return m_byteOrderMark; }

    // The line on which the record last returned starts.
    std::int64_t line() const { return m_recordLine; }

    // Input bytes consumed so far, the byte-order mark included.
    std::uint64_t bytesConsumed() const { return m_consumedBefore + m_begin; }

    // What was read from the source but not yet consumed, the line on which it starts, and
    // whether the source has ended: where another reader of the same input takes over.
    std::string_view buffered() const { return {m_data + m_begin, m_end - m_begin}; }
    std::int64_t nextLine() const { return m_nextLine; }
    bool sourceEnded() const { return m_atEnd; }

  private:
    static constexpr std::size_t kAnyFieldCount = static_cast<std::size_t>(-1);
    // The CR LF that may end the longest record.
    static constexpr std::size_t kCrLfBytes = 2;

    bool nextRecord(std::vector<std::string_view>& fields);
    bool frameRecord(std::size_t& end);
    bool refill(std::size_t& scanPos, std::size_t& mark);
    std::size_t recordBytes(std::size_t end) const;
    Error tooLong() const;
    Error unclosed(std::size_t opening) const;
    Error fieldCountError(std::size_t fields) const;
    void start();
    bool splitPlain(const char* begin, const char* end,
                    std::vector<std::string_view>& fields) const;
    void split(char* begin, char* end, std::vector<std::string_view>& fields) const;

    ByteSource* m_source;
    std::size_t m_chunk;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buf;
    char* m_data;             // the bytes worked on: m_buf, or a part handed in whole
    std::size_t m_begin = 0;  // start of the unconsumed bytes
    std::size_t m_end = 0;    // end of the bytes read
    std::uint64_t m_consumedBefore = 0;
    bool m_atEnd = false;
    bool m_started = false;
    bool m_byteOrderMark = false;
    char m_separator = ',';
    std::int64_t m_nextLine = 1;
    std::int64_t m_recordLine = 0;
    std::size_t m_fieldCount = kAnyFieldCount;
};

// The end of the last whole record in `bytes`, which start at a record: just after the line end
// that closes it, or 0 when no record ends there. The cut that lets a long input be read in parts
// of whole records, each by a Reader of its own, which then read the very records that one reader
// of the whole input reads: a line end closes a record outside quotes only, and every quote opens
// or closes them, a doubled one closing and reopening, as the Reader frames them.
std::size_t lastRecordEnd(std::string_view bytes);

}  // namespace korvane::csv
