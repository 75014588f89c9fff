#include "cell_reading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>

namespace korvane::batch {
namespace {

// The blanks that may stand around a number, as the lenient rule skips them, and a CR, which a
// cell of a Windows text pasted into Excel may end with.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The full-width forms of the characters of a number, and the blanks that Excel's and the input
// methods' texts hold, with their ASCII forms: U+FF10 to U+FF19 and the rest of the block of
// U+FF01 to U+FF5E, whose forms are ASCII's plus 0xFEE0, an ideographic space, a no-break space
// and the minus sign.
struct Folding {
    std::string_view utf8;
    char ascii;
};
constexpr std::array<Folding, 3> kOtherForms{{
    {"\xE3\x80\x80", ' '},  // U+3000 ideographic space
    {"\xC2\xA0", ' '},      // U+00A0 no-break space
    {"\xE2\x88\x92", '-'},  // U+2212 minus sign
}};
constexpr std::string_view kFullWidthNumberChars = "0123456789.+-EeDd,&HhOo";

// The characters of `text` with the full-width forms above in ASCII; nullopt when it holds none.
std::optional<std::string> foldedForms(std::string_view text) {
    std::string folded;
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+FF01..U+FF5E: EF BC 81..BF and EF BD 80..9E.
        if (c == 0xEF && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            const unsigned code = ((c & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            const char ascii = static_cast<char>(code - 0xFEE0);
            if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && code >= 0xFF01 && code <= 0xFF5E &&
                kFullWidthNumberChars.find(ascii) != std::string_view::npos) {
                folded += ascii;
                changed = true;
                i += 3;
                continue;
            }
        }
        const auto other =
            std::find_if(kOtherForms.begin(), kOtherForms.end(),
                         [&](const Folding& f) { return text.substr(i).starts_with(f.utf8); });
        if (other != kOtherForms.end()) {
            folded += other->ascii;
            changed = true;
            i += other->utf8.size();
            continue;
        }
        folded += text[i++];
    }
    if (!changed) return std::nullopt;
    return folded;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits from `at` on, and `at` after them.
std::size_t skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - from;
}

// "&H1F" or "&O17": the lenient rule's integers of another radix, read whole.
bool isRadixInteger(std::string_view text) {
    if (text.size() < 3 || text[0] != '&') return false;
    const char radix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    const std::string_view digits = text.substr(2);
    if (radix == 'H')
        return std::all_of(digits.begin(), digits.end(),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (radix == 'O')
        return std::all_of(digits.begin(), digits.end(),
                           [](char c) { return c >= '0' && c <= '7'; });
    return false;
}

// Whether the lenient rule reads all of `text`, which has no blanks around it: a sign, digits with
// at most one point, at least one digit, and an exponent of E or D with digits after its sign.
bool readsWhole(std::string_view text) {
    if (isRadixInteger(text)) return true;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = skipDigits(text, at);
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += skipDigits(text, at);
    }
    if (digits == 0) return false;
    if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (skipDigits(text, at) == 0) return false;
    }
    return at == text.size();
}

// 3,000 or -12,345.6: groups of three digits after the first of one to three.
bool hasThousandsSeparators(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t first = skipDigits(text, at);
    if (first == 0 || first > 3 || at == text.size() || text[at] != ',') return false;
    while (at < text.size() && text[at] == ',') {
        ++at;
        if (skipDigits(text, at) != 3) return false;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        skipDigits(text, at);
    }
    return at == text.size();
}

// 0,55: the point written as a comma.
bool hasDecimalComma(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos ||
        text.find_first_of(",.", comma + 1) != std::string_view::npos)
        return false;
    std::string asPoint(text);
    asPoint[comma] = '.';
    return readsWhole(asPoint);
}

// The error values that Excel writes in place of a formula's result.
constexpr std::string_view kExcelErrors[] = {"#DIV/0!",   "#N/A",      "#NAME?",   "#NULL!",
                                             "#NUM!",     "#REF!",     "#VALUE!",  "#SPILL!",
                                             "#CALC!",    "#FIELD!",   "#BUSY!",   "#GETTING_DATA",
                                             "#BLOCKED!", "#CONNECT!", "#UNKNOWN!"};

bool isExcelError(std::string_view text) {
    return std::any_of(std::begin(kExcelErrors), std::end(kExcelErrors), [&](std::string_view e) {
        return std::equal(text.begin(), text.end(), e.begin(), e.end(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == b;
        });
    });
}

CellProblem problemOf(std::string_view text) {
    if (text.empty()) return CellProblem::Empty;
    if (isExcelError(text)) return CellProblem::ExcelError;
    if (hasThousandsSeparators(text)) return CellProblem::ThousandsSeparators;
    if (hasDecimalComma(text)) return CellProblem::DecimalComma;
    return CellProblem::NotANumber;
}

// A cell's fault in each language: the results file's English and the sheet's and check_zh's
// Chinese. A fault reads COLUMN, then the quoted cell and the problem, or COLUMN and kEmpty.
enum Language : std::size_t { English, Chinese };
using Wording = std::array<std::string_view, 2>;

constexpr Wording kEmpty{" is empty", " 为空"};
constexpr Wording kQuoteOpen{": \"", "：\""};
constexpr Wording kQuoteClose{"\"", "\" "};
constexpr Wording kBetweenCells{"; ", "；"};
constexpr Wording kExcelError{" is an Excel error value", "是 Excel 的错误值"};
constexpr Wording kThousandsSeparators{" is not a number (thousands separators are not read)",
                                       "不是数字（不读千位分隔符）"};
constexpr Wording kDecimalComma{" is not a number (a decimal comma is not read)",
                                "不是数字（不读小数逗号）"};
constexpr Wording kNotANumber{" is not a number", "不是数字"};

// What follows the quoted cell in its fault.
const Wording& problemWording(CellProblem problem) {
    switch (problem) {
        case CellProblem::ExcelError:
            return kExcelError;
        case CellProblem::ThousandsSeparators:
            return kThousandsSeparators;
        case CellProblem::DecimalComma:
            return kDecimalComma;
        case CellProblem::None:
        case CellProblem::Empty:
        case CellProblem::NotANumber:
            break;
    }
    return kNotANumber;
}

// Adds to `text` the fault of a cell, quoted as `quoted`, in `language`.
void addFault(std::string& text, Language language, std::string_view column,
              std::string_view quoted, CellProblem problem) {
    if (!text.empty()) text += kBetweenCells[language];
    text += column;
    if (problem == CellProblem::Empty) {
        text += kEmpty[language];
        return;
    }
    text += kQuoteOpen[language];
    text += quoted;
    text += kQuoteClose[language];
    text += problemWording(problem)[language];
}

// The most of a cell that its fault quotes.
constexpr std::size_t kQuotedBytes = 40;

// The faults of a row's cells in `language`: the results file quotes each cell in its own bytes,
// the sheet and check_zh in UTF-8, cut where the results file cuts it.
std::string faultsText(std::span<const CellFault> faults, TextEncoding encoding,
                       Language language) {
    std::string text;
    for (const CellFault& f : faults) {
        std::string quoted = shortened(trimmedBlanks(f.cell), encoding, kQuotedBytes);
        if (language == Chinese) quoted = displayText(quoted, encoding);
        addFault(text, language, f.column, quoted, f.problem);
    }
    return text;
}

}  // namespace

CellNumber readOtherCell(std::string_view cell, TextEncoding encoding, std::string& folded) {
    std::string_view text = trimmedBlanks(cell);
    if (!isAscii(text)) {
        std::optional<std::string> ascii = foldedForms(displayText(text, encoding));
        if (ascii) {
            folded = std::move(*ascii);
            text = trimmedBlanks(folded);
        }
    }
    if (readsWhole(text)) return {text, CellProblem::None};
    return {{}, problemOf(text)};
}

bool isBlankRow(const std::vector<std::string_view>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view field) { return trimmedBlanks(field).empty(); });
}

std::string CellFaults::text(std::int64_t line) const {
    return onLine(line, faultsText(m_faults, m_encoding, English));
}

std::string CellFaults::textInChinese(std::int64_t line) const {
    return onLineInChinese(line, faultsText(m_faults, m_encoding, Chinese));
}

std::string onLine(std::int64_t line, std::string_view text) {
    return "line " + std::to_string(line) + ": " + std::string(text);
}

std::string onLineInChinese(std::int64_t line, std::string_view text) {
    return "第 " + std::to_string(line) + " 行：" + std::string(text);
}

}  // namespace korvane::batch
