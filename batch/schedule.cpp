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
#include "check_text.h"
#include "column_checks.h"
#include "column_design.h"
#include "column_of.h"
#include "number_text.h"
#include "row_checks.h"
#include "row_tail.h"
#include "schedule_layout.h"
#include "seismic.h"
#include "sheet.h"
#include "window_cells.h"
#include "window_rows.h"

namespace korvane::batch {

namespace {

using rows::kChunk;
using rows::kFaultRoom;
using rows::NumberCache;
using rows::RowTail;
using rows::Text;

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
constexpr std::size_t kRowRoom = (kFields.size() + 2) * (1 + kChunk) + kFaultRoom + 1;

// Room for the check columns of one row: the numbers, the words of `governs` and `side_bars` and
// the check text, whose longest list of failures with their figures stays well inside it.
constexpr std::size_t kNumericChecks = 10;
constexpr std::size_t kCheckRoom =
    std::size(kCheckColumns) * (1 + kChunk) + checks::kSideBarsTextMax + checks::kCheckTextMax;

// The side bars' text of the last row that had them, which the rows after it mostly repeat.
class SideBarsCache {
  public:
    void write(RowTail& tail, const checks::SideBars& bars) {
        if (m_length == 0 || bars.count != m_bars.count || bars.diameter != m_bars.diameter) {
            m_length = static_cast<std::size_t>(checks::writeSideBarsText(m_text, bars) - m_text);
            m_bars = bars;
        }
        tail.text({m_text, m_length}, checks::kSideBarsTextMax);
    }

  private:
    checks::SideBars m_bars{};
    std::size_t m_length = 0;
    char m_text[checks::kSideBarsTextMax];
};

// What the check columns keep from row to row: a number cache a numeric column, and the side bars.
struct CheckCaches {
    std::vector<NumberCache> numbers;
    SideBarsCache sideBars;
};

// The check columns of a row that has checks. As_req is the design's As whenever As governs, and
// then takes the text the row has already written for As. It and writeCompleted() are inlined
// into each of their two callers, the row loop and the writer of one checked row: out of line,
// the row loop runs 5 % more instructions.
[[gnu::always_inline]] inline void writeChecks(RowTail& tail, const checks::ColumnChecks& c,
                                               CheckCaches& caches, float As,
                                               std::string_view asText) {
    std::vector<NumberCache>& numbers = caches.numbers;
    const checks::CheckFigures f = checks::figures(c);
    const std::optional<float> values[kNumericChecks] = {
        f.As_min, f.As_req, f.barCount, f.barDiameter, f.As_provided,
        f.rho,    f.mu_N,   f.phi,      f.Nu,          f.capacityRatio};
    for (std::size_t i = 0; i < kNumericChecks; ++i) {
        tail.separate();
        if (i == 1 && values[i] == As && !asText.empty())
            tail.text(asText, kChunk);
        else if (values[i])
            numbers[i].write(tail, *values[i]);
        // governs follows As_req, side_bars As_provided.
        if (i == 1) {
            tail.separate();
            tail.text(checks::governsName(c));
        } else if (i == 4) {
            tail.separate();
            if (c.sideBars) caches.sideBars.write(tail, *c.sideBars);
        }
    }
    tail.separate();
    tail.advance(static_cast<std::size_t>(checks::writeCheckText(tail.at(), c) - tail.at()));
}

// Field i of a completed record; one that the calculation did not write stays empty. The text of
// As is kept in `asText` for the checks.
template <std::size_t i>
void writeField(RowTail& tail, NumberCache& cache, const ColumnDesign& record,
                DesignCase designCase, std::string_view& asText) {
    constexpr FieldInfo info = kFields[i];
    tail.separate();
    if (!written(designCase, info.member)) return;
    const char* const start = tail.at();
    cache.write(tail, record.*info.member);
    if constexpr (info.member == &ColumnDesign::As)
        asText = {start, static_cast<std::size_t>(tail.at() - start)};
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
[[gnu::always_inline]] inline void writeCompleted(
    RowTail& tail, const ColumnDesign& record, const CalcOutcome& outcome,
    std::vector<NumberCache>& numbers, bool check,
    const std::optional<checks::ColumnChecks>& rowChecks,
    std::optional<checks::WrongLabel> wrongLabel, CheckCaches& checkCaches) {
    // Unrolled, so that each column's branches (a hit or not, a field written or not) have
    // places of their own in the code and are predicted column by column.
    std::string_view asText;
    [&]<std::size_t... i>(std::index_sequence<i...>) __attribute__((always_inline)) {
        (writeField<i>(tail, numbers[i], record, outcome.designCase, asText), ...);
    }
    (std::make_index_sequence<kFields.size()>());
    const Text& name = caseName(outcome.designCase);
    tail.separate();
    tail.chunk(name.chars, name.length);
    tail.separate();
    if (!check) return;
    if (rowChecks) {
        writeChecks(tail, *rowChecks, checkCaches, record.As, asText);
    } else {
        for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) tail.separate();
        tail.text(checks::wrongLabelText(*wrongLabel));
    }
}

WindowLayout readHeader(const ScheduleHeader& header) {
    FoundColumns found = findColumns(header, kInputNames, kInputUnits);
    requireColumns(kInputNames, found.fields, header);
    WindowLayout layout;
    header.shape(layout);
    std::copy(found.fields.begin(), found.fields.end(), layout.inputField.begin());
    layout.labelFields = labelFieldsOf(header, found);
    layout.combinationField = firstCarried(header, found, kCombinationColumn);
    layout.carried = std::move(found.carried);
    return layout;
}

// A row whose cells do not all hold numbers, or whose N is not a compression, after its carried
// fields: the record's fields and the case empty, the fault, and the other columns empty. The
// fault quotes a cell, so it goes through the writer's quoting. The caller ends the row.
void writeRefused(csv::Writer& out, std::string_view fault, bool check, bool combinations) {
    for (std::size_t i = 0; i <= kFields.size(); ++i) out.plainField({});
    out.field(fault);
    if (check)
        for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) out.plainField({});
    if (combinations) out.plainField({});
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
          m_checkCaches{std::vector<NumberCache>(options.check ? kNumericChecks : 0), {}},
          m_checker(options.checkOptions),
          m_cells(layout.encoding) {}

    void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
             const std::function<void(std::uint64_t rows)>& progress) override;

  private:
    const WindowLayout& m_layout;
    const ScheduleOptions& m_options;
    std::vector<std::string_view> m_fields;
    std::vector<NumberCache> m_numbers;
    CheckCaches m_checkCaches;
    checks::Checker m_checker;
    // Not const: the compiler would clear the record from a known zero with a slow string store.
    ColumnDesign m_blank{};
    std::optional<checks::ColumnChecks> m_rowChecks;
    SeismicTexts m_seismicTexts;
    WindowCells m_cells;
    ShownRow m_shown;
};

void WindowRows::run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
                     const std::function<void(std::uint64_t rows)>& progress) {
    const WindowLayout& layout = m_layout;
    const ScheduleOptions& options = m_options;
    std::vector<std::string_view>& fields = m_fields;
    std::vector<NumberCache>& numbers = m_numbers;
    std::vector<NumberCache>& checkNumbers = m_checkCaches.numbers;
    const bool checking = options.check || options.sheet;
    const bool combinations = layout.combinationField != kUnset;
    const bool verdicts = options.check && options.chineseVerdicts;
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
                const std::string shownFault = verdicts || options.sheet
                                                   ? m_cells.refusalInChinese(in.line())
                                                   : std::string();
                if (verdicts) writeChineseVerdict(out, nullptr, std::nullopt, shownFault);
                out.endRow();
                ++result.faulted;
                if (options.sheet) {
                    rowChecks.reset();
                    for (std::size_t input = 0; input < kInputCount; ++input)
                        texts[input] = fields[layout.inputField[input]];
                    const auto& shownFields = m_shown.fields(fields, layout.encoding);
                    options.sheet->row({result.rows + 1, shownFields,
                                        m_shown.texts(texts, layout.inputField), m_blank,
                                        CalcOutcome{}, nullptr, std::nullopt, shownFault});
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
        std::optional<checks::WrongLabel> wrongLabel;
        if (checking && !outcome.fault) {
            checks::Column column = checks::columnOf(record);
            if (gammaRE) column.N_ratio = m_seismicTexts.givenAxialForce();
            wrongLabel = checkRow(layout.labelFields, fields, column, m_checker, rowChecks);
            if (wrongLabel || !rowChecks->ok()) ++result.checkFailed;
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
            writeCompleted(tail, record, outcome, numbers, options.check, rowChecks, wrongLabel,
                           m_checkCaches);
            if (negativeM) record.M = -record.M;
        }
        if (combinations) writeGammaRE(tail, gammaRE);
        if (verdicts) {
            out.continueRow(tail.at());
            writeChineseVerdict(out, rowChecks ? &*rowChecks : nullptr, wrongLabel,
                                outcome.fault ? describeInChinese(*outcome.fault) : "");
            out.endRow();
        } else {
            out.finishRow(tail.finish());
        }
        if (options.sheet) {
            const auto& shownFields = m_shown.fields(fields, layout.encoding);
            options.sheet->row({result.rows + 1, shownFields,
                                m_shown.texts(texts, layout.inputField), record, outcome,
                                rowChecks ? &*rowChecks : nullptr, wrongLabel, {}, gammaRE});
        }
        if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
        if (result.rows % NumberCache::kTrialRows == 0) {
            for (NumberCache& cache : numbers) cache.endTrial();
            for (NumberCache& cache : checkNumbers) cache.endTrial();
        }
    }
}

}  // namespace

std::unique_ptr<RowLoop> WindowLayout::rowLoop(const ScheduleOptions& options) const {
    if (groupField != kUnset)
        return governingLoop({groupField, options.governing, *this},
                             windowCombinations(*this, options), options.checkOptions);
    return std::make_unique<WindowRows>(*this, options);
}

struct CheckedRowWriter::Caches {
    std::vector<NumberCache> numbers = std::vector<NumberCache>(kFields.size());
    CheckCaches checks{std::vector<NumberCache>(kNumericChecks), {}};
};

CheckedRowWriter::CheckedRowWriter() : m_caches(std::make_unique<Caches>()) {}

CheckedRowWriter::~CheckedRowWriter() = default;

void CheckedRowWriter::write(csv::Writer& out, const ColumnDesign& record,
                             const CalcOutcome& outcome, const checks::ColumnChecks& checks,
                             std::optional<std::optional<double>> gammaRE,
                             std::span<const std::string_view> extra) {
    std::size_t room = kRowRoom + kCheckRoom + 1 + kDoubleTextMax;
    for (const std::string_view text : extra) room += 1 + text.size();
    RowTail tail(out.reserveRowEnd(room), out.rowStarted());
    writeCompleted(tail, record, outcome, m_caches->numbers, true, checks, std::nullopt,
                   m_caches->checks);
    if (gammaRE) writeGammaRE(tail, *gammaRE);
    for (const std::string_view text : extra) {
        tail.separate();
        tail.text(text);
    }
    out.continueRow(tail.at());
}

std::shared_ptr<const ScheduleLayout> startWindowSchedule(const ScheduleHeader& header,
                                                          csv::Writer& out,
                                                          const ScheduleOptions& options) {
    const std::vector<std::string_view>& fields = header.fields;
    WindowLayout read = readHeader(header);
    if (!options.governing.empty())
        read.groupField = governingField(fields, read.carried, options.governing, header.line);
    auto layout = std::make_shared<const WindowLayout>(std::move(read));
    if (options.sheet)
        options.sheet->begin(options.source, ShownRow().fields(fields, header.encoding),
                             layout->carried,
                             layout->labelFields.grade == kUnset ? fields.size()
                                                                 : layout->labelFields.grade,
                             options.checkOptions.barDiameters);

    writeCarried(out, fields, layout->carried);
    for (const FieldInfo& info : kFields) out.plainField(info.name);
    out.plainField(kCaseColumn);
    out.plainField(kFaultColumn);
    writeHeaderTail(out, options, layout->combinationField != kUnset, layout->groupField != kUnset);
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
    if (options.encodingFound) options.encodingFound(header.encoding);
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
