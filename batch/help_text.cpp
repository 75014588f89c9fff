// The help text, drawn from the option table and from the calculation's and the checks' own tables.
#include "options.h"

#include <charconv>
#include <cmath>
#include <span>
#include <system_error>
#include <utility>
#include "calculation.h"
#include "clauses.h"
#include "column_checks.h"
#include "column_design.h"
#include "grades.h"
#include "language.h"
#include "number_text.h"
#include "rules.h"
#include "schedule.h"
#include "schedule_2010.h"
#include "seismic.h"
#include "workbook_io.h"

#include "option_table.h"

namespace korvane::batch {

std::string option_table::codeYears() {
    std::string text;
    for (const CodeMethod& code : kCodeMethods) {
        if (!text.empty()) text += ", ";
        // The edition's name goes through say() by itself, so that it is already translated when
        // it fills %2.
        text += say(
            Message(KORVANE_TEXT("help", "%1 for %2"), {std::string(code.year), say(code.code)}));
    }
    return text;
}

namespace {

using namespace option_table;

// ---- the help text ----------------------------------------------------------------------------

// The help's lines are at most this long, and an option's description starts in this column.
constexpr std::size_t kHelpWidth = 91;
constexpr std::size_t kHelpColumn = 18;
constexpr std::size_t kListIndent = 2;

// `items` after `indent` blanks, joined by `separator`, on as many lines as the width needs; a
// line that is broken ends with the separator, less its blanks.
void appendList(std::string& text, std::span<const std::string> items, std::string_view separator,
                std::size_t indent) {
    const std::string margin(indent, ' ');
    // For the separator ", " this is ",", so a broken line does not end in a blank.
    std::string_view lineEnd = separator;
    while (lineEnd.ends_with(' ')) lineEnd.remove_suffix(1);
    std::size_t lineLength = indent;
    text += margin;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        // The length of an item counts the separator that would follow it if the line broke there.
        // With 80 characters on the line and the separator ", ", an item of 8 that is not the last
        // stays, as 80 + 2 + 9 = 91, and one of 9 moves to the next line. The first item is never
        // moved, however long.
        const std::size_t length = items[i].size() + (last ? 0 : lineEnd.size());
        if (i > 0) {
            if (lineLength + separator.size() + length > kHelpWidth) {
                text += lineEnd;
                text += '\n';
                text += margin;
                lineLength = indent;
            } else {
                text += separator;
                lineLength += separator.size();
            }
        }
        text += items[i];
        lineLength += items[i].size();
    }
    text += '\n';
}

// Input columns with their units, a run of them typed in one unit naming the unit once, after the
// last of them: "b, h (mm)".
struct NamedUnit {
    std::string_view name;
    std::string_view unit;
};

std::vector<std::string> unitItems(std::span<const NamedUnit> inputs) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::string item(inputs[i].name);
        const std::string_view unit = inputs[i].unit;
        // Only neighbours are compared: b and h in mm, then N in kN, give "b", "h (mm)" and "N
        // (kN)". A unit that comes back after another one is named again, and an input without a
        // unit gets no parentheses.
        const bool sameUnitNext = i + 1 < inputs.size() && inputs[i + 1].unit == unit;
        if (!unit.empty() && !sameUnitNext) item += " (" + std::string(unit) + ")";
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> inputItems() {
    std::vector<NamedUnit> inputs;
    // Names and units are paired by index, so both tables must keep the same order.
    for (std::size_t i = 0; i < kInputCount; ++i)
        inputs.push_back({kInputNames[i], kInputs[i].unit});
    return unitItems(inputs);
}

std::vector<std::string> outputItems() {
    std::vector<std::string> items;
    for (const FieldInfo& field : kFields) items.emplace_back(field.name);
    return items;
}

std::vector<std::string> checkColumnItems() {
    return {std::begin(kCheckColumns), std::end(kCheckColumns)};
}

std::vector<std::string> code2010InputItems() {
    std::vector<NamedUnit> inputs;
    for (const Code2010Input& input : kCode2010Inputs) inputs.push_back({input.name, input.unit});
    return unitItems(inputs);
}

std::vector<std::string> code2010OutputItems() {
    std::vector<std::string> items;
    for (const Code2010Output& column : kCode2010Outputs) items.emplace_back(column.name);
    return items;
}

std::string standardBars() {
    std::string text;
    for (const double diameter : checks::kStandardBarDiameters) {
        // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
        // room here. It writes 16.0 as "16", and the commas without blanks give the list the form
        // that --bars takes.
        char digits[32];
        const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), diameter);
        if (!text.empty()) text += ',';
        text.append(digits, end);
    }
    return text;
}

std::string concreteGrades() {
    // Only the two ends are named, so the table must not be empty and must run in order of grade.
    return say(Message(KORVANE_TEXT("help", "%1 to %2"),
                       {std::string(code2010::kConcreteGrades.front().name),
                        std::string(code2010::kConcreteGrades.back().name)}));
}

std::string steelGrades() {
    std::string text;
    for (const code2010::SteelGrade& grade : code2010::kSteelGrades) {
        if (!text.empty()) text += ", ";
        text += grade.name;
    }
    return text;
}

// The lists that a help line of their name alone stands for, and the separator of their items.
struct HelpList {
    std::string_view name;
    std::vector<std::string> (*items)();
    std::string_view separator;
};

constexpr HelpList kHelpLists[] = {
    {"{check columns}", checkColumnItems, ","},
    {"{code 2010 inputs}", code2010InputItems, ", "},
    {"{code 2010 outputs}", code2010OutputItems, ","},
};

// The words that their name stands for within a line.
struct HelpWord {
    std::string_view name;
    std::string (*text)();
};

// No text may contain its own name: withWords() searches from the start after each replacement and
// would never finish.
constexpr HelpWord kHelpWords[] = {
    {"{standard bars}", standardBars},
    {"{code years}", codeYears},
    {"{concrete grades}", concreteGrades},
    {"{steel grades}", steelGrades},
};

// The help's own text around the lists that other tables give.
constexpr Text kAbout = KORVANE_TEXT(
    "help",
    "Calculates the symmetric longitudinal reinforcement of every column of a CSV schedule.\n"
    "\n"
    "Reads the schedule from FILE, or from standard input when FILE is absent or '-', and writes\n"
    "the results as CSV to standard output. FILE may be an Excel workbook (.xlsx), whose first\n"
    "worksheet is read (see --worksheet and --output). The first row is the header; it names\n"
    "each input column exactly once, in any order, with blanks around the name and its unit in\n"
    "parentheses after it if you like (\"N (kN)\"; a header with semicolons and no comma is\n"
    "read with semicolons):\n");
// Ends with a line feed, as a text before a list must: appendList() starts by writing its margin.
constexpr Text kBeforeOutputs = KORVANE_TEXT(
    "help",
    "Each row gets a fresh calculation. The output holds the other columns as they are, then\n");
constexpr Text kAfterOutputs = KORVANE_TEXT(
    "help",
    "in N, mm and N/mm2, then case (large, large-nb or small) and fault (empty, or for example\n"
    "\"division by zero at e0\").\n");
constexpr Text kExitStatus = KORVANE_TEXT(
    "help",
    "\n"
    "Exit status: 0 every row calculated (and, with --check or --sheet, every check passed);\n"
    "1 some rows faulted, failed a check or have a wrong seismic_grade or position (all rows\n"
    "are still written); 2 usage error, unreadable input, malformed CSV, or output or a sheet\n"
    "that cannot be written.\n");

// A seismic load combination, by either method.
std::string seismicCombination() {
    using namespace code2010::clause;
    // %3 stands twice in the text for one value. The names and figures come from constants, so the
    // help follows when they change, and the two line feeds at the end leave a blank line before
    // the options.
    return say(Message(
        KORVANE_TEXT("help",
                     "A column %1 that holds %2 marks a seismic load combination: N and the "
                     "moments\nare taken times %3 (%4 when N/(fc*A) < %5, otherwise %6) "
                     "before the design,\nand a column %3 follows the others.\n\n"),
        {std::string(kCombinationColumn), std::string(kSeismicCombination),
         std::string(kGammaREColumn), doubleText(kGammaRELow), doubleText(kLowAxialRatio),
         doubleText(kGammaRE)}));
}

void appendUsageLine(std::string& text) {
    text += say(KORVANE_TEXT("help", "Usage: "));
    text += kToolName;
    for (const OptionInfo& info : kOptions) {
        // nullopt leaves the option out, as for --output; an empty value gives "[--check]", and a
        // filled one "[--sheet SHEET.html]".
        if (!info.usageValue) continue;
        text += " [";
        text += info.name;
        if (!info.usageValue->empty()) {
            text += ' ';
            text += *info.usageValue;
        }
        text += ']';
    }
    text += " [FILE]\n";
}

// A line with each word's text in place of its name.
std::string withWords(std::string_view line) {
    // Every occurrence is replaced and the rest of the line stays, such as the ")." after "{steel
    // grades}". Nothing wraps the line afterwards, so a word's text has to fit where it is used.
    std::string text(line);
    for (const HelpWord& word : kHelpWords)
        for (std::size_t at; (at = text.find(word.name)) != std::string::npos;)
            text.replace(at, word.name.size(), word.text());
    return text;
}

// One line of an option's description after its first, a list in place of its name.
void appendHelpLine(std::string& text, std::string_view line) {
    // The line must hold more than blanks: for a blank one this would be npos, and substr() would
    // throw.
    const std::size_t blanks = line.find_first_not_of(' ');
    const std::string_view content = line.substr(blanks);
    for (const HelpList& list : kHelpLists) {
        // A list's name must be the whole line apart from its leading blanks, which deepen the
        // indentation: "  {check columns}" is set at 18 + 2 = 20. Within a longer line the name
        // would be printed as it stands.
        if (content == list.name) {
            appendList(text, list.items(), list.separator, kHelpColumn + blanks);
            return;
        }
    }
    text += std::string(kHelpColumn + blanks, ' ');
    text += withWords(content);
    text += '\n';
}

void appendOptionList(std::string& text) {
    for (const OptionInfo& info : kOptions) {
        // "  --check" has 9 characters and is padded to 18. "  --worksheet NAME" has exactly 18,
        // which would leave no blank before the description, so it takes a line of its own.
        std::string head(kListIndent, ' ');
        head += info.name;
        if (!info.value.empty()) {
            head += ' ';
            head += info.value;
        }
        // A name too long for its column has its description start on the next line.
        if (head.size() >= kHelpColumn)
            head += '\n' + std::string(kHelpColumn, ' ');
        else
            head.resize(kHelpColumn, ' ');
        text += head;
        // `help` is only a view, so the translated string needs a name to stay alive through the
        // loop.
        const std::string helpLines = say(info.help);
        std::string_view help = helpLines;
        for (bool first = true; !help.empty(); first = false) {
            const std::size_t lf = help.find('\n');
            const std::string_view line = help.substr(0, lf);
            // The first line follows the head, which already reaches the column, so it gets no
            // indentation; nor is it looked up among the lists, so a list's name must stand on a
            // later line.
            if (first) {
                text += withWords(line);
                text += '\n';
            } else {
                appendHelpLine(text, line);
            }
            // The last line has no line feed, and npos + 1 would wrap to 0 and keep the loop going
            // forever, so all that is left is removed instead.
            help.remove_prefix(lf == std::string_view::npos ? help.size() : lf + 1);
        }
    }
}

}  // namespace

// The order matters, since each text leads into the list after it or explains the one before it.
// The language must be set by speak() before this is called.
std::string helpText() {
    std::string text;
    appendUsageLine(text);
    text += say(kAbout);
    appendList(text, inputItems(), ", ", kListIndent);
    text += say(kBeforeOutputs);
    appendList(text, outputItems(), ",", kListIndent);
    text += say(kAfterOutputs);
    text += seismicCombination();
    appendOptionList(text);
    text += say(kExitStatus);
    return text;
}

}  // namespace korvane::batch
