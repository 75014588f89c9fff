// The window's method over a schedule: the header mapping, the per-row calculation and the layout
// of each output row.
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
#include "schedule_layout.h"
#include "seismic.h"
#include "sheet.h"
#include "window_cells.h"

namespace korvane::batch {

namespace {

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

// The checks of a completed row, into `rowChecks`, unless its seismic grade is wrong; whether it
// is. A wrong grade has its error in place of the checks.
bool checkRow(std::size_t gradeField, const std::vector<std::string_view>& fields,
              const ColumnDesign& record, checks::CheckOptions& options,
              std::optional<checks::ColumnChecks>& rowChecks) {
    const Grade grade = gradeField != kUnset ? readGrade(fields[gradeField]) : Grade{};
    if (grade.wrong) return true;
    options.seismicGrade = grade.grade ? std::optional<int>(grade.grade) : std::nullopt;
    rowChecks = checks::checkColumn(record, options);
    return false;
}

// A faulted row after its carried fields: the record's fields and the case empty, the fault, and
// the check columns, when asked for, empty.
void writeFaulted(RowTail& tail, const CalcOutcome& outcome, bool check) {
    for (std::size_t i = 0; i <= kFields.size(); ++i) tail.separate();
    tail.separate();
    tail.text(describe(*outcome.fault));
    if (check)
        for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) tail.separate();
}

// A completed row after its carried fields: the record's fields, the case, the empty fault and,
// when asked for, the checks or the error of a wrong grade.
void writeCompleted(RowTail& tail, const ColumnDesign& record, const CalcOutcome& outcome,
                    std::vector<NumberCache>& numbers, bool check,
                    const std::optional<checks::ColumnChecks>& rowChecks,
                    std::vector<NumberCache>& checkNumbers) {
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
    if (!check) return;
    if (rowChecks) {
        writeChecks(tail, *rowChecks, checkNumbers);
    } else {
        for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) tail.separate();
        tail.text(kWrongGrade);
    }
}

// The header as the window's method reads it: which field holds each input, which are carried
// through, and where the seismic grade and the combination are, if anywhere.
struct WindowLayout : ScheduleLayout {
    std::array<std::size_t, kInputCount> inputField{};
    std::vector<std::size_t> carried;
    std::size_t gradeField = kUnset;
    std::size_t combinationField = kUnset;

    std::unique_ptr<RowLoop> rowLoop(const ScheduleOptions& options) const override;
};

WindowLayout readHeader(const ScheduleHeader& header) {
    FoundColumns found = findColumns(header, kInputNames, kInputUnits);
    requireColumns(kInputNames, found.fields, header);
    WindowLayout layout;
    header.shape(layout);
    std::copy(found.fields.begin(), found.fields.end(), layout.inputField.begin());
    layout.gradeField = firstCarried(header, found, kSeismicGradeColumn);
    layout.combinationField = firstCarried(header, found, kCombinationColumn);
    layout.carried = std::move(found.carried);
    return layout;
}

// A row whose cells do not all hold numbers, or whose N is not a compression, after its carried
// fields: the record's fields and the case empty, the fault, and the other columns empty. The
// fault quotes a cell, so it goes through the writer's quoting.
void writeRefused(csv::Writer& out, std::string_view fault, bool check, bool combinations) {
    for (std::size_t i = 0; i <= kFields.size(); ++i) out.plainField({});
    out.field(fault);
    if (check)
        for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) out.plainField({});
    if (combinations) out.plainField({});
    out.endRow();
}

// A seismic row's γRE after its other columns, when the schedule has combinations.
void writeGammaRE(RowTail& tail, std::optional<double> gammaRE) {
    tail.separate();
    if (gammaRE)
        tail.advance(static_cast<std::size_t>(writeDoubleText(tail.at(), *gammaRE) - tail.at()));
}

class WindowRows : public RowLoop {
  public:
    WindowRows(const WindowLayout& layout, const ScheduleOptions& options)
        : m_layout(layout),
          m_options(options),
          m_numbers(kFields.size()),
          m_checkNumbers(options.check ? kNumericChecks : 0),
          m_checkOptions(options.checkOptions),
          m_cells(layout.encoding) {}

    void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
             const std::function<void(std::uint64_t rows)>& progress) override;

  private:
    const WindowLayout& m_layout;
    const ScheduleOptions& m_options;
    std::vector<std::string_view> m_fields;
    std::vector<NumberCache> m_numbers;
    std::vector<NumberCache> m_checkNumbers;
    checks::CheckOptions m_checkOptions;
    // Not const: the compiler would clear the record from a known zero with a slow string store.
    ColumnDesign m_blank{};
    std::optional<checks::ColumnChecks> m_rowChecks;
    SeismicTexts m_seismicTexts;
    WindowCells m_cells;
    ShownRow m_shown;
};

std::unique_ptr<RowLoop> WindowLayout::rowLoop(const ScheduleOptions& options) const {
    return std::make_unique<WindowRows>(*this, options);
}

void WindowRows::run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
                     const std::function<void(std::uint64_t rows)>& progress) {
    const WindowLayout& layout = m_layout;
    const ScheduleOptions& options = m_options;
    std::vector<std::string_view>& fields = m_fields;
    std::vector<NumberCache>& numbers = m_numbers;
    std::vector<NumberCache>& checkNumbers = m_checkNumbers;
    const bool checking = options.check || options.sheet;
    const bool combinations = layout.combinationField != kUnset;
    InputTexts texts;
    const std::size_t room =
        kRowRoom + (options.check ? kCheckRoom : 0) + (combinations ? 1 + kDoubleTextMax : 0);
    // A fresh record each row, and the row's checks, kept from row to row so that neither is
    // cleared afresh: a cleared record is copied from one that stays clear, and the checks are
    // emptied or replaced.
    const ColumnDesign& blank = m_blank;
    ColumnDesign record;
    std::optional<checks::ColumnChecks>& rowChecks = m_rowChecks;
    layout.prepare(in);
    const bool strict = !options.lenient;
    while (in.next(fields)) {
        bool negativeM = false;
        if (strict) {
            if (isBlankRow(fields)) continue;
            if (std::optional<std::string> refused =
                    m_cells.read(fields, layout.inputField, in.line(), texts, negativeM)) {
                writeCarried(out, fields, layout.carried);
                writeRefused(out, *refused, options.check, combinations);
                ++result.faulted;
                if (options.sheet) {
                    rowChecks.reset();
                    for (std::size_t input = 0; input < kInputCount; ++input)
                        texts[input] = fields[layout.inputField[input]];
                    const std::string shownFault = displayText(*refused, layout.encoding);
                    const auto& shownFields = m_shown.fields(fields, layout.encoding);
                    options.sheet->row({result.rows + 1, shownFields,
                                        m_shown.texts(texts, layout.inputField), m_blank,
                                        CalcOutcome{}, nullptr, false, shownFault});
                }
                if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
                continue;
            }
        } else {
            for (std::size_t input = 0; input < kInputCount; ++input)
                texts[input] = fields[layout.inputField[input]];
        }
        std::optional<double> gammaRE;
        if (combinations && isSeismic(fields[layout.combinationField]))
            gammaRE = m_seismicTexts.scale(texts);

        std::memcpy(&record, &blank, sizeof record);
        const CalcOutcome outcome = calculate(record, texts);

        // A faulted row has no checks.
        rowChecks.reset();
        bool gradeWrong = false;
        if (checking && !outcome.fault) {
            gradeWrong = checkRow(layout.gradeField, fields, record, m_checkOptions, rowChecks);
            if (gradeWrong || !rowChecks->ok()) ++result.checkFailed;
        }

        writeCarried(out, fields, layout.carried);
        RowTail tail(out.reserveRowEnd(room), out.rowStarted());
        if (outcome.fault) {
            writeFaulted(tail, outcome, options.check);
            ++result.faulted;
            gammaRE.reset();
        } else {
            // The output's M keeps the sign of its cell; the design took its magnitude.
            if (negativeM) record.M = -record.M;
            writeCompleted(tail, record, outcome, numbers, options.check, rowChecks, checkNumbers);
            if (negativeM) record.M = -record.M;
        }
        if (combinations) writeGammaRE(tail, gammaRE);
        out.finishRow(tail.finish());
        if (options.sheet) {
            const auto& shownFields = m_shown.fields(fields, layout.encoding);
            options.sheet->row({result.rows + 1, shownFields,
                                m_shown.texts(texts, layout.inputField), record, outcome,
                                rowChecks ? &*rowChecks : nullptr, gradeWrong});
        }
        if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
        if (result.rows % NumberCache::kTrialRows == 0) {
            for (NumberCache& cache : numbers) cache.endTrial();
            for (NumberCache& cache : checkNumbers) cache.endTrial();
        }
    }
}

}  // namespace

std::shared_ptr<const ScheduleLayout> startWindowSchedule(const ScheduleHeader& header,
                                                          csv::Writer& out,
                                                          const ScheduleOptions& options) {
    const std::vector<std::string_view>& fields = header.fields;
    auto layout = std::make_shared<const WindowLayout>(readHeader(header));
    if (layout->combinationField != kUnset && (options.check || options.sheet))
        throw csv::Error(header.line, {KORVANE_TEXT("batch",
                                                    "the checks and the sheet do not yet take "
                                                    "a seismic combination: leave out the "
                                                    "column %1, or --check and --sheet"),
                                       {std::string(kCombinationColumn)}});
    if (options.sheet)
        options.sheet->begin(options.source, ShownRow().fields(fields, header.encoding),
                             layout->carried,
                             layout->gradeField == kUnset ? fields.size() : layout->gradeField,
                             options.checkOptions.barDiameters);

    writeCarried(out, fields, layout->carried);
    for (const FieldInfo& info : kFields) out.plainField(info.name);
    out.plainField(kCaseColumn);
    out.plainField(kFaultColumn);
    if (options.check)
        for (std::string_view name : kCheckColumns) out.plainField(name);
    if (layout->combinationField != kUnset) out.plainField(kGammaREColumn);
    out.endRow();
    return layout;
}

ScheduleResult runSchedule(csv::Reader& in, csv::Writer& out,
                           const std::function<void(std::uint64_t rows)>& progress) {
    return runSchedule(in, out, ScheduleOptions{}, progress);
}

std::shared_ptr<const ScheduleLayout> startSchedule(csv::Reader& in, csv::Writer& out,
                                                    const ScheduleOptions& options) {
    std::vector<std::string_view> fields;
    if (!in.next(fields))
        throw csv::Error(1, {KORVANE_TEXT("batch",
                                          "the input is empty; the first row must be "
                                          "the header")});
    // Excel on Windows takes a UTF-8 file for one in the ANSI code page without its mark.
    if (in.byteOrderMark()) out.rows(kByteOrderMark);
    // The encoding is judged on the input's first bytes, which every run reads alike.
    const std::size_t firstBytes = static_cast<std::size_t>(
        std::min<std::uint64_t>(csv::Reader::kFirstBytes, in.bytesConsumed()));
    const std::string_view ahead = in.buffered().substr(0, csv::Reader::kFirstBytes - firstBytes);
    const ScheduleHeader header(fields, in.line(), schedulesEncoding(fields, ahead),
                                in.separator());
    if (options.method == Method::Code2010) return startCode2010Schedule(header, out, options);
    return startWindowSchedule(header, out, options);
}

RowRunner::RowRunner(const ScheduleLayout& layout, const ScheduleOptions& options)
    : m_rows(layout.rowLoop(options)) {}

RowRunner::~RowRunner() = default;

void RowRunner::run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
                    const std::function<void(std::uint64_t rows)>& progress) {
    m_rows->run(in, out, result, progress);
}

ScheduleResult runSchedule(csv::Reader& in, csv::Writer& out, const ScheduleOptions& options,
                           const std::function<void(std::uint64_t rows)>& progress) {
    const std::shared_ptr<const ScheduleLayout> layout = startSchedule(in, out, options);
    ScheduleResult result;
    RowRunner(*layout, options).run(in, out, result, progress);
    return result;
}

}  // namespace korvane::batch
