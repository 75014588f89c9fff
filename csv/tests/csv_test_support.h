// What the CSV tests share: a source that hands its text over in pieces of a chosen size, and the
// records a reader gives, kept with their lines for comparing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "csv_reader.h"

namespace korvane::csv::test {

class StringSource : public ByteSource {
  public:
    StringSource(std::string text, std::size_t piece) : m_text(std::move(text)), m_piece(piece) {}
    std::size_t read(char* dest, std::size_t capacity) override {
        const std::size_t n = std::min({capacity, m_piece, m_text.size() - m_pos});
        m_text.copy(dest, n, m_pos);
        m_pos += n;
        return n;
    }

  private:
    std::string m_text;
    std::size_t m_piece;
    std::size_t m_pos = 0;
};

struct Record {
    std::int64_t line;
    std::vector<std::string> fields;
    friend bool operator==(const Record&, const Record&) = default;
};

inline void PrintTo(const Record& r, std::ostream* os) {
    *os << "line " << r.line << ":";
    for (const std::string& f : r.fields) *os << " [" << f << "]";
}

// The records of `text` read through pieces of `piece` bytes by a reader of `chunk`-byte chunks;
// every byte is consumed.
inline std::vector<Record> readAll(const std::string& text, std::size_t piece, std::size_t chunk) {
    StringSource source(text, piece);
    Reader reader(source, chunk);
    std::vector<Record> records;
    std::vector<std::string_view> fields;
    while (reader.next(fields))
        records.push_back({reader.line(), std::vector<std::string>(fields.begin(), fields.end())});
    EXPECT_EQ(reader.bytesConsumed(), text.size());
    return records;
}

// Everything a reading gives: its records, then the error that stopped it, if one did.
struct Reading {
    std::vector<Record> records;
    std::optional<std::int64_t> errorLine;
    std::string error;
    friend bool operator==(const Reading&, const Reading&) = default;
};

inline void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.records.size() << " records";
    for (const Record& record : r.records) {
        *os << "\n  ";
        PrintTo(record, os);
    }
    if (r.errorLine) *os << "\n  error at line " << *r.errorLine << ": " << r.error;
}

// Adds what `reader` gives, up to its end or its error, to `reading`; false at an error.
inline bool readInto(Reader& reader, Reading& reading) {
    std::vector<std::string_view> fields;
    try {
        while (reader.next(fields))
            reading.records.push_back(
                {reader.line(), std::vector<std::string>(fields.begin(), fields.end())});
    } catch (const Error& e) {
        reading.errorLine = e.line();
        reading.error = e.what();
        return false;
    }
    return true;
}

}  // namespace korvane::csv::test
