// The CSV reader on its own: records, fields, line numbers and errors, with the input arriving in
// pieces of every awkward size so that records, quotes and the byte-order mark straddle reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "csv_reader.h"
#include "csv_test_support.h"

#include "guard_page.h"

namespace korvane::csv {
namespace {

using test::readAll;
using test::Record;
using test::StringSource;

// Piece sizes of the source and chunk sizes of the reader: one byte at a time up to everything
// at once.
const std::vector<std::pair<std::size_t, std::size_t>> kReadShapes{
    {1, 1}, {2, 3}, {3, 2}, {7, 5}, {1 << 16, 4}, {1 << 16, 1 << 16}};

struct ReadCase {
    const char* name;
    std::string input;
    std::vector<Record> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderRecords : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvReaderRecords, SameRecordsWhateverTheReadSizes) {
    for (auto [piece, chunk] : kReadShapes)
        EXPECT_EQ(readAll(GetParam().input, piece, chunk), GetParam().expected)
            << "pieces of " << piece << ", chunks of " << chunk;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderRecords,
    testing::Values(
        ReadCase{"plain", "a,b,c\n1,2,3\n", {{1, {"a", "b", "c"}}, {2, {"1", "2", "3"}}}},
        ReadCase{"no_final_line_end", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        ReadCase{"crlf", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        ReadCase{"byte_order_mark",
                 "\xEF\xBB\xBF"
                 "a,b\n",
                 {{1, {"a", "b"}}}},
        ReadCase{"mark_only_at_the_start",
                 "a\n\xEF\xBB\xBF"
                 "b\n",
                 {{1, {"a"}},
                  {2,
                   {"\xEF\xBB\xBF"
                    "b"}}}},
        ReadCase{"empty_fields", ",a,,\n", {{1, {"", "a", "", ""}}}},
        ReadCase{"quoted", "\"a,b\",\"\",\"x\"\n", {{1, {"a,b", "", "x"}}}},
        ReadCase{"doubled_quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{1, {"say \"hi\"", "\""}}}},
        ReadCase{"line_ends_inside_quotes",
                 "\"one\ntwo\",\"cr\r\nlf\"\nnext,\"\r\"\n",
                 {{1, {"one\ntwo", "cr\r\nlf"}}, {4, {"next", "\r"}}}},
        ReadCase{"blank_lines_skipped", "\na\n\r\n\nb\n\n", {{2, {"a"}}, {5, {"b"}}}},
        ReadCase{"other_bytes_as_they_are",
                 "\xD6\xF9,\xE6\x9F\xB1\t \n",
                 {{1, {"\xD6\xF9", "\xE6\x9F\xB1\t "}}}},
        // Lines longer than the sixteen bytes split at once: commas on both sides of each
        // sixteen-byte boundary, and a quote that first shows after one.
        ReadCase{"long_lines",
                 "abcdefghijklmno,pqrstuvwxyzABCDEF,,GHIJKLMNOPQRSTU\n"
                 "0123456789abcdef0123456789,\"q,uoted\",x\n"
                 "0123456789abcdef0123456789abcdefgh\n",
                 {{1, {"abcdefghijklmno", "pqrstuvwxyzABCDEF", "", "GHIJKLMNOPQRSTU"}},
                  {2, {"0123456789abcdef0123456789", "q,uoted", "x"}},
                  {3, {"0123456789abcdef0123456789abcdefgh"}}}},
        ReadCase{"empty_input", "", {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct ErrorCase {
    const char* name;
    std::string input;
    std::int64_t line;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CsvReaderErrors, NameTheLineOfTheRecord) {
    for (auto [piece, chunk] : kReadShapes) {
        StringSource source(GetParam().input, piece);
        Reader reader(source, chunk);
        std::vector<std::string_view> fields;
        try {
            while (reader.next(fields)) {
            }
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.line(), GetParam().line);
            EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos)
                << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderErrors,
    testing::Values(
        ErrorCase{"unclosed_quote", "a,b\n\"x\ny\",1\n2,\"open\n3,4\n", 4, "never closed"},
        ErrorCase{"text_after_closing_quote", "a\n\"x\"y,1\n", 2, "after the closing quote"},
        ErrorCase{"quote_inside_unquoted_field", "a\nb,1\"2\n", 2, "unquoted field 2"},
        ErrorCase{"quotes_inside_unquoted_field", "a\nb,c,1\"2\"\n", 2, "unquoted field 3"},
        ErrorCase{"record_beyond_the_limit",
                  "a\n\"" + std::string(Reader::kMaxRecordBytes, 'x') + "\"\n", 2, "1 MiB"}),
    [](const auto& test) { return std::string(test.param.name); });

// A field count required from the header on: the header itself may have any count, and a later
// record with more or fewer fields is an error at its own line, after the records before it.
TEST(CsvReaderFieldCount, RequiredFromTheHeaderOn) {
    const struct {
        const char* name;
        std::string input;
        std::size_t records;  // after the header, before the error if any
        std::int64_t line;    // of the error, 0 for none
        const char* message;
    } cases[] = {
        {"same_count", "a,b\n1,2\n,\n", 2, 0, ""},
        {"fewer_after_a_multiline_field", "a,b\n1,2\n\"x\ny\",3\n4\n5,6\n", 2, 5,
         "the row has 1 fields where the header has 2"},
        {"more", "a,b\r\n1,2,3\r\n", 0, 2, "the row has 3 fields where the header has 2"},
    };
    for (const auto& c : cases) {
        for (auto [piece, chunk] : kReadShapes) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece) +
                         ", chunks of " + std::to_string(chunk));
            StringSource source(c.input, piece);
            Reader reader(source, chunk);
            std::vector<std::string_view> fields;
            ASSERT_TRUE(reader.next(fields));
            reader.requireFieldCount(fields.size());
            std::size_t records = 0;
            try {
                while (reader.next(fields)) ++records;
                EXPECT_EQ(c.line, 0) << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(e.line(), c.line);
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(records, c.records);
        }
    }
}

// A reader of a part of an input counts lines from the part's first line and takes the bytes of
// a byte-order mark for the data they are there.
TEST(CsvReaderPart, CountsFromItsFirstLineAndKeepsLeadingBytes) {
    std::string part(
        "\xEF\xBB\xBF"
        "a\n\n\"x\ny\",b\nc,\"d\n");
    Reader reader(part, 40);
    std::vector<std::string_view> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(reader.line(), 40);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"\xEF\xBB\xBF"
                                                     "a"}));
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(reader.line(), 42);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"x\ny", "b"}));
    try {
        reader.next(fields);
        ADD_FAILURE() << "an open quote was read as a record";
    } catch (const Error& e) {
        EXPECT_EQ(e.line(), 44);
    }
}

#if defined(__unix__)
// The last bytes of a record are taken in one block when that block stays within a page. A record
// whose line end is the last byte before a page the process may not read must be split all the
// same, whatever its length and wherever its commas and quotes fall; reading past it would end the
// test with a fault.
TEST(CsvReaderPart, RecordsEndingAtAnUnreadablePage) {
    GuardPage guard;
    ASSERT_TRUE(guard.ready());

    const std::string pattern = "ab,c,,def,g,hijk,lm,n,";
    for (std::size_t length = 1; length <= 40; ++length) {
        for (const bool quotedTail : {false, true}) {
            std::string text = (pattern + pattern).substr(0, length);
            if (quotedTail) text = text + ",\"q,r\"";
            std::vector<std::string_view> expected;
            std::string plain = quotedTail ? text.substr(0, length) : text;
            for (std::size_t from = 0;;) {
                const std::size_t comma = plain.find(',', from);
                expected.emplace_back(std::string_view(plain).substr(from, comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            if (quotedTail) expected.emplace_back("q,r");
            SCOPED_TRACE(text);
            text += '\n';

            Reader reader(std::span<char>(guard.place(text), text.size()), 1);
            std::vector<std::string_view> fields;
            ASSERT_TRUE(reader.next(fields));
            EXPECT_EQ(fields, expected);
            EXPECT_FALSE(reader.next(fields));
        }
    }
}
#endif

// The limit counts the record without its line end, whichever line end it has: a record of exactly
// the limit is read, one byte more is an error.
TEST(CsvReaderLimit, CountsTheRecordWithoutItsLineEnd) {
    const struct {
        const char* name;
        const char* lineEnd;
        const char* next;  // what follows the long record
    } endings[] = {
        {"lf", "\n", "b\n"},
        {"crlf", "\r\n", "b\r\n"},
        {"end_of_input", "", ""},
        {"cr_at_end_of_input", "\r", ""},
    };
    const std::size_t limit = Reader::kMaxRecordBytes;
    for (const auto& ending : endings) {
        for (const std::size_t size : {limit, limit + 1}) {
            const std::string record(size, 'x');
            const std::string input = record + ending.lineEnd + ending.next;
            for (auto [piece, chunk] : kReadShapes) {
                SCOPED_TRACE(std::string(ending.name) + ", " + std::to_string(size) +
                             " bytes, pieces of " + std::to_string(piece) + ", chunks of " +
                             std::to_string(chunk));
                std::vector<Record> expected{{1, {record}}};
                if (*ending.next) expected.push_back({2, {"b"}});
                try {
                    const std::vector<Record> records = readAll(input, piece, chunk);
                    EXPECT_LE(size, limit) << "no error";
                    EXPECT_TRUE(records == expected);
                } catch (const Error& e) {
                    EXPECT_GT(size, limit) << e.what();
                    EXPECT_EQ(e.line(), 1);
                    EXPECT_STREQ(e.what(), "a record longer than 1 MiB");
                }
            }
        }
    }
}

// A record still open at the limit, its line end beyond it or missing, is one error whatever the
// sizes of the reads, and read as a part: the bytes past the limit, a quote among them, are never
// looked at, however many of them one read brought.
TEST(CsvReaderLimit, OpenAtTheLimitIsOneErrorWhateverTheReads) {
    const std::size_t limit = Reader::kMaxRecordBytes;
    const std::string tail(1000, 'y');
    const struct {
        const char* name;
        std::string record;
        const char* message;
    } cases[] = {
        {"quote 60 KB after the limit", std::string(limit + 60000, 'x') + '"' + tail,
         "a record longer than 1 MiB"},
        {"quote 200 KB after the limit", std::string(limit + 200000, 'x') + '"' + tail,
         "a record longer than 1 MiB"},
        {"quote after the limit, then a line end", std::string(limit + 60000, 'x') + "\"y\n",
         "a record longer than 1 MiB"},
        {"quoted field open at the limit", '"' + std::string(limit + 60000, 'x') + "\"\n",
         "a quoted field is still open after 1 MiB"},
        {"stray quote before the limit", "ab\"" + std::string(limit + 60000, 'x') + '"' + tail,
         "a quote inside unquoted field 1"},
    };
    const std::pair<std::size_t, std::size_t> shapes[] = {
        {1, 1}, {4096, 4096}, {1 << 16, 1 << 16}, {1 << 18, 1 << 18}, {SIZE_MAX, 1 << 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = "a\n" + c.record;
        for (auto [piece, chunk] : shapes) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) + ", chunks of " +
                         std::to_string(chunk));
            StringSource source(input, piece);
            Reader reader(source, chunk);
            test::Reading reading;
            EXPECT_FALSE(test::readInto(reader, reading));
            EXPECT_EQ(reading.errorLine, 2);
            EXPECT_NE(reading.error.find(c.message), std::string::npos) << reading.error;
        }
        std::string part = c.record;
        Reader reader(part, 2);
        test::Reading reading;
        EXPECT_FALSE(test::readInto(reader, reading));
        EXPECT_EQ(reading.errorLine, 2);
        EXPECT_NE(reading.error.find(c.message), std::string::npos) << "as a part: " << reading.error;
    }
}

}  // namespace
}  // namespace korvane::csv
