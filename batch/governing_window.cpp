// The window's rows read, designed and written as the load combinations of their columns.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "cell_reading.h"
#include "check_text.h"
#include "check_texts_zh.h"
#include "column_of.h"
#include "fault.h"
#include "schedule_text.h"
#include "seismic.h"
#include "sheet.h"
#include "window_cells.h"
#include "window_rows.h"

namespace korvane::batch {
namespace {

// The window's rows as the combinations of their columns.
class WindowCombinations : public CombinationRows {
  public:
    // Keeps a reference to `layout`, which must outlive this object. Chinese verdicts are on only
    // when the checks are asked for too.
    WindowCombinations(const WindowLayout& layout, const ScheduleOptions& options)
        : m_layout(layout),
          m_pages{options.sheet, options.check && options.chineseVerdicts},
          m_strict(!options.lenient),
          m_cells(layout.encoding) {}

    bool skips(const std::vector<std::string_view>& fields) const override {
        // A lenient run leaves out no row: a blank one is calculated like the rest.
        return m_strict && isBlankRow(fields);
    }

    std::variant<CheckedRow, std::string> read(const std::vector<std::string_view>& fields,
                                               std::int64_t line) override {
        const Calculated calculated = calculateRow(fields, line);
        if (calculated.refused) return *calculated.refused;
        if (calculated.outcome.fault) return onLine(line, describe(*calculated.outcome.fault));
        // calculateRow() has just left this row's figures in m_record, and the next row calculated
        // replaces them. The cast comes first so that both products of the moment are taken in
        // double.
        CheckedRow row{checks::columnOf(m_record),
                       {},
                       static_cast<double>(m_record.N) * m_record.eta * m_record.ei};
        // The design of a seismic row took its N from texts that scale() had worked on, so the
        // force for the axial ratio comes from m_seismicTexts instead.
        if (m_gammaRE) row.column.N_ratio = m_seismicTexts.givenAxialForce();
        if (const std::optional<checks::WrongLabel> wrong =
                readLabels(m_layout.labelFields, fields, row.labels))
            return onLine(line, checks::wrongLabelText(*wrong));
        return row;
    }

    void write(csv::Writer& out, const std::vector<std::string_view>& fields, std::int64_t line,
               const checks::ColumnChecks& checks, std::span<const std::string_view> extra,
               std::span<const sheet::SheetCombination> combinations) override {
        // The members hold the last row calculated, which may be another combination, so this row
        // is calculated again. It must be one that read() accepted: a refusal is not looked at
        // here.
        const CalcOutcome outcome = calculateRow(fields, line).outcome;
        writeCarried(out, fields, m_layout.carried);
        // The output's M keeps the sign of its cell; the design took its magnitude.
        if (m_negativeM) m_record.M = -m_record.M;
        // The outer optional says whether the output has a γRE column at all, the inner one
        // whether this row has a factor to put in it.
        std::optional<std::optional<double>> gammaRE;
        if (seismicColumn()) gammaRE = m_gammaRE;
        m_writer.write(out, m_record, outcome, checks, gammaRE, extra);
        if (m_pages.verdicts) writeChineseVerdict(out, &checks, std::nullopt, {});
        out.endRow();
        // The sheet takes m_record next and must agree with the design, so the sign is turned
        // back: a cell of -120 is designed as 120, written negative in the CSV row and positive
        // again for the page. In a lenient run m_negativeM stays false and M is left alone.
        if (m_negativeM) m_record.M = -m_record.M;
        if (m_pages.sheet)
            m_pages.sheet->row({m_pages.next(),
                                m_shown.fields(fields, m_layout.encoding),
                                m_shown.texts(m_texts, m_layout.inputField),
                                m_record,
                                outcome,
                                &checks,
                                std::nullopt,
                                {},
                                m_gammaRE,
                                combinations});
    }

    void writeFaulted(csv::Writer& out, const std::vector<std::string_view>& fields,
                      std::int64_t line, std::string_view fault, std::string_view sheetFault,
                      std::span<const std::string_view> extra) override {
        writeCarried(out, fields, m_layout.carried);
        // The fields must match those of write() in order and number, or the later columns would
        // shift. The `<=` gives one empty field more than kFields has, for the case column before
        // fault.
        for (std::size_t i = 0; i <= kFields.size(); ++i) out.plainField({});
        out.field(fault);
        for (std::size_t i = 0; i < std::size(kCheckColumns); ++i) out.plainField({});
        if (seismicColumn()) out.plainField({});
        for (const std::string_view text : extra) out.plainField(text);
        // Only the sheet and the verdict use the Chinese text, so without either the row need not
        // be calculated again.
        if (!m_pages.sheet && !m_pages.verdicts) {
            out.endRow();
            return;
        }
        const Calculated calculated = calculateRow(fields, line);
        const std::string text = faultInChinese(calculated, fields, line, sheetFault);
        if (m_pages.verdicts) writeChineseVerdict(out, nullptr, std::nullopt, text);
        out.endRow();
        if (m_pages.sheet)
            m_pages.sheet->row({m_pages.next(), m_shown.fields(fields, m_layout.encoding),
                                m_shown.texts(m_texts, m_layout.inputField), m_record,
                                calculated.outcome, nullptr, std::nullopt, text});
    }

  private:
    // Goes by the schedule, not by the row, so that either all rows have the γRE column or none
    // has.
    bool seismicColumn() const { return m_layout.combinationField != kUnset; }

    // The refusal of a row's cells, if any, or the outcome of its calculation.
    struct Calculated {
        std::optional<std::string> refused;
        CalcOutcome outcome;
    };

    // A faulted column's fault as its page and its verdict give it, which names the line: its
    // row's own refusal, fault or wrong label, or else `sheetFault`.
    std::string faultInChinese(const Calculated& calculated,
                               const std::vector<std::string_view>& fields, std::int64_t line,
                               std::string_view sheetFault) {
        const CalcOutcome& outcome = calculated.outcome;
        checks::RowLabels labels;
        std::optional<checks::WrongLabel> wrong;
        // As in read(), labels are looked at only when the calculation went through. Here only the
        // wrong label counts; the labels read are dropped.
        if (!calculated.refused && !outcome.fault)
            wrong = readLabels(m_layout.labelFields, fields, labels);
        std::string text(sheetFault);
        if (calculated.refused)
            text = m_cells.refusalInChinese(line);
        else if (outcome.fault)
            text = onLineInChinese(line, describeInChinese(*outcome.fault));
        else if (wrong)
            text = onLineInChinese(line, checks::wrongLabelInChinese(*wrong));
        return text;
    }

    // A row read as the run reads its cells, then calculated, into the members.
    Calculated calculateRow(const std::vector<std::string_view>& fields, std::int64_t line) {
        // Cleared first, so that a refused row leaves no sign, factor or figure of the row before
        // it.
        m_negativeM = false;
        m_gammaRE.reset();
        m_record = ColumnDesign{};
        std::optional<std::string> refused;
        if (m_strict)
            refused = m_cells.read(fields, m_layout.inputField, line, m_texts, m_negativeM);
        // A refused row gets its cells as the schedule has them, for its page to show; a lenient
        // row hands the same raw texts to the calculation.
        if (!m_strict || refused) {
            for (std::size_t input = 0; input < kInputCount; ++input)
                m_texts[input] = fields[m_layout.inputField[input]];
        }
        if (refused) return {std::move(refused), {}};
        // scale() must come before calculate(), which designs from whatever m_texts holds by then.
        if (seismicColumn() && isSeismic(fields[m_layout.combinationField]))
            m_gammaRE = m_seismicTexts.scale(m_texts);
        const CalcOutcome outcome = calculate(m_record, m_texts);
        if (outcome.fault) m_gammaRE.reset();
        return {std::nullopt, outcome};
    }

    const WindowLayout& m_layout;
    ColumnPages m_pages;
    bool m_strict;
    CheckedRowWriter m_writer;
    // Of the last row calculated: its texts, record, sign of M and γRE when seismic.
    InputTexts m_texts;
    ColumnDesign m_record{};
    bool m_negativeM = false;
    std::optional<double> m_gammaRE;
    SeismicTexts m_seismicTexts;
    WindowCells m_cells;
    ShownRow m_shown;
};

}  // namespace

std::unique_ptr<CombinationRows> windowCombinations(const WindowLayout& layout,
                                                    const ScheduleOptions& options) {
    return std::make_unique<WindowCombinations>(layout, options);
}

}  // namespace korvane::batch
