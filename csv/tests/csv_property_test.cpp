// Properties of the reader and the writer over generated CSV, seeded so that a failure comes back
// the same: what the writer writes reads back as the fields it was given; an input reads as the
// same records, lines and error whatever the sizes of its reads; and an input cut into parts at
// lastRecordEnd, each part read by a reader of its own, reads as it does whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "csv_test_support.h"
#include "csv_writer.h"

#include "seeded_dice.h"

namespace korvane::csv {
namespace {

using test::Reading;
using test::Record;
using test::StringSource;

constexpr std::uint32_t kSeeds = 150;

// Field text: mostly letters, with the bytes that need quoting, a doubled and a lone quote, both
// line ends and a multi-byte character among them.
std::string fieldText(SeededDice& dice, bool special) {
    static const char* const kPlain[] = {"a", "bc", "7", " ", "x y", "\t", "\xE6\x9F\xB1"};
    static const char* const kSpecial[] = {",", "\"", "\"\"", "\n", "\r\n", "\r", ",\""};
    std::string text;
    const std::size_t pieces = dice.below(5);
    for (std::size_t i = 0; i < pieces; ++i)
        text += special && dice.oneIn(3) ? dice.pick(kSpecial) : dice.pick(kPlain);
    return text;
}

// One to six fields, some empty. A record of one empty field would be a line that holds nothing,
// which is no record: it gets a letter.
std::vector<std::string> record(SeededDice& dice, bool special) {
    std::vector<std::string> fields(1 + dice.below(6));
    for (std::string& field : fields)
        if (!dice.oneIn(4)) field = fieldText(dice, special);
    if (fields.size() == 1 && fields[0].empty()) fields[0].push_back('z');
    return fields;
}

std::vector<std::vector<std::string>> records(SeededDice& dice) {
    std::vector<std::vector<std::string>> all(dice.below(12));
    for (auto& fields : all) fields = record(dice, true);
    return all;
}

// ---- writing, then reading ---------------------------------------------------------------------

bool needsQuotes(std::string_view text) {
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Writes a record by one of the writer's ways at random: field by field, known-plain fields as
// such, the plain fields at its end straight into the buffer, or the whole row formatted apart.
void writeRecord(Writer& out, const std::vector<std::string>& fields, SeededDice& dice) {
    switch (dice.below(4)) {
        case 0:
            for (const std::string& field : fields) out.field(field);
            out.endRow();
            return;
        case 1:
            for (const std::string& field : fields)
                needsQuotes(field) ? out.field(field) : out.plainField(field);
            out.endRow();
            return;
        case 2: {
            std::size_t tail = fields.size();
            while (tail > 0 && !needsQuotes(fields[tail - 1])) --tail;
            for (std::size_t i = 0; i < tail; ++i) out.field(fields[i]);
            std::size_t room = 1;
            for (std::size_t i = tail; i < fields.size(); ++i) room += 1 + fields[i].size();
            const bool started = out.rowStarted();
            char* at = out.reserveRowEnd(room);
            for (std::size_t i = tail; i < fields.size(); ++i) {
                if (i > tail || started) *at++ = ',';
                at += fields[i].copy(at, fields[i].size());
            }
            *at++ = '\n';
            out.finishRow(at);
            return;
        }
        default: {
            std::string row;
            StringSink sink(row);
            Writer apart(sink);
            for (const std::string& field : fields) apart.field(field);
            apart.endRow();
            apart.flush();
            out.rows(row);
            return;
        }
    }
}

TEST(CsvProperties, WrittenFieldsReadBack) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SeededDice dice(seed);
        const auto written = records(dice);
        for (const std::size_t capacity : {Writer::kMinBufferBytes, Writer::kBufferBytes}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", a buffer of " +
                         std::to_string(capacity));
            std::string text;
            StringSink sink(text);
            Writer out(sink, capacity);
            for (const auto& fields : written) writeRecord(out, fields, dice);
            out.flush();

            std::string bytes = text;
            Reader in(std::span<char>(bytes), 1);
            std::vector<std::string_view> fields;
            for (const auto& expected : written) {
                ASSERT_TRUE(in.next(fields)) << text;
                EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), expected) << text;
            }
            EXPECT_FALSE(in.next(fields)) << text;
        }
    }
}

// ---- generated text --------------------------------------------------------------------------

// A CSV text as it may come in, with the records it holds: a byte-order mark or none, quoted
// fields where they must be and now and then where they need not, LF and CR LF record ends, blank
// lines between records, a last record with or without a line end, and now and then one fault.
struct Generated {
    std::string text;
    Reading expected;  // the records up to the fault, and the fault's line; not its message
};

std::string quotedField(std::string_view field) {
    std::string text = "\"";
    for (const char c : field) {
        text += c;
        if (c == '"') text += '"';
    }
    return text + '"';
}

enum class Fault { None, StrayQuote, TextAfterClosingQuote, QuoteLeftOpen };

Generated generate(SeededDice& dice) {
    static const char* const kLineEnds[] = {"\n", "\r\n"};
    static const Fault kFaults[] = {Fault::None, Fault::None, Fault::StrayQuote,
                                    Fault::TextAfterClosingQuote, Fault::QuoteLeftOpen};
    Generated g;
    std::int64_t line = 1;
    const auto append = [&](std::string_view bytes) {
        g.text += bytes;
        for (const char c : bytes) line += c == '\n';
    };
    if (dice.oneIn(4)) g.text = "\xEF\xBB\xBF";
    const std::size_t count = 1 + dice.below(10);
    const Fault fault = dice.pick(kFaults);
    const std::size_t faultAt = dice.below(count);
    for (std::size_t r = 0; r < count; ++r) {
        while (dice.oneIn(5)) append(dice.pick(kLineEnds));
        const std::vector<std::string> fields = record(dice, true);
        const std::int64_t first = line;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f > 0) append(",");
            const bool quote = needsQuotes(fields[f]) || dice.oneIn(4) ||
                               (fields.size() == 1 && fields[f].empty());
            append(quote ? quotedField(fields[f]) : fields[f]);
        }
        if (fault != Fault::None && r == faultAt) {
            switch (fault) {
                case Fault::StrayQuote:
                    append(",a\"b");
                    break;
                case Fault::TextAfterClosingQuote:
                    append(",\"a\"b");
                    break;
                default:
                    append(",\"open");
                    break;
            }
            g.expected.errorLine = first;
            if (fault == Fault::QuoteLeftOpen) break;
            append(dice.pick(kLineEnds));
            continue;
        }
        if (!g.expected.errorLine) g.expected.records.push_back({first, fields});
        if (r + 1 < count || !dice.oneIn(3)) append(dice.pick(kLineEnds));
    }
    return g;
}

// The whole text in one part.
Reading readWhole(std::string text) {
    Reading reading;
    StringSource source(std::move(text), std::string::npos);
    Reader reader(source);
    test::readInto(reader, reading);
    return reading;
}

TEST(CsvProperties, GeneratedTextReadsAsItsRecords) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SeededDice dice(seed);
        const Generated g = generate(dice);
        Reading whole = readWhole(g.text);
        EXPECT_EQ(whole.records, g.expected.records) << "seed " << seed << ": " << g.text;
        EXPECT_EQ(whole.errorLine, g.expected.errorLine) << "seed " << seed << ": " << g.text;
    }
}

TEST(CsvProperties, ReadsOfEverySizeGiveTheRecordsOfOne) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SeededDice dice(seed);
        const Generated g = generate(dice);
        const Reading whole = readWhole(g.text);
        for (std::size_t size = 1; size <= g.text.size(); ++size) {
            // Pieces from the source and the reader's chunks of the same size, and of another.
            for (const std::size_t chunk : {size, 1 + (size * 7) % 13}) {
                Reading reading;
                StringSource source(g.text, size);
                Reader reader(source, chunk);
                test::readInto(reader, reading);
                ASSERT_EQ(reading, whole) << "seed " << seed << ", pieces of " << size
                                          << ", chunks of " << chunk << ": " << g.text;
            }
        }
    }
}

// The text cut as a reader of parts cuts it: the first part read by a reader of the input, which
// takes the byte-order mark, then parts of about `size` bytes, each ending at the last record end
// in it, or grown until one ends there or the text does. Each part is read by a reader of its own
// that counts lines from where the part starts.
Reading readInParts(const std::string& text, std::size_t size) {
    Reading reading;
    std::size_t at = 0;
    std::int64_t line = 1;
    bool first = true;
    while (at < text.size()) {
        std::size_t cut = 0;
        for (std::size_t window = size; cut == 0; window += size) {
            if (at + window >= text.size()) {
                cut = text.size() - at;
                break;
            }
            cut = lastRecordEnd(std::string_view(text).substr(at, window));
        }
        std::string part = text.substr(at, cut);
        bool ok = false;
        if (first) {
            StringSource source(part, std::string::npos);
            Reader reader(source);
            ok = test::readInto(reader, reading);
        } else {
            Reader reader(std::span<char>(part), line);
            ok = test::readInto(reader, reading);
        }
        if (!ok) return reading;
        for (std::size_t i = at; i < at + cut; ++i) line += text[i] == '\n';
        at += cut;
        first = false;
    }
    return reading;
}

TEST(CsvProperties, PartsCutAtRecordEndsReadAsTheWhole) {
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        SeededDice dice(seed);
        const Generated g = generate(dice);
        const Reading whole = readWhole(g.text);
        for (std::size_t size = 1; size <= g.text.size(); ++size)
            ASSERT_EQ(readInParts(g.text, size), whole)
                << "seed " << seed << ", parts of " << size << ": " << g.text;
    }
}

// lastRecordEnd itself: just after a line end outside quotes, or 0.
TEST(CsvLastRecordEnd, CutsOnlyAtLineEndsOutsideQuotes) {
    const struct {
        std::string_view bytes;
        std::size_t end;
    } cases[] = {
        {"", 0},
        {"a,b", 0},
        {"a\nb", 2},
        {"a\r\nb\r\n", 6},
        {"a\n\"b\nc", 2},       // the quote is still open
        {"a\n\"b\nc\"\nd", 8},  // a line end inside quotes, then one outside
        {"\"x\"\"\ny\"\n", 8},  // a doubled quote closes and reopens
        {"\"x\"\"\n", 0},       // and leaves the quotes open
        {"a\"b\nc", 0},         // a stray quote opens them, as the framing takes it
    };
    for (const auto& c : cases) EXPECT_EQ(lastRecordEnd(c.bytes), c.end) << c.bytes;
}

}  // namespace
}  // namespace korvane::csv
