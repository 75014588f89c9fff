// The design by GB 50010-2010 over a schedule: the header mapping, the reading of each row into a
// column, its design and the layout of its output row.
#include "schedule_2010.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "cell_reading.h"
#include "check_texts_zh.h"
#include "column_of.h"
#include "governing.h"
#include "grades.h"
#include "lenient_number.h"
#include "number_text.h"
#include "row_checks.h"
#include "schedule_layout.h"
#include "schedule_text.h"
#include "seismic.h"
#include "sheet.h"

namespace korvane::batch {
namespace {

// Maps the header to field indices once, then turns rows into designs through them.
// startCode2010Schedule builds a Code2010Layout, begins the sheet if there is one and writes the
// header's columns; the layout's rowLoop later picks between a loop that writes a row of output
// for a row of input and one that hands rows to governingLoop as combinations. Both read a row
// with columnOf, design it and write its cells with the same helpers, in the header's order:
// carried fields, outputs, fault, checks, seismic cell, verdict. The loops hold references to the
// layout, so it must outlive them.
constexpr std::size_t kInputCount2010 = std::size(kCode2010Inputs);

// The enum's values serve as positions in kCode2010Inputs, so the order of the enum and that of
// the table must agree.
constexpr std::size_t kM2 = static_cast<std::size_t>(Code2010Column::M2);
constexpr std::size_t kM1 = static_cast<std::size_t>(Code2010Column::M1);

// The names the header is searched for: the inputs, and M after them when it stands for M2.
constexpr std::size_t kEqualMoments = kInputCount2010;
// M stands last so that readHeader can leave it out of the search by shortening the span, with the
// inputs' positions unchanged.
constexpr auto kNamesWithM = [] {
    std::array<std::string_view, kInputCount2010 + 1> names{};
    for (std::size_t i = 0; i < kInputCount2010; ++i) names[i] = kCode2010Inputs[i].name;
    names[kEqualMoments] = kEqualMomentsColumn;
    return names;
}();
// The unit of each of those names; M is a moment, as M2 is.
constexpr auto kUnitsWithM = [] {
    std::array<std::string_view, kInputCount2010 + 1> units{};
    for (std::size_t i = 0; i < kInputCount2010; ++i) units[i] = kCode2010Inputs[i].unit;
    units[kEqualMoments] = kCode2010Inputs[kM2].unit;
    return units;
}();

// The missing-column message, with what it adds about the optional ones.
constexpr Text kLacksColumnsOrMoments =
    KORVANE_TEXT("batch",
                 "the header lacks the input column(s) %1; it needs each of %2 once, "
                 "and M1 when the end moments differ (or M alone in place of M2 for "
                 "equal ones); it has %3");

constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";

// Field indices taken from the header, which hold for the rows only because a row has as many
// fields as the header. In a header with M alone, the M2 slot of inputField holds M's field, so
// the row code needs no case of its own for it.
struct Code2010Layout : ScheduleLayout {
    std::array<std::size_t, kInputCount2010> inputField{};  // kUnset for an M1 left out
    std::vector<std::size_t> carried;
    // Left at kUnset, it makes each row non-seismic and drops the seismic cell from the rows and
    // from the header alike.
    std::size_t combinationField = kUnset;
    LabelFields labelFields;
    std::size_t groupField = kUnset;  // the column mark of --governing

    std::unique_ptr<RowLoop> rowLoop(const ScheduleOptions& options) const override;
};

// Settles which of two header forms is in use by looking for M2 first. With M2 there, M1 is
// optional and M is no input; without it, M is searched for as well and takes the M2 slot. The
// layout it returns has no groupField yet: startCode2010Schedule sets that.
Code2010Layout readHeader(const ScheduleHeader& header) {
    // With M2 in the header, a column M is carried through like any other.
    const bool endMoments = hasColumn(header, code2010Input(Code2010Column::M2).name);
    // With M2 in the header the span stops just before M, so a column M is not claimed as an
    // input.
    const std::size_t searched = kInputCount2010 + (endMoments ? 0 : 1);
    FoundColumns found = findColumns(header, std::span(kNamesWithM.data(), searched),
                                     std::span(kUnitsWithM.data(), searched));
    // Has to come before the loop below, which copies the M2 slot into requiredFields: otherwise a
    // header with M alone would be refused for lacking M2.
    if (!endMoments) found.fields[kM2] = found.fields[kEqualMoments];

    // Two parallel lists, a name and its field at the same index. Inputs the table does not mark
    // as required stay out of both, so leaving one out, as M1 may be, is not reported.
    std::vector<std::string_view> required;
    std::vector<std::size_t> requiredFields;
    for (std::size_t i = 0; i < kInputCount2010; ++i) {
        if (!kCode2010Inputs[i].required) continue;
        required.push_back(kCode2010Inputs[i].name);
        requiredFields.push_back(found.fields[i]);
    }
    requireColumns(required, requiredFields, header, kLacksColumnsOrMoments);
    // M stands for two equal end moments, so an M1 beside it contradicts it. Without this test M
    // would be read as M2 and M1 as a differing end moment. It follows requireColumns so that a
    // header lacking its moments is told that first.
    if (!endMoments && found.fields[kM1] != kUnset)
        throw csv::Error(header.line, {KORVANE_TEXT("batch",
                                                    "the header has M1 and M but no M2: give "
                                                    "the end moments as M2 and M1, or equal "
                                                    "ones as M alone")});

    Code2010Layout layout;
    header.shape(layout);
    // Copies the inputs' slots alone. The slot of M is left behind, since its field is already in
    // the M2 slot when it is needed.
    std::copy_n(found.fields.begin(), kInputCount2010, layout.inputField.begin());
    layout.combinationField = firstCarried(header, found, kCombinationColumn);
    layout.labelFields = labelFieldsOf(header, found);
    // Moved out last, because the two lookups above still take `found` whole.
    layout.carried = std::move(found.carried);
    return layout;
}

// A number cell in its unit as typed, read as the tool did before it read cells strictly: a
// decimal with an optional sign and exponent, the blanks around it skipped. Any other text, an
// empty one included, is not a number, which the design names as its fault.
double readNumberAsBefore(std::string_view cell) {
    std::string_view text = code2010::trimmed(cell);
    // std::from_chars takes a minus but no plus, so one leading plus is dropped: "+12.5" gives
    // 12.5. "+-5" keeps its plus and so fails to parse, where dropping it would have let -5
    // through.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12kN" parses as 12 but stops at the "k", so it is not a
    // number. A value beyond the range of a double, such as "1e999", fails through the error code.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// The column a row gives, its number cells read strictly into `cells` or, by `lenient`, as
// before. An M1 left out, as a column or an empty cell, is M2; when M2 is not a number either, M1
// is taken as 0 so that the fault names M2.
code2010::Column columnOf(const Code2010Layout& layout, const std::vector<std::string_view>& fields,
                          bool lenient, RowCells& cells) {
    const std::size_t m1Field = layout.inputField[kM1];
    // A cell of blanks counts as left out, like a missing column. The test for kUnset has to come
    // first, since the field is indexed right after it.
    const bool m1Given = m1Field != kUnset && !code2010::trimmed(fields[m1Field]).empty();
    code2010::Column column;
    cells.startRow();
    for (std::size_t i = 0; i < kInputCount2010; ++i) {
        const Code2010Input& input = kCode2010Inputs[i];
        // An M1 left out gets an empty text here rather than a field, as its index may be kUnset.
        // Read leniently, that text gives NaN, which is replaced after the loop; read strictly, M1
        // is skipped below, so the empty cell raises no fault.
        const std::string_view cell = i == kM1 && !m1Given ? "" : fields[layout.inputField[i]];
        if (input.grade)
            column.*input.grade = cell;
        else if (lenient)
            column.*input.number = readNumberAsBefore(cell) * input.factor;
        else if (i != kM1 || m1Given)
            column.*input.number = readLenient(cells.number(i, input.name, cell)) * input.factor;
    }
    // Waits until the loop is done so that M2 has been read whatever the order of the table. M2
    // already has its factor applied, so it is copied as it is.
    if (!m1Given) column.M1 = std::isfinite(column.M2) ? column.M2 : 0;
    column.seismic =
        layout.combinationField != kUnset && isSeismic(fields[layout.combinationField]);
    return column;
}

// The column as the sheet shows it: a grade that is not ASCII is its field of `shownFields`, the
// row's fields in UTF-8.
code2010::Column shownColumn(const Code2010Layout& layout, code2010::Column column,
                             const std::vector<std::string_view>& shownFields) {
    // Works on its own copy of the column, so the one that was designed keeps its grades as read.
    // `shownFields` must come from the same row, as it is indexed by the same field numbers.
    for (std::size_t i = 0; i < kInputCount2010; ++i) {
        const Code2010Input& input = kCode2010Inputs[i];
        if (input.grade && !isAscii(column.*input.grade))
            column.*input.grade = shownFields[layout.inputField[i]];
    }
    return column;
}

// A design's fault as the sheet and check_zh give it, with the grade it names in UTF-8.
std::string faultInChinese(code2010::Fault fault, TextEncoding encoding) {
    // Changes a copy of the fault: the outcome still holds the grade as the schedule has it, which
    // the output's fault column is written from.
    fault.subject = displayText(fault.subject, encoding);
    return code2010::describeInChinese(fault);
}

// The view points into a local buffer, so it is valid only during the call to plainField.
void writeNumber(csv::Writer& out, double value) {
    char text[kDoubleTextMax];
    out.plainField({text, writeDoubleText(text, value)});
}

// Goes through kCode2010Outputs, the table that also gives the header its names and writeFaulted
// its number of empty cells, so a column added there keeps the three in step. A figure that does
// not apply to the design still gets a cell, empty rather than 0, or the cells after it would
// shift to the left.
void writeDesigned(csv::Writer& out, const code2010::Design& design) {
    for (const Code2010Output& column : kCode2010Outputs) {
        switch (column.cell) {
            case Code2010Cell::Figure:
                if (code2010::applies(column.figure, design))
                    writeNumber(out, code2010::value(design, column.figure));
                else
                    out.plainField({});
                break;
            case Code2010Cell::SecondOrder:
                out.plainField(design.secondOrder ? kYes : kNo);
                break;
            case Code2010Cell::Case:
                out.plainField(code2010::caseName(design.designCase));
                break;
        }
    }
    // The fault column, empty for a designed row.
    out.plainField({});
}

// A faulted row after its carried fields: every figure empty, and the fault.
void writeFaulted(csv::Writer& out, std::string_view fault) {
    // As many empty cells as writeDesigned fills, so that the fault lands in its own column.
    for (std::size_t i = 0; i < std::size(kCode2010Outputs); ++i) out.plainField({});
    out.field(fault);
}

// Writes one row of output for each row it does not skip as blank. The cells, the checker, the
// checks and the shown fields are members reused from row to row, so an object serves one thread
// at a time. It keeps references to both the layout and the options, which must outlive it.
class Code2010Rows : public RowLoop {
  public:
    Code2010Rows(const Code2010Layout& layout, const ScheduleOptions& options)
        : m_layout(layout),
          m_options(options),
          m_lenient(options.lenient),
          m_verdicts(options.check && options.chineseVerdicts),
          m_cells(layout.encoding, kInputCount2010),
          m_checker(options.checkOptions) {}

    // A row goes one of two ways: refused by its cells, it is written with that fault and never
    // designed; otherwise it is designed and written with its figures or the design's fault. Both
    // ways write the same columns in the same order and count the row once, so a column added to
    // one must be added to the other.
    void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
             const std::function<void(std::uint64_t rows)>& progress) override {
        const bool combinations = m_layout.combinationField != kUnset;
        // A sheet needs the checks even when the output has no check columns, so they are worked
        // out, and failures counted, for either.
        const bool checking = m_options.check || m_options.sheet;
        m_layout.prepare(in);
        while (in.next(m_fields)) {
            // A blank row skipped here gets no output, no count and no number in the sheet. A
            // lenient run keeps it, and its empty number cells are read as not a number.
            if (!m_lenient && isBlankRow(m_fields)) continue;
            const code2010::Column column = columnOf(m_layout, m_fields, m_lenient, m_cells);
            if (m_cells.faulted()) {
                const std::string refused = m_cells.fault(in.line());
                writeCarried(out, m_fields, m_layout.carried);
                writeFaulted(out, refused);
                ++result.faulted;
                if (m_options.check) writeEmptyCheckCells(out);
                if (combinations) out.plainField({});
                // The Chinese text is built only when the verdict column or the sheet will use it.
                const std::string shownFault = m_verdicts || m_options.sheet
                                                   ? m_cells.faultInChinese(in.line())
                                                   : std::string();
                if (m_verdicts) writeChineseVerdict(out, nullptr, std::nullopt, shownFault);
                out.endRow();
                if (m_options.sheet) {
                    const auto& shownFields = m_shown.fields(m_fields, m_layout.encoding);
                    // The count goes up only after the sheet has the row, hence the + 1: the first
                    // row, with a count of 0, is number 1.
                    m_options.sheet->row2010({result.rows + 1, shownFields,
                                              shownColumn(m_layout, column, shownFields),
                                              code2010::Outcome{}, nullptr, std::nullopt,
                                              shownFault});
                }
                // The increment stands first in the condition, so the row is counted whether or
                // not there is a hook. The hook is called at 4096, 8192 and so on; a run of 4095
                // rows never calls it.
                if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
                continue;
            }
            const code2010::Outcome outcome = code2010::design(column);
            // Points into `outcome` and is null when the design ended in a fault; std::get for the
            // fault is reached only in that case, as it would throw otherwise.
            const auto* design = std::get_if<code2010::Design>(&outcome);
            // A faulted row has no checks.
            m_rowChecks.reset();
            std::optional<checks::WrongLabel> wrongLabel;
            if (checking && design) {
                wrongLabel = checkRow(m_layout.labelFields, m_fields, checks::columnOf(*design),
                                      m_checker, m_rowChecks);
                // The wrong label is tested first because the checks are then not there to be
                // asked.
                if (wrongLabel || !m_rowChecks->ok()) ++result.checkFailed;
            }
            writeCarried(out, m_fields, m_layout.carried);
            if (design) {
                writeDesigned(out, *design);
            } else {
                writeFaulted(out, code2010::describe(std::get<code2010::Fault>(outcome)));
                ++result.faulted;
            }
            if (m_options.check) {
                // Exactly one of the three writes the check columns: the checks, the wrong grade
                // or position, or empty cells for a row whose design faulted.
                if (m_rowChecks)
                    writeCheckCells(out, *m_rowChecks);
                else if (wrongLabel)
                    writeWrongLabelCells(out, *wrongLabel);
                else
                    writeEmptyCheckCells(out);
            }
            // The cell is there in each row once the header has a combination column, but only a
            // seismic design fills it.
            if (combinations) {
                if (design && design->seismic)
                    writeNumber(out, design->gamma_RE);
                else
                    out.plainField({});
            }
            const std::string shownFault =
                !design && (m_verdicts || m_options.sheet)
                    ? faultInChinese(std::get<code2010::Fault>(outcome), m_layout.encoding)
                    : std::string();
            // Has to be the last cell before endRow, since check_zh is the last field of a row.
            if (m_verdicts)
                writeChineseVerdict(out, m_rowChecks ? &*m_rowChecks : nullptr, wrongLabel,
                                    shownFault);
            out.endRow();
            if (m_options.sheet) {
                const auto& shownFields = m_shown.fields(m_fields, m_layout.encoding);
                m_options.sheet->row2010({result.rows + 1, shownFields,
                                          shownColumn(m_layout, column, shownFields), outcome,
                                          m_rowChecks ? &*m_rowChecks : nullptr, wrongLabel,
                                          shownFault});
            }
            if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
        }
    }

  private:
    const Code2010Layout& m_layout;
    const ScheduleOptions& m_options;
    bool m_lenient;
    bool m_verdicts;
    RowCells m_cells;
    std::vector<std::string_view> m_fields;
    checks::Checker m_checker;
    std::optional<checks::ColumnChecks> m_rowChecks;
    ShownRow m_shown;
};

// The code's rows as the combinations of their columns.
class Code2010Combinations : public CombinationRows {
  public:
    Code2010Combinations(const Code2010Layout& layout, const ScheduleOptions& options)
        : m_layout(layout),
          m_pages{options.sheet, options.check && options.chineseVerdicts},
          m_lenient(options.lenient),
          m_cells(layout.encoding, kInputCount2010) {}

    // The same rule as in Code2010Rows, so that a schedule loses the same blank rows with grouping
    // as without.
    bool skips(const std::vector<std::string_view>& fields) const override {
        return !m_lenient && isBlankRow(fields);
    }

    // Gives either the figures and labels the checks need or the text of the first fault, with its
    // line. Nothing is written here; the caller comes back through write or writeFaulted for the
    // row it wants in the output.
    std::variant<CheckedRow, std::string> read(const std::vector<std::string_view>& fields,
                                               std::int64_t line) override {
        designRow(fields);
        // Must be asked before the outcome is looked at: after refused cells m_outcome still
        // belongs to an earlier row.
        if (m_cells.faulted()) return m_cells.fault(line);
        const auto* design = std::get_if<code2010::Design>(&m_outcome);
        if (!design) return onLine(line, code2010::describe(std::get<code2010::Fault>(m_outcome)));
        // The labels start out empty and are filled by readLabels just below, which reports a
        // wrong grade or position instead.
        CheckedRow row{checks::columnOf(*design), {}, design->N * design->ei};
        if (const std::optional<checks::WrongLabel> wrong =
                readLabels(m_layout.labelFields, fields, row.labels))
            return onLine(line, checks::wrongLabelText(*wrong));
        return row;
    }

    // Designs the row again, since m_outcome holds only the last row designed, which may be
    // another of the group. The row must be one that read accepted: std::get throws when the
    // outcome is a fault. The checks are the caller's and are written as given.
    void write(csv::Writer& out, const std::vector<std::string_view>& fields, std::int64_t,
               const checks::ColumnChecks& checks, std::span<const std::string_view> extra,
               std::span<const sheet::SheetCombination> combinations) override {
        designRow(fields);
        const auto& design = std::get<code2010::Design>(m_outcome);
        writeCarried(out, fields, m_layout.carried);
        writeDesigned(out, design);
        writeCheckCells(out, checks);
        if (seismicColumn()) {
            if (design.seismic)
                writeNumber(out, design.gamma_RE);
            else
                out.plainField({});
        }
        // The caller's extra cells come after the seismic cell and before the verdict, the same
        // place as in writeFaulted.
        for (const std::string_view text : extra) out.plainField(text);
        if (m_pages.verdicts) writeChineseVerdict(out, &checks, std::nullopt, {});
        out.endRow();
        if (m_pages.sheet) {
            const auto& shownFields = m_shown.fields(fields, m_layout.encoding);
            m_pages.sheet->row2010({m_pages.next(), shownFields,
                                    shownColumn(m_layout, m_column, shownFields), m_outcome,
                                    &checks, std::nullopt, {}, combinations});
        }
    }

    // Writes the fault the caller gives into the fault column. For the verdict and the sheet it
    // works out the row's own fault afresh, because `fault` is not the Chinese text they show.
    void writeFaulted(csv::Writer& out, const std::vector<std::string_view>& fields,
                      std::int64_t line, std::string_view fault, std::string_view sheetFault,
                      std::span<const std::string_view> extra) override {
        writeCarried(out, fields, m_layout.carried);
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the function of the namespace and takes other arguments.
        batch::writeFaulted(out, fault);
        writeEmptyCheckCells(out);
        if (seismicColumn()) out.plainField({});
        for (const std::string_view text : extra) out.plainField(text);
        // Without a sheet or a verdict column the row is complete here, and designing it again
        // would serve nothing.
        if (!m_pages.sheet && !m_pages.verdicts) {
            out.endRow();
            return;
        }
        designRow(fields);
        // Stays as the text when the row itself reads, designs and has right labels; a fault of
        // the row's own replaces it below.
        std::string text(sheetFault);
        checks::RowLabels labels;
        const auto* design = std::get_if<code2010::Design>(&m_outcome);
        std::optional<checks::WrongLabel> wrong;
        if (design) wrong = readLabels(m_layout.labelFields, fields, labels);
        // Tested in the order read uses, so the Chinese text names the same fault. The cells come
        // first, as `design` may then point to an earlier row's outcome.
        if (m_cells.faulted())
            text = m_cells.faultInChinese(line);
        else if (!design)
            text = onLineInChinese(
                line, faultInChinese(std::get<code2010::Fault>(m_outcome), m_layout.encoding));
        else if (wrong)
            text = onLineInChinese(line, checks::wrongLabelInChinese(*wrong));
        if (m_pages.verdicts) writeChineseVerdict(out, nullptr, std::nullopt, text);
        out.endRow();
        if (m_pages.sheet) {
            const auto& shownFields = m_shown.fields(fields, m_layout.encoding);
            m_pages.sheet->row2010({m_pages.next(), shownFields,
                                    shownColumn(m_layout, m_column, shownFields), m_outcome,
                                    nullptr, std::nullopt, text});
        }
    }

  private:
    bool seismicColumn() const { return m_layout.combinationField != kUnset; }

    // The row read as the run reads its cells and designed, into the members; a row refused by
    // its cells keeps the last outcome, which is not read.
    void designRow(const std::vector<std::string_view>& fields) {
        // m_column is set even when the cells are refused, for the sheet shows it with the fault.
        // The state of m_cells also belongs to this row until the next call.
        m_column = columnOf(m_layout, fields, m_lenient, m_cells);
        if (!m_cells.faulted()) m_outcome = code2010::design(m_column);
    }

    const Code2010Layout& m_layout;
    ColumnPages m_pages;
    bool m_lenient;
    RowCells m_cells;
    code2010::Column m_column;
    // Starts as a fault, so that before any row has been designed there is no design to be found
    // in it.
    code2010::Outcome m_outcome = code2010::Fault{};
    ShownRow m_shown;
};

// A groupField set by startCode2010Schedule means one row of output for a group of rows; otherwise
// rows are written one by one. Both loops are built on *this by reference, so whoever runs them
// must keep the layout alive.
std::unique_ptr<RowLoop> Code2010Layout::rowLoop(const ScheduleOptions& options) const {
    if (groupField != kUnset)
        return governingLoop({groupField, options.governing, *this},
                             std::make_unique<Code2010Combinations>(*this, options),
                             options.checkOptions);
    return std::make_unique<Code2010Rows>(*this, options);
}

}  // namespace

// Reads the header and finds the grouping column before touching the sheet or the output, so a
// header refused by readHeader leaves both as they were. The layout becomes const once it is
// complete, and the rows then only read it.
std::shared_ptr<const ScheduleLayout> startCode2010Schedule(const ScheduleHeader& header,
                                                            csv::Writer& out,
                                                            const ScheduleOptions& options) {
    Code2010Layout read = readHeader(header);
    if (!options.governing.empty())
        read.groupField =
            governingField(header.fields, read.carried, options.governing, header.line);
    auto layout = std::make_shared<const Code2010Layout>(std::move(read));
    // Without a grade column the number of fields, one past the last index, is passed in its
    // place. The temporary ShownRow lives until the call to begin returns, so the fields it gives
    // are valid for that long.
    if (options.sheet)
        options.sheet->begin(options.source, ShownRow().fields(header.fields, header.encoding),
                             layout->carried,
                             layout->labelFields.grade == kUnset ? header.fields.size()
                                                                 : layout->labelFields.grade,
                             options.checkOptions.barDiameters,
                             sheet::SheetMethod::Code2010);
    // The header's names go out in the order the rows write their cells: carried fields, outputs,
    // fault, then the tail. The two flags of the tail must match the conditions under which the
    // rows write their seismic and extra cells.
    writeCarried(out, header.fields, layout->carried);
    for (const Code2010Output& column : kCode2010Outputs) out.plainField(column.name);
    out.plainField(kFaultColumn);
    writeHeaderTail(out, options, layout->combinationField != kUnset, layout->groupField != kUnset);
    return layout;
}

}  // namespace korvane::batch
