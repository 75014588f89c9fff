// The header's columns by name, for every method's row format.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "schedule_layout.h"

#include "governing.h"
#include "seismic.h"

namespace korvane::batch {
namespace {

// The blanks around a name or a unit: ASCII ones, the ideographic space and the no-break space.
constexpr std::array<std::string_view, 4> kBlanks{" ", "\t", "\xE3\x80\x80", "\xC2\xA0"};

// Strips in passes until one pass removes nothing, since blanks of different kinds may be mixed:
// in space, ideographic space, space, N, the first pass takes the first two and only the second
// pass reaches the last. The result is a view into the argument's characters.
std::string_view trimmed(std::string_view text) {
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view blank : kBlanks) {
            while (text.starts_with(blank)) text.remove_prefix(blank.size()), more = true;
            while (text.ends_with(blank)) text.remove_suffix(blank.size()), more = true;
        }
    }
    return text;
}

// The parentheses around a unit: ASCII ones, and the full-width ones of a Chinese input method.
struct Brackets {
    std::string_view open;
    std::string_view close;
};
constexpr std::array<Brackets, 2> kBrackets{{{"(", ")"}, {"\xEF\xBC\x88", "\xEF\xBC\x89"}}};

// A header without a unit in parentheses gives no unit at all, while "N ()" gives an empty one;
// findColumns skips the check for the first and compares the second.
HeaderColumn headerColumn(std::string_view field, TextEncoding encoding) {
    const std::string shown = displayText(field, encoding);
    const std::string_view text = trimmed(shown);
    for (const Brackets& b : kBrackets) {
        // Both parentheses must be of one kind, so a name with a full-width opening and an ASCII
        // closing one stays whole.
        if (!text.ends_with(b.close)) continue;
        // The last opening parenthesis is taken, so that "M (top) (kN)" is "M (top)" in kN.
        const std::size_t open = text.rfind(b.open);
        if (open == std::string_view::npos) continue;
        const std::string_view name = trimmed(text.substr(0, open));
        // Text that is only "(kN)" has no name before the unit and is kept whole as the name.
        if (name.empty()) continue;
        // For "N (kN)", open is 2 and from is 3, which leaves 6 - 1 - 3 = 2 bytes: "kN".
        const std::size_t from = open + b.open.size();
        const std::string_view unit =
            trimmed(text.substr(from, text.size() - b.close.size() - from));
        // Copies are returned because the views point into `shown`, which ends with this call.
        return {std::string(name), std::string(unit)};
    }
    return {std::string(text), std::nullopt};
}

// A unit as it is compared: its ASCII letters in lower case, without the marks that may join a
// product's units (kN*m, kN·m, kN.m, kN-m, kN m) and with a superscript two as a digit.
std::string unitKey(std::string_view unit) {
    constexpr std::array<std::string_view, 4> kJoins{"\xC2\xB7", "\xE2\x8B\x85", "\xE2\x80\xA2",
                                                     "\xE2\x80\x94"};  // · ⋅ • —
    constexpr std::string_view kSquared = "\xC2\xB2";                  // ²
    std::string key;
    while (!unit.empty()) {
        // The joins of several bytes are matched whole, before the byte-wise step below could put
        // their bytes into the key: "kN·m" and "kN*m" both become "knm", and "N/mm²" becomes
        // "n/mm2".
        const auto join = std::find_if(kJoins.begin(), kJoins.end(),
                                       [&](std::string_view j) { return unit.starts_with(j); });
        if (join != kJoins.end()) {
            unit.remove_prefix(join->size());
            continue;
        }
        if (unit.starts_with(kSquared)) {
            key += '2';
            unit.remove_prefix(kSquared.size());
            continue;
        }
        const char c = unit.front();
        unit.remove_prefix(1);
        if (c == '*' || c == '.' || c == '-' || c == ' ') continue;
        // std::tolower is undefined for a negative value other than EOF, which a plain char of a
        // non-ASCII byte may be.
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// Other names of a unit: a stress in MPa, and a pure number as 1.
struct UnitSynonym {
    std::string_view unit;
    std::string_view synonym;
};
// The first text is compared exactly with the unit a method reads, the second by its key with the
// header's unit, so the synonyms hold in this direction only.
constexpr UnitSynonym kUnitSynonyms[] = {{"N/mm2", "MPa"}, {"", "1"}};

bool isUnitOf(std::string_view given, std::string_view unit) {
    const std::string key = unitKey(given);
    if (key == unitKey(unit)) return true;
    return std::any_of(
        std::begin(kUnitSynonyms), std::end(kUnitSynonyms),
        [&](const UnitSynonym& s) { return s.unit == unit && key == unitKey(s.synonym); });
}

// What a missing-column message adds when the first row has none of the names at all.
constexpr Text kNotAHeader =
    KORVANE_TEXT("batch", "; the first row must be the header (a title row above it is not read)");

}  // namespace

// `fields` is a reference, so the caller's vector must outlive this header.
ScheduleHeader::ScheduleHeader(const std::vector<std::string_view>& headerFields,
                               std::int64_t headerLine, TextEncoding textEncoding,
                               char fieldSeparator)
    : fields(headerFields), line(headerLine), encoding(textEncoding), separator(fieldSeparator) {
    columns.reserve(fields.size());
    // One column for each field, at the same index; findColumns and firstCarried rely on this for
    // the field numbers they return.
    for (const std::string_view field : fields) columns.push_back(headerColumn(field, encoding));
}

void ScheduleHeader::shape(ScheduleLayout& layout) const {
    layout.width = fields.size();
    layout.separator = separator;
    layout.encoding = encoding;
}

// `units` runs parallel to `names`. A name that is not in the header stays kUnset without an error
// here; requireColumns reports it.
FoundColumns findColumns(const ScheduleHeader& header, std::span<const std::string_view> names,
                         std::span<const std::string_view> units) {
    FoundColumns found;
    found.fields.assign(names.size(), kUnset);
    for (std::size_t f = 0; f < header.columns.size(); ++f) {
        const HeaderColumn& column = header.columns[f];
        // Names must match exactly, case included, unlike units.
        const auto name = static_cast<std::size_t>(
            std::find(names.begin(), names.end(), column.name) - names.begin());
        // A carried column's unit is not checked, and its name may occur more than once.
        if (name == names.size()) {
            found.carried.push_back(f);
            continue;
        }
        // The message counts fields from 1: indices 0 and 3 are shown as 1 and 4.
        if (found.fields[name] != kUnset)
            throw csv::Error(header.line, {KORVANE_TEXT("batch",
                                                        "the header has column %1 twice "
                                                        "(fields %2 and %3)"),
                                           {column.name, std::to_string(found.fields[name] + 1),
                                            std::to_string(f + 1)}});
        // A column without a unit is accepted as being in the method's own unit.
        if (column.unit && !isUnitOf(*column.unit, units[name]))
            throw csv::Error(
                header.line,
                units[name].empty()
                    ? Message(KORVANE_TEXT("batch",
                                           "the header gives %1 in %2, but %1 is a pure number"),
                              {column.name, *column.unit})
                    : Message(
                          KORVANE_TEXT("batch", "the header gives %1 in %2, but %1 is read in %3"),
                          {column.name, *column.unit, std::string(units[name])}));
        found.fields[name] = f;
    }
    return found;
}

// The unit is left out of the comparison: "M (kN*m)" counts as M.
bool hasColumn(const ScheduleHeader& header, std::string_view name) {
    return std::any_of(header.columns.begin(), header.columns.end(),
                       [&](const HeaderColumn& column) { return column.name == name; });
}

std::size_t firstCarried(const ScheduleHeader& header, const FoundColumns& found,
                         std::string_view name) {
    // A field that findColumns matched to an input is not in `carried`, so its name gives kUnset
    // here.
    for (const std::size_t f : found.carried)
        if (header.columns[f].name == name) return f;
    return kUnset;
}

// Goes through all names before throwing, so that one message lists everything missing: for N, M2
// and L with only N found, %1 is "M2, L" and %2 is "N,M2,L".
void requireColumns(std::span<const std::string_view> names, std::span<const std::size_t> fields,
                    const ScheduleHeader& header, Text lacking) {
    std::string missing;
    std::string all;
    std::size_t found = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!all.empty()) all += ',';
        all += names[i];
        if (fields[i] != kUnset) {
            ++found;
            continue;
        }
        if (!missing.empty()) missing += ", ";
        missing += names[i];
    }
    if (missing.empty()) return;
    std::string has;
    for (const std::string_view field : header.fields) {
        if (!has.empty()) has += ',';
        // The fields are shown as typed, with their units and blanks, not as the trimmed names.
        has += displayText(field, header.encoding);
    }
    Message message(lacking, {missing, all, has});
    // With even one name found, the row is taken for a header and the hint is left out.
    if (found == 0) message.more.push_back(kNotAHeader);
    throw csv::Error(header.line, std::move(message));
}

// Ends the row, so a method's own columns must be written before this call. The rows need the same
// fields in the same order under the same conditions, or their values would stand under the wrong
// names.
void writeHeaderTail(csv::Writer& out, const ScheduleOptions& options, bool seismicCombinations,
                     bool groups) {
    if (options.check)
        for (std::string_view name : kCheckColumns) out.plainField(name);
    if (seismicCombinations) out.plainField(kGammaREColumn);
    if (groups) {
        out.plainField(kCombinationsColumn);
        out.plainField(kGoverningColumn);
    }
    // The Chinese verdict needs the checks as well; chineseVerdicts alone adds no column.
    if (options.check && options.chineseVerdicts) out.plainField(kChineseCheckColumn);
    out.endRow();
}

}  // namespace korvane::batch
