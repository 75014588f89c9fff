// The header mapping, the per-row calculation and the layout of each output row.
#include "schedule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calculation.h"
#include "column_design.h"
#include "number_text.h"

namespace korvane::batch {
namespace {

constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

// Every text that a row's own fields can hold fits in a chunk, so that one fixed-size copy
// moves it: a number's text is never longer than the room writeNumberText asks for.
constexpr std::size_t kChunk = kNumberTextMax;

struct Text {
    char chars[kChunk];
    std::size_t length;
};

constexpr Text kLarge{"large", 5};
constexpr Text kLargeAfterCheck{"large-nb", 8};
constexpr Text kSmall{"small", 5};

const Text& caseName(DesignCase designCase) {
    switch (designCase) {
        case DesignCase::Large:
            return kLarge;
        case DesignCase::LargeAfterCheck:
            return kLargeAfterCheck;
        case DesignCase::Small:
            break;
    }
    return kSmall;
}

// Room for the record's fields, the case and the fault of one row, commas and LF included.
constexpr std::size_t kFaultRoom = 96;
constexpr std::size_t kRowRoom = (kFields.size() + 2) * (1 + kChunk) + kFaultRoom + 1;

// Writes the fields of a row's own part directly into the output buffer.
class RowTail {
  public:
    RowTail(char* at, bool afterField) : m_at(at), m_comma(afterField) {}

    void separate() {
        *m_at = ',';
        m_at += m_comma;
        m_comma = true;
    }
    void chunk(const char* chars, std::size_t length) {
        std::memcpy(m_at, chars, kChunk);
        m_at += length;
    }
    void text(std::string_view t) {
        t = t.substr(0, kFaultRoom);
        std::memcpy(m_at, t.data(), t.size());
        m_at += t.size();
    }
    const char* finish() {
        *m_at++ = '\n';
        return m_at;
    }

  private:
    char* m_at;
    bool m_comma;
};

// numberText for one output column, remembered for the last value seen in each of a few hundred
// slots. Schedules repeat sections, grades and constants, and several results (h0, ea, eta, zeta1,
// zeta2) repeat with them: about half the fields of a row are found here.
class NumberCache {
  public:
    NumberCache() {
        // Every slot starts as the text of +0, whose bits are zero: a slot can then only ever
        // match the value it holds, and a lookup needs no separate test for an empty slot.
        m_bits.fill(0);
        m_lengths.fill(1);
        for (auto& chars : m_chars) chars = {'0'};
    }

    void write(RowTail& out, float value) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        const std::size_t slot = (bits * 0x9E3779B1u) >> (32 - kSlotBits);
        if (m_bits[slot] == bits) {
            out.chunk(m_chars[slot].data(), m_lengths[slot]);
            return;
        }
        // The fresh text goes out from its own copy: reading it back whole from the slot just
        // written byte by byte would stall the load.
        char fresh[kNumberTextMax];
        const auto length = static_cast<std::size_t>(writeNumberText(fresh, value) - fresh);
        out.text({fresh, length});
        m_bits[slot] = bits;
        std::memcpy(m_chars[slot].data(), fresh, length);
        m_lengths[slot] = static_cast<std::uint8_t>(length);
    }

  private:
    static constexpr int kSlotBits = 8;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    // The bits apart from the texts, so that the lookups of all columns stay in the first-level
    // cache while only the hits touch the texts.
    std::array<std::uint32_t, kSlots> m_bits;
    std::array<std::uint8_t, kSlots> m_lengths;
    std::array<std::array<char, kChunk>, kSlots> m_chars;
};

struct Layout {
    std::array<std::size_t, kInputCount> inputField{};
    std::vector<std::size_t> carried;
    std::size_t width = 0;
};

Layout readHeader(const std::vector<std::string_view>& header, std::int64_t line) {
    Layout layout;
    layout.inputField.fill(kUnset);
    layout.width = header.size();
    for (std::size_t f = 0; f < header.size(); ++f) {
        const auto input = static_cast<std::size_t>(
            std::find(kInputNames.begin(), kInputNames.end(), header[f]) - kInputNames.begin());
        if (input == kInputCount) {
            layout.carried.push_back(f);
            continue;
        }
        if (layout.inputField[input] != kUnset)
            throw CsvError(line, "the header has column " + std::string(header[f]) +
                                     " twice (fields " +
                                     std::to_string(layout.inputField[input] + 1) + " and " +
                                     std::to_string(f + 1) + ")");
        layout.inputField[input] = f;
    }
    std::string missing;
    std::string all;
    for (std::size_t input = 0; input < kInputCount; ++input) {
        if (!all.empty()) all += ',';
        all += kInputNames[input];
        if (layout.inputField[input] != kUnset) continue;
        if (!missing.empty()) missing += ", ";
        missing += kInputNames[input];
    }
    if (!missing.empty())
        throw CsvError(line, "the header lacks the input column(s) " + missing +
                                 "; it needs each of " + all + " once");
    return layout;
}

}  // namespace

ScheduleResult runSchedule(CsvReader& in, CsvWriter& out,
                           const std::function<void(std::uint64_t rows)>& progress) {
    std::vector<std::string_view> fields;
    if (!in.next(fields)) throw CsvError(1, "the input is empty; the first row must be the header");
    const Layout layout = readHeader(fields, in.line());

    for (std::size_t f : layout.carried) out.field(fields[f]);
    for (const FieldInfo& info : kFields) out.plainField(info.name);
    out.plainField("case");
    out.plainField("fault");
    out.endRow();

    ScheduleResult result;
    InputTexts texts;
    std::vector<NumberCache> numbers(kFields.size());
    const ColumnDesign blank{};
    while (in.next(fields)) {
        if (fields.size() != layout.width)
            throw CsvError(in.line(), "the row has " + std::to_string(fields.size()) +
                                          " fields where the header has " +
                                          std::to_string(layout.width));
        for (std::size_t input = 0; input < kInputCount; ++input)
            texts[input] = fields[layout.inputField[input]];

        ColumnDesign record = blank;
        const CalcOutcome outcome = calculate(record, texts);

        for (std::size_t f : layout.carried) out.field(fields[f]);
        RowTail tail(out.reserveRowEnd(kRowRoom), out.rowStarted());
        if (outcome.fault) {
            for (std::size_t i = 0; i <= kFields.size(); ++i) tail.separate();
            tail.separate();
            tail.text(describe(*outcome.fault));
            ++result.faulted;
        } else {
            for (std::size_t i = 0; i < kFields.size(); ++i) {
                const FieldInfo& info = kFields[i];
                tail.separate();
                // A field that the calculation did not write stays empty.
                if (written(outcome.designCase, info.member))
                    numbers[i].write(tail, record.*info.member);
            }
            const Text& name = caseName(outcome.designCase);
            tail.separate();
            tail.chunk(name.chars, name.length);
            tail.separate();
        }
        out.finishRow(tail.finish());
        if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
    }
    return result;
}

}  // namespace korvane::batch
