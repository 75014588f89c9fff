// The header mapping, the per-row calculation and the layout of each output row.
#include "schedule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculation.h"
#include "column_checks.h"
#include "column_design.h"
#include "number_text.h"
#include "sheet.h"

namespace korvane::batch {

struct ScheduleLayout {
    std::array<std::size_t, kInputCount> inputField{};
    std::vector<std::size_t> carried;
    std::size_t gradeField = static_cast<std::size_t>(-1);
    std::size_t width = 0;
};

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

// Room for the check columns of one row: the numbers, the word of `governs` and the check text,
// whose longest list of failures with their figures stays well inside it.
constexpr std::size_t kNumericChecks = 10;
constexpr std::size_t kCheckTextRoom = 512;
constexpr std::size_t kCheckRoom = std::size(kCheckColumns) * (1 + kChunk) + kCheckTextRoom;

// A seismic grade: empty for none, or one digit 1 to 4; blanks around it are skipped, as they are
// in numbers. Any other text is wrong.
struct Grade {
    bool wrong;
    int grade;  // 0 for none
};

Grade readGrade(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return {false, 0};
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return {false, text[0] - '0'};
    return {true, 0};
}

// The check columns of a row that has checks.
void writeChecks(RowTail& tail, const checks::ColumnChecks& c, std::vector<NumberCache>& numbers) {
    const checks::CheckFigures f = checks::figures(c);
    const std::optional<float> values[kNumericChecks] = {
        f.As_min, f.As_req, f.barCount, f.barDiameter, f.As_provided,
        f.rho,    f.mu_N,   f.phi,      f.Nu,          f.capacityRatio};
    for (std::size_t i = 0; i < kNumericChecks; ++i) {
        tail.separate();
        if (values[i]) numbers[i].write(tail, *values[i]);
        // governs follows As_req.
        if (i == 1) {
            tail.separate();
            tail.text(checks::governsName(c.governs));
        }
    }
    tail.separate();
    if (c.ok())
        tail.text("ok");
    else
        tail.text(checks::checkText(c), kCheckTextRoom);
}

// Field i of a completed record; one that the calculation did not write stays empty.
template <std::size_t i>
void writeField(RowTail& tail, NumberCache& cache, const ColumnDesign& record,
                DesignCase designCase) {
    constexpr FieldInfo info = kFields[i];
    tail.separate();
    if (written(designCase, info.member)) cache.write(tail, record.*info.member);
}

ScheduleLayout readHeader(const std::vector<std::string_view>& header, std::int64_t line) {
    ScheduleLayout layout;
    layout.inputField.fill(kUnset);
    layout.width = header.size();
    for (std::size_t f = 0; f < header.size(); ++f) {
        const auto input = static_cast<std::size_t>(
            std::find(kInputNames.begin(), kInputNames.end(), header[f]) - kInputNames.begin());
        if (input == kInputCount) {
            if (header[f] == kSeismicGradeColumn && layout.gradeField == kUnset)
                layout.gradeField = f;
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
    return runSchedule(in, out, ScheduleOptions{}, progress);
}

std::shared_ptr<const ScheduleLayout> startSchedule(CsvReader& in, CsvWriter& out,
                                                    const ScheduleOptions& options) {
    std::vector<std::string_view> fields;
    if (!in.next(fields)) throw CsvError(1, "the input is empty; the first row must be the header");
    auto layout = std::make_shared<const ScheduleLayout>(readHeader(fields, in.line()));
    if (options.sheet)
        options.sheet->begin(options.source, fields, layout->carried,
                             layout->gradeField == kUnset ? fields.size() : layout->gradeField,
                             options.checkOptions.barDiameters);

    for (std::size_t f : layout->carried) out.field(fields[f]);
    for (const FieldInfo& info : kFields) out.plainField(info.name);
    out.plainField("case");
    out.plainField("fault");
    if (options.check)
        for (std::string_view name : kCheckColumns) out.plainField(name);
    out.endRow();
    return layout;
}

struct RowRunner::State {
    State(const ScheduleLayout& l, const ScheduleOptions& o)
        : layout(l),
          options(o),
          numbers(kFields.size()),
          checkNumbers(o.check ? kNumericChecks : 0),
          checkOptions(o.checkOptions) {}

    const ScheduleLayout& layout;
    const ScheduleOptions& options;
    std::vector<std::string_view> fields;
    std::vector<NumberCache> numbers;
    std::vector<NumberCache> checkNumbers;
    checks::CheckOptions checkOptions;
    // Not const: the compiler would clear the record from a known zero with a slow string store.
    ColumnDesign blank{};
    std::optional<checks::ColumnChecks> rowChecks;
};

RowRunner::RowRunner(const ScheduleLayout& layout, const ScheduleOptions& options)
    : m_state(std::make_unique<State>(layout, options)) {}

RowRunner::~RowRunner() = default;

void RowRunner::run(CsvReader& in, CsvWriter& out, ScheduleResult& result,
                    const std::function<void(std::uint64_t rows)>& progress) {
    const ScheduleLayout& layout = m_state->layout;
    const ScheduleOptions& options = m_state->options;
    std::vector<std::string_view>& fields = m_state->fields;
    std::vector<NumberCache>& numbers = m_state->numbers;
    std::vector<NumberCache>& checkNumbers = m_state->checkNumbers;
    checks::CheckOptions& checkOptions = m_state->checkOptions;
    const bool checking = options.check || options.sheet;
    InputTexts texts;
    const std::size_t room = kRowRoom + (options.check ? kCheckRoom : 0);
    // A fresh record each row, and the row's checks, kept from row to row so that neither is
    // cleared afresh: a cleared record is copied from one that stays clear, and the checks are
    // emptied or replaced.
    const ColumnDesign& blank = m_state->blank;
    ColumnDesign record;
    std::optional<checks::ColumnChecks>& rowChecks = m_state->rowChecks;
    while (in.next(fields)) {
        if (fields.size() != layout.width)
            throw CsvError(in.line(), "the row has " + std::to_string(fields.size()) +
                                          " fields where the header has " +
                                          std::to_string(layout.width));
        for (std::size_t input = 0; input < kInputCount; ++input)
            texts[input] = fields[layout.inputField[input]];

        std::memcpy(&record, &blank, sizeof record);
        const CalcOutcome outcome = calculate(record, texts);

        // A faulted row has no checks; a row whose grade is wrong has that error in their place.
        rowChecks.reset();
        bool gradeWrong = false;
        if (checking && !outcome.fault) {
            const Grade grade =
                layout.gradeField != kUnset ? readGrade(fields[layout.gradeField]) : Grade{};
            gradeWrong = grade.wrong;
            if (!gradeWrong) {
                checkOptions.seismicGrade =
                    grade.grade ? std::optional<int>(grade.grade) : std::nullopt;
                rowChecks = checks::checkColumn(record, checkOptions);
            }
            if (gradeWrong || !rowChecks->ok()) ++result.checkFailed;
        }

        for (std::size_t f : layout.carried) out.field(fields[f]);
        RowTail tail(out.reserveRowEnd(room), out.rowStarted());
        if (outcome.fault) {
            for (std::size_t i = 0; i <= kFields.size(); ++i) tail.separate();
            tail.separate();
            tail.text(describe(*outcome.fault));
            ++result.faulted;
            if (options.check)
                for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) tail.separate();
        } else {
            // Unrolled, so that each column's branches (a hit or not, a field written or not) have
            // places of their own in the code and are predicted column by column.
            [&]<std::size_t... i>(std::index_sequence<i...>) {
                (writeField<i>(tail, numbers[i], record, outcome.designCase), ...);
            }
            (std::make_index_sequence<kFields.size()>());
            const Text& name = caseName(outcome.designCase);
            tail.separate();
            tail.chunk(name.chars, name.length);
            tail.separate();
            if (options.check) {
                if (rowChecks) {
                    writeChecks(tail, *rowChecks, checkNumbers);
                } else {
                    for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) tail.separate();
                    tail.text(kWrongGrade);
                }
            }
        }
        out.finishRow(tail.finish());
        if (options.sheet)
            options.sheet->row({result.rows + 1, fields, texts, record, outcome,
                                rowChecks ? &*rowChecks : nullptr, gradeWrong});
        if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
        if (result.rows % NumberCache::kTrialRows == 0) {
            for (NumberCache& cache : numbers) cache.endTrial();
            for (NumberCache& cache : checkNumbers) cache.endTrial();
        }
    }
}

ScheduleResult runSchedule(CsvReader& in, CsvWriter& out, const ScheduleOptions& options,
                           const std::function<void(std::uint64_t rows)>& progress) {
    const std::shared_ptr<const ScheduleLayout> layout = startSchedule(in, out, options);
    ScheduleResult result;
    RowRunner(*layout, options).run(in, out, result, progress);
    return result;
}

}  // namespace korvane::batch
