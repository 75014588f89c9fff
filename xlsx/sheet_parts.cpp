// The cells' XML: <row r="3"><c r="B3" t="s"><v>0</v></c>...</row>, where t says what the value
// is: a shared string's index, an inline string, a formula's text result, a boolean, an error or,
// without t, a number. A formula cell keeps the value it last had as its <v>.
#include "sheet_parts.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "cell_reference.h"
#include "cell_styles.h"
#include "number_text.h"
#include "utf8_text.h"

namespace korvane::xlsx {
namespace {

// Turns the XML events of the shared strings part and of a worksheet part into rows of text. The
// shared strings and date styles must be complete before the cells are read, since a cell refers
// to both by index. In a worksheet, start() picks the buffer that text() appends to, and the end
// of a cell converts the buffers by the cell's type and stores the result. Damaged input, a
// formula without a saved value and too many cells end in fail() with a message.
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kTrue = "TRUE";
constexpr std::string_view kFalse = "FALSE";
// What a formula without a saved value needs: a program that calculates it.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<std::uint32_t> hexUnit(std::string_view digits) {
    std::uint32_t unit = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16);
    // The whole text must be hex digits; from_chars alone would stop at the first other character
    // and report success.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return unit;
}

constexpr std::size_t kEscapeSize = 7;  // "_xHHHH_"

// The UTF-16 unit of an escape at the start of `text`, if one is there.
std::optional<std::uint32_t> escapeAt(std::string_view text) {
    // The size is tested first, so that the index of the closing underscore is within the text.
    if (text.size() < kEscapeSize || !text.starts_with("_x") || text[kEscapeSize - 1] != '_')
        return std::nullopt;
    return hexUnit(text.substr(2, 4));
}

bool isHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// Replaces each "_xHHHH_" by its character and copies other bytes as they are. An escaped
// underscore protects what follows: "_x005F_x000D_" gives "_" and then the plain text "x000D_",
// because the seven characters consumed include the underscore that would have begun the next
// escape.
std::string decodeStoredText(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    while (!stored.empty()) {
        const auto unit = escapeAt(stored);
        if (!unit) {
            out += stored.front();
            stored.remove_prefix(1);
            continue;
        }
        stored.remove_prefix(kEscapeSize);
        std::uint32_t point = *unit;
        if (isHighSurrogate(point)) {
            const auto low = escapeAt(stored);
            if (low && isLowSurrogate(*low)) {
                // Two escapes form one character beyond U+FFFF: D83D and DE00 give 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600.
                point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
                stored.remove_prefix(kEscapeSize);
            } else {
                // The escape after a lone high surrogate is not consumed here, so the next round
                // decodes it in its own right.
                point = kReplacementCharacter;
            }
        } else if (isLowSurrogate(point)) {
            point = kReplacementCharacter;
        }
        appendUtf8(out, point);
    }
    return out;
}

void SharedStringsReader::start(std::string_view ns, std::string_view name, const XmlAttributes&) {
    if (!isSpreadsheetNamespace(ns)) return;
    if (name == "si") {
        m_inItem = true;
        m_raw.clear();
    } else if (name == "rPh") {
        ++m_phonetic;
    } else if (name == "t") {
        // An item may hold several text runs, which all go into m_raw; phonetic readings (rPh) are
        // left out, or they would be mixed into the visible text.
        m_inText = m_inItem && m_phonetic == 0;
    }
}

void SharedStringsReader::end(std::string_view ns, std::string_view name) {
    if (!isSpreadsheetNamespace(ns)) return;
    if (name == "si") {
        // Empty items are stored too, since cells find a string by its position. Decoding waits
        // for the whole item, so an escape split between pieces of text is still recognised.
        m_out->push_back(decodeStoredText(m_raw));
        m_inItem = false;
    } else if (name == "rPh") {
        --m_phonetic;
    } else if (name == "t") {
        m_inText = false;
    }
}

void SharedStringsReader::text(std::string_view text) {
    if (m_inText) m_raw += text;
}

// The shared strings, the styles and the output rows are held by pointer and must outlive the
// reader.
WorksheetPartReader::WorksheetPartReader(std::string_view worksheet,
                                         const std::vector<std::string>& sharedStrings,
                                         const CellStyles& styles, std::uint64_t maxCells,
                                         Rows& out)
    : m_worksheet(worksheet),
      m_sharedStrings(&sharedStrings),
      m_styles(&styles),
      m_cellsLeft(maxCells),
      m_rows(&out) {}

void WorksheetPartReader::start(std::string_view ns, std::string_view name,
                                const XmlAttributes& attributes) {
    if (!isSpreadsheetNamespace(ns)) return;
    if (name == "sheetData") m_inData = true;
    if (!m_inData) return;
    if (name == "row") {
        startRow(attributes);
    } else if (name == "c" && m_inRow) {
        startCell(attributes);
    } else if (name == "v") {
        m_into = Into::kValue;
    } else if (name == "f") {
        m_into = Into::kFormula;
        // Noted apart from the formula's text, so that an f element without text still marks the
        // cell as a formula.
        m_hasFormula = true;
    } else if (name == "is") {
        m_inInline = true;
    } else if (name == "rPh") {
        ++m_phonetic;
    } else if (name == "t" && m_inInline && m_phonetic == 0) {
        m_into = Into::kInline;
    }
}

void WorksheetPartReader::end(std::string_view ns, std::string_view name) {
    if (!isSpreadsheetNamespace(ns) || !m_inData) return;
    if (name == "sheetData") {
        m_inData = false;
    } else if (name == "row") {
        m_inRow = false;
    } else if (name == "c" && m_inRow) {
        endCell();
    } else if (name == "v" || name == "f" || name == "t") {
        m_into = Into::kNothing;
    } else if (name == "is") {
        m_inInline = false;
    } else if (name == "rPh") {
        --m_phonetic;
    }
}

// Appends rather than assigns, so text that arrives in pieces is joined. Text outside v, f and
// inline t elements is dropped.
void WorksheetPartReader::text(std::string_view text) {
    switch (m_into) {
        case Into::kValue:
            m_value += text;
            break;
        case Into::kInline:
            m_inline += text;
            break;
        case Into::kFormula:
            m_formula += text;
            break;
        case Into::kNothing:
            break;
    }
}

// A row without its number follows the one before it; one with a number may leave rows out,
// which are empty.
void WorksheetPartReader::startRow(const XmlAttributes& attributes) {
    std::uint32_t row = static_cast<std::uint32_t>(m_rows->size());
    if (const auto number = attributes.value("r")) {
        std::uint32_t given = 0;
        const char* const end = number->data() + number->size();
        const auto [stop, ec] = std::from_chars(number->data(), end, given);
        // A row number of 0 has to be refused here, as given - 1 would wrap around.
        if (ec != std::errc() || stop != end || given == 0 || given > kMaxRows)
            return fail({KORVANE_TEXT("xlsx",
                                      "the workbook is damaged: worksheet \"%1\" has the row "
                                      "number \"%2\""),
                         {std::string(m_worksheet), std::string(*number)}});
        row = given - 1;
    }
    // m_rows holds every row up to the last one read, so a repeated number is refused as well as a
    // smaller one.
    if (row < m_rows->size())
        return fail({KORVANE_TEXT("xlsx",
                                  "the workbook is damaged: the rows of worksheet \"%1\" are "
                                  "out of order at row %2"),
                     {std::string(m_worksheet), std::to_string(row + 1)}});
    // Row 5 after two rows makes the size 5: rows 3 and 4 become empty, and back() is the row
    // being read, which endCell() relies on.
    m_rows->resize(row + std::size_t{1});
    m_row = row;
    m_inRow = true;
    m_cellStarted = false;
}

void WorksheetPartReader::startCell(const XmlAttributes& attributes) {
    // A cell without a reference takes the column after the previous cell, or the first column of
    // the row.
    std::uint32_t column = m_cellStarted ? m_column + 1 : 0;
    if (const auto reference = attributes.value("r")) {
        const auto position = parseCellReference(*reference);
        if (!position)
            return fail({KORVANE_TEXT("xlsx",
                                      "the workbook is damaged: worksheet \"%1\" has the cell "
                                      "reference \"%2\""),
                         {std::string(m_worksheet), std::string(*reference)}});
        // Only the column is taken from the reference; the row stays the one set by startRow().
        column = position->column;
    }
    // Columns must rise strictly, which endCell() needs for its count. The upper limit matters for
    // cells without a reference, as parseCellReference() has already checked the others.
    if ((m_cellStarted && column <= m_column) || column >= kMaxColumns)
        return fail({KORVANE_TEXT("xlsx",
                                  "the workbook is damaged: the cells of worksheet \"%1\" are "
                                  "out of order in row %2"),
                     {std::string(m_worksheet), std::to_string(m_row + 1)}});
    m_column = column;
    m_cellStarted = true;
    m_type = attributes.value("t").value_or("");
    std::size_t style = 0;
    const std::string_view styleText = attributes.value("s").value_or("0");
    // Text that is no number leaves the style at 0, and an index beyond the list counts as no
    // date.
    std::from_chars(styleText.data(), styleText.data() + styleText.size(), style);
    m_dateStyle = style < m_styles->dateStyles.size() && m_styles->dateStyles[style];
    // The buffers are shared by all cells, so the previous cell's text must go before this one's
    // arrives.
    m_value.clear();
    m_inline.clear();
    m_formula.clear();
    m_hasFormula = false;
}

void WorksheetPartReader::endCell() {
    std::string text = cellText();
    // An empty cell takes no room: trailing ones do not lengthen the row, and one in the middle is
    // filled in when a later cell arrives.
    if (failure() || text.empty()) return;
    std::vector<std::string>& cells = m_rows->back();
    // With two cells stored and the next in column E (index 4), this counts 4 + 1 - 2 = 3: two
    // gaps and the cell itself. The limit is checked before the row grows, so a refused cell
    // allocates nothing.
    if (!takeCells(m_column + std::uint64_t{1} - cells.size())) return;
    cells.resize(m_column + std::size_t{1});
    cells[m_column] = std::move(text);
}

std::string WorksheetPartReader::cellText() {
    // A formula that was never calculated has no value, or an empty one (as openpyxl writes it);
    // only a text result may be empty.
    if (m_hasFormula && trimmed(m_value).empty() && m_type != "str") {
        fail(atCell(KORVANE_TEXT("xlsx",
                                 "worksheet \"%1\", cell %2: the formula =%3 has no saved "
                                 "value; open the workbook in Excel or LibreOffice and "
                                 "save it, so that its formulas are calculated"),
                    {m_formula}));
        return {};
    }
    // Blanks around the value are ignored for indexes, numbers, booleans and errors; the text
    // types below use the untrimmed buffers, where blanks belong to the text.
    const std::string_view value = trimmed(m_value);
    if (m_type == "s") {
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
        if (ec != std::errc() || end != value.data() + value.size() ||
            index >= m_sharedStrings->size()) {
            fail(atCell(KORVANE_TEXT("xlsx",
                                     "the workbook is damaged: worksheet \"%1\", cell %2: no "
                                     "shared string %3"),
                        {std::string(value)}));
            return {};
        }
        // Already decoded by SharedStringsReader; decoding again would turn a literal "_x000D_"
        // into a carriage return.
        return (*m_sharedStrings)[index];
    }
    if (m_type == "inlineStr") return decodeStoredText(m_inline);
    if (m_type == "str") return decodeStoredText(m_value);
    // A boolean with another value matches no later case and reaches the failure at the end.
    if (m_type == "b" && (value == "0" || value == "1"))
        return std::string(value == "1" ? kTrue : kFalse);
    if (m_type == "e" || m_type == "d") return std::string(value);
    // A cell may carry only a style and no value; it is empty, not damaged.
    if ((m_type.empty() || m_type == "n") && value.empty()) return {};
    if (m_type.empty() || m_type == "n") {
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars also reads "inf" and "nan", which are no cell values, hence the test for a
        // finite number.
        if (ec == std::errc() && end == value.data() + value.size() && std::isfinite(number)) {
            // With a date style and the 1900 epoch, 46387 becomes "2026-12-31". For a serial that
            // dateText() cannot express, such as a negative one, the plain number is returned
            // instead.
            if (m_dateStyle)
                if (std::string date = dateText(number, m_styles->epoch1904); !date.empty())
                    return date;
            return doubleText(number);
        }
    }
    fail(atCell(KORVANE_TEXT("xlsx",
                             "the workbook is damaged: worksheet \"%1\", cell %2: the value "
                             "\"%3\" of type \"%4\" cannot be read"),
                {std::string(value), m_type}));
    return {};
}

// The worksheet and the cell reference always fill %1 and %2, so the values passed in start at %3
// in the message text.
Message WorksheetPartReader::atCell(Text text, std::initializer_list<std::string> values) const {
    Message message(text, {std::string(m_worksheet), cellReference({m_row, m_column})});
    message.values.insert(message.values.end(), values);
    return message;
}

// Cells filled in, gaps included, count against the limit: a lone cell far out in a row takes
// as much memory as a full row up to it.
bool WorksheetPartReader::takeCells(std::uint64_t count) {
    // Comparing before subtracting keeps the unsigned remainder from wrapping; a count equal to
    // what is left still fits.
    if (count > m_cellsLeft) {
        fail({KORVANE_TEXT("xlsx",
                           "worksheet \"%1\" has more cells than a schedule holds: it is not read"),
              {std::string(m_worksheet)}});
        return false;
    }
    m_cellsLeft -= count;
    return true;
}

}  // namespace korvane::xlsx
