// The output row of the window's method as it is written: straight into the output buffer, a
// chunk at a time, with the texts of the numbers that repeat kept column by column.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "number_text.h"

namespace korvane::batch::rows {

// Every text that a row's own fields can hold fits in a chunk, so that one fixed-size copy
// moves it: a number's text is never longer than the room writeNumberText asks for.
constexpr std::size_t kChunk = kNumberTextMax;

struct Text {
    char chars[kChunk];
    std::size_t length;
};

// The room of a fault's text in a row.
constexpr std::size_t kFaultRoom = 96;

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
    void text(std::string_view t, std::size_t room = kFaultRoom) {
        t = t.substr(0, room);
        std::memcpy(m_at, t.data(), t.size());
        m_at += t.size();
    }
    // Room for a chunk at the end of the row, which advance() then takes.
    char* at() { return m_at; }
    void advance(std::size_t length) { m_at += length; }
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
// zeta2) repeat with them: about half the fields of a row are found here. A column whose values
// seldom repeat (the loads, As, the eccentricities) is written without the slots for a while: a
// miss costs the copy into its slot on top of the text, and a lookup that misses at random costs a
// mispredicted branch. Now and then such a column tries the slots again, in case its values have
// begun to repeat.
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
        if (m_direct) {
            char* const text = out.at();
            out.advance(static_cast<std::size_t>(writeNumberText(text, value) - text));
            return;
        }
        lookup(out, value);
    }

    // Rows of a trial, the share of hits below which the column goes without the slots, and the
    // trials' worth of rows it then goes without them. The rows are counted once for all the
    // columns, each of which is judged at the end of a trial: counting every write in every column
    // would cost more than the slots save.
    static constexpr std::uint32_t kTrialRows = 512;
    static constexpr std::uint32_t kDirectTrials = 16;

    // At the end of each trial's worth of rows: a column in a trial keeps its slots if at least a
    // quarter of its lookups hit; one without them tries them again when its time is up.
    void endTrial() {
        if (m_direct) {
            m_direct = --m_directLeft != 0;
        } else if (m_hits * 4 < m_lookups) {
            m_direct = true;
            m_directLeft = kDirectTrials;
        }
        m_hits = m_lookups = 0;
    }

  private:
    void lookup(RowTail& out, float value) {
        ++m_lookups;
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        const std::size_t slot = (bits * 0x9E3779B1u) >> (32 - kSlotBits);
        if (m_bits[slot] == bits) {
            out.chunk(m_chars[slot].data(), m_lengths[slot]);
            ++m_hits;
            return;
        }
        // The fresh text is written straight into the output, and the slot's copy is taken from
        // there: reading back bytes just written piecemeal waits for those writes, and then only
        // the copy waits, not the rest of the row. The copy moves the whole chunk, a fixed size
        // that the compiler copies inline.
        char* const text = out.at();
        const auto length = static_cast<std::size_t>(writeNumberText(text, value) - text);
        out.advance(length);
        m_bits[slot] = bits;
        std::memcpy(m_chars[slot].data(), text, kChunk);
        m_lengths[slot] = static_cast<std::uint8_t>(length);
    }

    static constexpr int kSlotBits = 8;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    bool m_direct = false;
    std::uint32_t m_directLeft = 0;
    std::uint32_t m_hits = 0;
    std::uint32_t m_lookups = 0;
    // The bits apart from the texts, so that the lookups of all columns stay in the first-level
    // cache while only the hits touch the texts.
    std::array<std::uint32_t, kSlots> m_bits;
    std::array<std::uint8_t, kSlots> m_lengths;
    std::array<std::array<char, kChunk>, kSlots> m_chars;
};

}  // namespace korvane::batch::rows
