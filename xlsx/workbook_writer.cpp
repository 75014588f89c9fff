// libxlsxwriter does the writing; this file decides what each cell is and how it looks.
#include "workbook_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "cell_reference.h"
#include "scratch_file.h"
#include "utf8_text.h"

namespace korvane::xlsx {
namespace {

// The colours of Excel's "Bad" and "Neutral" cell styles: fill, then text.
constexpr lxw_color_t kFaultFill = 0xFFC7CE;
constexpr lxw_color_t kFaultText = 0x9C0006;
constexpr lxw_color_t kFailedCheckFill = 0xFFEB9C;
constexpr lxw_color_t kFailedCheckText = 0x9C5700;
// One grey for both header rows; bold or italics tell the names from the units.
constexpr lxw_color_t kHeaderFill = 0xD9D9D9;

// Column widths, in widths of a digit: a little room beside the widest text, within bounds.
constexpr double kWidthPadding = 2;
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;

// Only for the wording of the error: the limit itself is the library's, which refuses a longer
// string in writeCell.
constexpr std::size_t kMaxCellCharacters = 32767;
// 65536 bytes, the most that finish() holds in memory of the finished workbook at a time.
constexpr std::size_t kCopyChunkBytes = std::size_t{1} << 16;

std::string errorText(lxw_error error) {
    return lxw_strerror(error);
}

// The library's refusal, in its own words.
Error cannotWrite(lxw_error error) {
    return Error{{KORVANE_TEXT("xlsx", "cannot write the workbook: %1"), {errorText(error)}}};
}

// Names the scratch file, since the fault lies there and not with the sink that takes the bytes.
Error cannotReadBack(const std::string& scratch) {
    return Error{{KORVANE_TEXT("xlsx", "cannot read back the workbook from %1"), {scratch}}};
}

// Whether `text` is a number in its plain form: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isPlainNumber(std::string_view text) {
    // One index walks the text from left to right and each piece of the form moves it on. "-0.55"
    // passes the sign, one integer digit, the point and two more digits, and ends at 5, its size.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t integerStart = i;
    const std::size_t integerDigits = digits();
    // Counted from after the sign, so that "-05" is refused like "007", while "0" and "0.5" pass
    // with their single integer digit.
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point needs digits after it: "1." stays a text.
        if (digits() == 0) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over makes it a text: "1,5" stops at the comma with i = 1 of 3. Spaces and
    // units after the digits are caught here too.
    return i == text.size();
}

// The workbook owns the format and frees it with itself, so that the pointer is good only until
// the workbook is closed.
lxw_format* markFormat(lxw_workbook* workbook, lxw_color_t fill, lxw_color_t text) {
    lxw_format* format = workbook_add_format(workbook);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, fill);
    format_set_font_color(format, text);
    return format;
}

// Makes a new format at each call, so that writeHeader can set bold on one row's and italics on
// the other's without touching both.
lxw_format* headerFormat(lxw_workbook* workbook) {
    lxw_format* format = workbook_add_format(workbook);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, kHeaderFill);
    format_set_align(format, LXW_ALIGN_CENTER);
    return format;
}

}  // namespace

std::optional<double> numericCellValue(std::string_view text) {
    // The form is checked first because from_chars alone takes more than it: "inf", "nan" and
    // "007", and the leading "1" of "1,5".
    if (!isPlainNumber(text)) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number in plain form may still be beyond a double, such as "1E+999"; it then stays a text
    // and keeps its characters.
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

struct WorkbookWriter::State {
    // Path of the temporary file; the destructor removes it, whether the workbook was finished or
    // given up.
    std::string scratch;
    lxw_workbook* workbook = nullptr;  // until it is closed
    // Belongs to the workbook and goes with it, so it is not freed here.
    lxw_worksheet* worksheet = nullptr;
    // Indexed by the value of Mark, kFault 0 and kFailedCheck 1: another Mark needs a longer array
    // and a format made in create().
    lxw_format* marks[2] = {};  // by Mark
    std::vector<Column> columns;
    std::vector<std::size_t> widths;  // of the widest text of each column so far
    // From 0, and so also the count of rows written so far, header rows included.
    std::uint32_t nextRow = 0;

    ~State() {
        // Still set only when finish() was not reached: the library's memory is then released
        // without a workbook being completed. It goes before the removal, so that the library has
        // let go of its files by then.
        if (workbook) lxw_workbook_free(workbook);
        std::remove(scratch.c_str());
    }

    // The first mark given for a column wins when there are several. Null means no format of its
    // own for the cell.
    lxw_format* formatOf(std::size_t column, std::span<const MarkedCell> marked) const {
        for (const MarkedCell& cell : marked)
            if (cell.column == column) return marks[static_cast<std::size_t>(cell.mark)];
        return nullptr;
    }

    void widen(std::size_t column, std::string_view text) {
        // A row may have more cells than there are columns, so the list grows to the widest row
        // met.
        if (widths.size() <= column) widths.resize(column + 1, 0);
        widths[column] = std::max(widths[column], displayWidth(text));
    }

    // Leaves nextRow alone: addRow moves it on once the whole row is in.
    std::optional<Error> writeCell(std::size_t column, std::string_view text, lxw_format* format) {
        const auto col = static_cast<lxw_col_t>(column);
        lxw_error error = LXW_NO_ERROR;
        if (const auto number = numericCellValue(text)) {
            error = worksheet_write_number(worksheet, nextRow, col, *number, format);
            // The width is that of the given text, which needs no UTF-8 repair, as a plain number
            // is ASCII only.
            widen(column, text);
        } else {
            // Repaired before it is measured and written, so that the width is that of the
            // characters the cell really gets.
            const std::string cell = wellFormedUtf8(text);
            widen(column, cell);
            error = worksheet_write_string(worksheet, nextRow, col, cell.c_str(), format);
        }
        // Singled out from the library's other errors because the user can act on it once the cell
        // is named.
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            return Error{{KORVANE_TEXT("xlsx",
                                       "cell %1 has a text of more than %2 characters, more "
                                       "than a cell holds"),
                          {cellReference({nextRow, static_cast<std::uint32_t>(column)}),
                           std::to_string(kMaxCellCharacters)}}};
        if (error != LXW_NO_ERROR) return cannotWrite(error);
        return std::nullopt;
    }

    std::optional<Error> writeHeader() {
        lxw_format* names = headerFormat(workbook);
        format_set_bold(names);
        lxw_format* units = headerFormat(workbook);
        format_set_italic(units);
        format_set_bottom(units, LXW_BORDER_THIN);
        const bool withUnits = std::any_of(columns.begin(), columns.end(),
                                           [](const Column& c) { return !c.unit.empty(); });
        // The thin line goes under the last header row: under the units when there are any, else
        // under the names. It is settled before the names are written, so that their format is
        // complete when the cells use it.
        if (!withUnits) format_set_bottom(names, LXW_BORDER_THIN);
        std::vector<std::string_view> row;
        for (const Column& column : columns) row.push_back(column.name);
        if (auto error = writeRow(row, names)) return error;
        if (withUnits) {
            // The views point into `columns`, which stays unchanged while the rows are written.
            // Columns without a unit give an empty text, keeping the others in their places.
            row.clear();
            for (const Column& column : columns) row.push_back(column.unit);
            if (auto error = writeRow(row, units)) return error;
        }
        // Here nextRow is the number of header rows, 1 or 2, so the split falls just below them;
        // the 0 leaves the columns free to scroll.
        worksheet_freeze_panes(worksheet, nextRow, 0);
        return std::nullopt;
    }

    // Header cells are text whatever they look like.
    std::optional<Error> writeRow(std::span<const std::string_view> cells, lxw_format* format) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string cell = wellFormedUtf8(cells[column]);
            // Names and units count towards the column's width as the cells below them do.
            widen(column, cell);
            const lxw_error error = worksheet_write_string(
                worksheet, nextRow, static_cast<lxw_col_t>(column), cell.c_str(), format);
            if (error != LXW_NO_ERROR) return cannotWrite(error);
        }
        ++nextRow;
        return std::nullopt;
    }

    void setWidths() {
        for (std::size_t column = 0; column < widths.size(); ++column) {
            // The widest text plus 2, held within 6 and 60: a width of 3 gives 5 and becomes 6, 20
            // gives 22, and 80 gives 82 and becomes 60.
            const double width = std::clamp(static_cast<double>(widths[column]) + kWidthPadding,
                                            kMinWidth, kMaxWidth);
            const auto col = static_cast<lxw_col_t>(column);
            // The null format sets the width alone and leaves the look to the cells.
            worksheet_set_column(worksheet, col, col, width, nullptr);
        }
    }
};

WorkbookWriter::WorkbookWriter(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Defined here, where State is complete: the header only declares it, and unique_ptr cannot delete
// an incomplete type.
WorkbookWriter::~WorkbookWriter() = default;

std::variant<std::unique_ptr<WorkbookWriter>, Error> WorkbookWriter::create(
    std::vector<Column> columns, const WorkbookOptions& options) {
    if (columns.size() > kMaxColumns)
        return Error{{KORVANE_TEXT("xlsx",
                                   "the results have %1 columns, more than a worksheet holds "
                                   "(%2)"),
                      {std::to_string(columns.size()), std::to_string(kMaxColumns)}}};
    // From here on the state owns the workbook and the scratch file, so that each early return
    // below cleans up through its destructor.
    auto state = std::make_unique<State>();
    state->scratch = scratchFileName();
    state->columns = std::move(columns);
    lxw_workbook_options libraryOptions{};
    // In this mode the library puts a row out of memory once a later one is begun, so cells must
    // be written in row order; nextRow only ever grows.
    libraryOptions.constant_memory = LXW_TRUE;
    state->workbook = workbook_new_opt(state->scratch.c_str(), &libraryOptions);
    if (!state->workbook)
        return Error{{KORVANE_TEXT("xlsx", "cannot start the workbook in %1"), {state->scratch}}};
    const std::string& name = options.worksheetName;
    // Checked apart from adding the worksheet, which on failure gives only a null pointer and no
    // reason to show.
    if (const lxw_error error = workbook_validate_sheet_name(state->workbook, name.c_str()))
        return Error{{KORVANE_TEXT("xlsx", "the worksheet name \"%1\" cannot be used: %2"),
                      {name, errorText(error)}}};
    state->worksheet = workbook_add_worksheet(state->workbook, name.c_str());
    if (!state->worksheet)
        return Error{{KORVANE_TEXT("xlsx", "cannot add the worksheet \"%1\""), {name}}};
    state->marks[static_cast<std::size_t>(Mark::kFault)] =
        markFormat(state->workbook, kFaultFill, kFaultText);
    state->marks[static_cast<std::size_t>(Mark::kFailedCheck)] =
        markFormat(state->workbook, kFailedCheckFill, kFailedCheckText);
    if (auto error = state->writeHeader()) return *error;
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<WorkbookWriter>(new WorkbookWriter(std::move(state)));
}

std::optional<Error> WorkbookWriter::addRow(std::span<const std::string_view> cells,
                                            std::span<const MarkedCell> marks) {
    State& state = *m_state;
    // Header rows count, as nextRow includes them: with names and units, kMaxRows - 2 rows of
    // results fit.
    if (state.nextRow >= kMaxRows)
        return Error{{KORVANE_TEXT("xlsx",
                                   "the results have more rows than a worksheet holds (%1, "
                                   "the header included)"),
                      {std::to_string(kMaxRows)}}};
    // Checked before any cell is written; it also keeps the column indexes within what writeCell
    // casts to lxw_col_t.
    if (cells.size() > kMaxColumns)
        return Error{{KORVANE_TEXT("xlsx", "row %1 has more cells than a worksheet holds"),
                      {std::to_string(state.nextRow + 1)}}};
    for (std::size_t column = 0; column < cells.size(); ++column)
        if (auto error = state.writeCell(column, cells[column], state.formatOf(column, marks)))
            return error;
    ++state.nextRow;
    return std::nullopt;
}

std::optional<Error> WorkbookWriter::finish(csv::ByteSink& out) {
    State& state = *m_state;
    // The widths are known only after the last row, and must be set before closing, which writes
    // the worksheet out.
    state.setWidths();
    const lxw_error closed = workbook_close(state.workbook);
    // workbook_close frees the workbook even when it fails; without this the destructor would free
    // it a second time.
    state.workbook = nullptr;
    if (closed != LXW_NO_ERROR) return cannotWrite(closed);
    std::FILE* file = std::fopen(state.scratch.c_str(), "rb");
    if (!file) return cannotReadBack(state.scratch);
    std::vector<char> chunk(kCopyChunkBytes);
    bool failed = false;
    // The sink may throw, and a FILE* does not close itself: it is closed before the exception
    // goes on.
    try {
        while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file))
            out.write(chunk.data(), got);
        // fread gives 0 at the end of the file and on an error alike; ferror tells them apart, and
        // must be asked before the file is closed.
        failed = std::ferror(file) != 0;
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
    if (failed) return cannotReadBack(state.scratch);
    return std::nullopt;
}

namespace {

class FileSink : public csv::ByteSink {
  public:
    explicit FileSink(std::ofstream& out) : m_out(&out) {}
    // Reports nothing itself: a failed stream stays failed, and writeWorkbook looks at its state
    // after the last write.
    void write(const char* bytes, std::size_t size) override {
        m_out->write(bytes, static_cast<std::streamsize>(size));
    }

  private:
    std::ofstream* m_out;
};

}  // namespace

std::optional<Error> writeWorkbook(const std::filesystem::path& path, std::vector<Column> columns,
                                   std::span<const WorkbookRow> rows,
                                   const WorkbookOptions& options) {
    auto created = WorkbookWriter::create(std::move(columns), options);
    if (auto* error = std::get_if<Error>(&created)) return *error;
    WorkbookWriter& writer = *std::get<std::unique_ptr<WorkbookWriter>>(created);
    std::vector<std::string_view> cells;
    for (const WorkbookRow& row : rows) {
        // Views of the row's own strings, needed only during addRow; the vector is reused from row
        // to row.
        cells.assign(row.cells.begin(), row.cells.end());
        if (auto error = writer.addRow(cells, row.marks)) return error;
    }
    // Opened only after the rows are in, because opening empties the file: a row that is refused
    // leaves an existing workbook as it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Error{{KORVANE_TEXT("xlsx", "cannot create the workbook")}};
    FileSink sink(out);
    if (auto error = writer.finish(sink)) return error;
    // Closing flushes what is still buffered, so a full disk may show only now; hence the check
    // comes after it.
    out.close();
    if (!out) return Error{{KORVANE_TEXT("xlsx", "cannot write the workbook")}};
    return std::nullopt;
}

}  // namespace korvane::xlsx
