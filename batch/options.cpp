// The option table, the parser that follows it and the help text drawn from it and from the
// calculation's and the checks' own tables.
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

namespace korvane::batch {
namespace {

enum class Option {
    Check,
    Sheet,
    Title,
    Project,
    Bars,
    Structure,
    Governing,
    Jobs,
    Lenient,
    Code,
    Output,
    Worksheet,
    Help,
    Version
};

struct OptionInfo {
    Option option;
    std::string_view name;
    // What the option takes, as the list of options names it; empty for an option on its own.
    std::string_view value;
    // The same on the usage line; nullopt for an option that the line leaves out.
    std::optional<std::string_view> usageValue;
    // What a missing value is said to be: "--NAME needs ...".
    Text valueNeeded;
    // Its lines in the help; a line of a list name in braces, such as "  {check columns}", stands
    // for that list, wrapped at its own indentation, and a word's name in braces, such as
    // "{standard bars}", for its text (kHelpLists and kHelpWords).
    Text help;
};

constexpr Text kNothing{"", ""};
constexpr Text kFileName = KORVANE_TEXT("batch", "a file name");

constexpr OptionInfo kOptions[] = {
    {Option::Check, "--check", "", "", kNothing,
     KORVANE_TEXT("help",
                  "add the code checks of each calculated row after fault:\n"
                  "  {check columns}\n"
                  "(minimum steel per face, one layer of bars along b, side bars, total steel\n"
                  "ratio, axial compression ratio, out-of-plane and in-plane capacity; check\n"
                  "is ok or the failures, for example \"rho 5.3% > 5%\"). A column\n"
                  "seismic_grade, empty or 1 to 4, sets the seismic minimum steel and the\n"
                  "limit of the axial compression ratio; a column position, empty, middle,\n"
                  "side or corner (corner and frame-supporting columns), sets the row of the\n"
                  "seismic minimum.")},
    {Option::Sheet, "--sheet", "SHEET", "SHEET.html", kFileName,
     KORVANE_TEXT("help",
                  "also write the calculation sheet of every row, with the checks, as one\n"
                  "HTML file SHEET (summary first, then a page a column)")},
    {Option::Title, "--title", "TEXT", "TEXT", KORVANE_TEXT("batch", "a text"),
     KORVANE_TEXT("help",
                  "the title of the sheet, in a title block on its summary page with the\n"
                  "project and the fields to sign (design, checking, approval, date)")},
    {Option::Project, "--project", "TEXT", "TEXT", KORVANE_TEXT("batch", "a text"),
     KORVANE_TEXT("help", "the project's name in the sheet's title block")},
    {Option::Bars, "--bars", "LIST", "LIST", KORVANE_TEXT("batch", "a list of diameters"),
     KORVANE_TEXT("help",
                  "the bar diameters to choose from, in mm, at least 12, for example\n"
                  "16,20,25 ({standard bars} when not given)")},
    {Option::Structure, "--structure", "KIND", "KIND", KORVANE_TEXT("batch", "frame or other"),
     KORVANE_TEXT("help",
                  "the structural system for the seismic checks: frame (a frame structure,\n"
                  "the default) or other (frames of frame-shear wall, frame-core tube and\n"
                  "tube-in-tube structures)")},
    {Option::Governing, "--governing", "COLUMN", "COLUMN",
     KORVANE_TEXT("batch", "the name of a column"),
     KORVANE_TEXT("help",
                  "the rows with the same text in the carried column COLUMN (the column\n"
                  "mark, say) are the load combinations of one column, anywhere in the\n"
                  "schedule: one layer of bars, the lightest that passes every check of\n"
                  "every combination, and one row a column, that of the governing\n"
                  "combination, with the checks (--check is implied), then combinations\n"
                  "(their count) and governing (its line). A fault of one combination\n"
                  "faults its column's row, naming the line. The sheet has a page a\n"
                  "column, with all its combinations.")},
    {Option::Jobs, "--jobs", "N", "N", KORVANE_TEXT("batch", "a number of threads"),
     KORVANE_TEXT("help",
                  "calculate on N threads (default: one a processor core available);\n"
                  "the output and the messages are the same, byte for byte, as with\n"
                  "--jobs 1, and at most about 64 MiB are in flight")},
    {Option::Lenient, "--lenient", "", "", kNothing,
     KORVANE_TEXT("help",
                  "read each cell as the window reads its box, as the tool did before:\n"
                  "\"3,000\" as 3, an empty cell or a text as 0, no test of N and M, and\n"
                  "blank rows calculated. Without it a cell holds a number only when all\n"
                  "of it is one (full-width digits read too), any other is its row's\n"
                  "fault; N must be above 0, M is taken by its magnitude, and rows with\n"
                  "every cell empty are skipped.")},
    {Option::Code, "--code", "YEAR", "YEAR", KORVANE_TEXT("batch", "the year of a code"),
     KORVANE_TEXT("help",
                  "design by the code of YEAR in place of the window's method; YEAR is\n"
                  "{code years}, whose schedule has the columns\n"
                  "  {code 2010 inputs}\n"
                  "(M1 may be left out, or a cell of it empty, for M1 = M2; M in place of M2\n"
                  "and M1 for equal end moments; concrete {concrete grades}; steel\n"
                  "{steel grades}).\n"
                  "After the other columns the output holds\n"
                  "  {code 2010 outputs}\n"
                  "in N, mm and N/mm2 (second_order yes or no; case large, large-2as or\n"
                  "small), then fault, and with --check the check columns.")},
    {Option::Output, "--output", "FILE", std::nullopt, kFileName,
     KORVANE_TEXT("help",
                  "write the results to FILE, as an Excel workbook when FILE ends in .xlsx\n"
                  "(units under the header, faults and failed checks filled), else as CSV")},
    {Option::Output, "-o", "FILE", std::nullopt, kFileName,
     KORVANE_TEXT("help", "the same as --output FILE")},
    {Option::Worksheet, "--worksheet", "NAME", std::nullopt,
     KORVANE_TEXT("batch", "a worksheet name"),
     KORVANE_TEXT("help",
                  "the worksheet of an Excel workbook schedule (.xlsx) to read (default:\n"
                  "the first one shown)")},
    {Option::Help, "--help", "", std::nullopt, kNothing,
     KORVANE_TEXT("help", "show this help and exit")},
    {Option::Version, "--version", "", std::nullopt, kNothing,
     KORVANE_TEXT("help", "show the version and exit")},
};

// Ends the options: every argument after it is a file name.
constexpr std::string_view kOptionsEnd = "--";

// ---- parsing ----------------------------------------------------------------------------------

// A list of bar diameters in mm: positive numbers separated by commas, or the usage error.
std::variant<std::vector<double>, UsageError> readBars(std::string_view list) {
    const std::string whole(list);
    std::vector<double> bars;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        double d = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), d);
        if (item.empty() || ec != std::errc{} || end != item.data() + item.size() || !(d > 0) ||
            !std::isfinite(d))
            return UsageError{say(Message(KORVANE_TEXT("batch",
                                                       "--bars takes diameters in mm separated by "
                                                       "commas, such as 16,20,25; not '%1'"),
                                          {std::string(whole)}))};
        // 9.3.1: the main bars of a column are at least 12 mm.
        if (d < checks::kMinMainBarDiameter)
            return UsageError{say(
                Message(KORVANE_TEXT("batch",
                                     "--bars takes main bars of at least %1 mm (GB 50010 9.3.1); "
                                     "not '%2'"),
                        {std::to_string(static_cast<int>(checks::kMinMainBarDiameter)),
                         std::string(item)}))};
        bars.push_back(d);
        if (comma == std::string_view::npos) return bars;
        list.remove_prefix(comma + 1);
    }
}

// A structural system by its name.
std::optional<checks::Structure> readStructure(std::string_view name) {
    if (name == "frame") return checks::Structure::Frame;
    if (name == "other") return checks::Structure::Other;
    return std::nullopt;
}

// A number of threads, 1 to kMaxJobs.
std::optional<unsigned> readJobs(std::string_view count) {
    unsigned jobs = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), jobs);
    if (count.empty() || ec != std::errc{} || end != count.data() + count.size() || jobs < 1 ||
        jobs > kMaxJobs)
        return std::nullopt;
    return jobs;
}

// The design method of a code's year.
std::optional<Method> readCode(std::string_view year) {
    for (const CodeMethod& code : kCodeMethods)
        if (code.year == year) return code.method;
    return std::nullopt;
}

// "2010 for GB 50010-2010 (2015 edition)", each year that --code takes.
std::string codeYears() {
    std::string text;
    for (const CodeMethod& code : kCodeMethods) {
        if (!text.empty()) text += ", ";
        text += say(
            Message(KORVANE_TEXT("help", "%1 for %2"), {std::string(code.year), say(code.code)}));
    }
    return text;
}

// The option that args[i] gives, with its value in both of its forms (the one compared and the
// one opened) when it takes one: "--name VALUE" or "--name=VALUE". `i` steps past a value given as
// an argument of its own. A value that is missing, "--name" last, is nullopt.
struct GivenOption {
    const OptionInfo* info;
    std::optional<sys::Argument> value;
};

std::optional<GivenOption> matchOption(const std::vector<sys::Argument>& args, std::size_t& i) {
    const sys::Argument& given = args[i];
    for (const OptionInfo& info : kOptions) {
        if (given.text == info.name) {
            if (info.value.empty()) return GivenOption{&info, std::nullopt};
            if (i + 1 == args.size()) return GivenOption{&info, std::nullopt};
            return GivenOption{&info, args[++i]};
        }
        if (!info.value.empty() && given.text.size() > info.name.size() &&
            given.text.starts_with(info.name) && given.text[info.name.size()] == '=') {
            // The name is ASCII, so it is as long in the native form.
            const std::size_t prefix = info.name.size() + 1;
            return GivenOption{
                &info, sys::Argument{given.text.substr(prefix), given.native.substr(prefix)}};
        }
    }
    return std::nullopt;
}

UsageError missingValue(const OptionInfo& info) {
    return {say(Message(KORVANE_TEXT("batch", "%1 needs %2"),
                        {std::string(info.name), say(info.valueNeeded)}))};
}

// Takes one option with its value into `run`; the usage error, if any. --help and --version are
// answered by the caller.
std::optional<UsageError> takeOption(const GivenOption& given, RunOptions& run) {
    const std::optional<sys::Argument>& value = given.value;
    switch (given.info->option) {
        case Option::Check:
            run.check = true;
            return std::nullopt;
        case Option::Sheet:
            if (run.sheet) return UsageError{say(KORVANE_TEXT("batch", "one sheet at a time"))};
            if (!value || value->text.empty()) return missingValue(*given.info);
            run.sheet = *value;
            return std::nullopt;
        case Option::Title:
        case Option::Project: {
            std::optional<std::string>& text =
                given.info->option == Option::Title ? run.title : run.project;
            if (text)
                return UsageError{say(Message(KORVANE_TEXT("batch", "one %1 at a time"),
                                              {std::string(given.info->name)}))};
            if (!value) return missingValue(*given.info);
            text = value->text;
            return std::nullopt;
        }
        case Option::Bars: {
            if (!value) return missingValue(*given.info);
            auto bars = readBars(value->text);
            if (auto* error = std::get_if<UsageError>(&bars)) return std::move(*error);
            run.bars = std::get<std::vector<double>>(std::move(bars));
            return std::nullopt;
        }
        case Option::Structure:
            if (!value) return missingValue(*given.info);
            run.structure = readStructure(value->text);
            if (!run.structure)
                return UsageError{
                    say(Message(KORVANE_TEXT("batch", "--structure takes frame or other; not '%1'"),
                                {value->text}))};
            return std::nullopt;
        case Option::Governing:
            if (run.governing)
                return UsageError{say(KORVANE_TEXT("batch", "one --governing column at a time"))};
            if (!value || value->text.empty()) return missingValue(*given.info);
            run.governing = value->text;
            run.check = true;
            return std::nullopt;
        case Option::Jobs:
            if (!value) return missingValue(*given.info);
            run.jobs = readJobs(value->text);
            if (!run.jobs)
                return UsageError{say(Message(
                    KORVANE_TEXT("batch",
                                 "--jobs takes a whole number of threads from 1 to %1; not '%2'"),
                    {std::to_string(kMaxJobs), value->text}))};
            return std::nullopt;
        case Option::Code: {
            if (!value) return missingValue(*given.info);
            const std::optional<Method> method = readCode(value->text);
            if (!method)
                return UsageError{say(Message(KORVANE_TEXT("batch", "--code takes %1; not '%2'"),
                                              {codeYears(), value->text}))};
            run.method = *method;
            return std::nullopt;
        }
        case Option::Lenient:
            run.lenient = true;
            return std::nullopt;
        case Option::Output:
            if (run.output)
                return UsageError{say(KORVANE_TEXT("batch", "one output file at a time"))};
            if (!value || value->text.empty()) return missingValue(*given.info);
            run.output = *value;
            return std::nullopt;
        case Option::Worksheet:
            if (!value || value->text.empty()) return missingValue(*given.info);
            run.worksheet = value->text;
            return std::nullopt;
        case Option::Help:
        case Option::Version:
            break;
    }
    return std::nullopt;
}

// What the options given together cannot do; the first such, if any.
std::optional<UsageError> combinationError(const RunOptions& run) {
    if (run.bars && !run.check && !run.sheet)
        return UsageError{say(
            KORVANE_TEXT("batch", "--bars is for the checks: give --check or --sheet with it"))};
    for (const auto& [given, name] : {std::pair{run.title.has_value(), "--title"},
                                      std::pair{run.project.has_value(), "--project"}})
        if (given && !run.sheet)
            return UsageError{std::string(name) + " is for the sheet: give --sheet with it"};
    if (run.structure && !run.check && !run.sheet)
        return UsageError{say(KORVANE_TEXT(
            "batch", "--structure is for the checks: give --check or --sheet with it"))};
    if (run.output && run.sheet && run.output->text == run.sheet->text)
        return UsageError{say(KORVANE_TEXT("batch", "--output and --sheet name the same file"))};
    if (run.worksheet && !(run.schedule && namesWorkbook(run.schedule->text)))
        return UsageError{say(KORVANE_TEXT(
            "batch", "--worksheet is for a schedule that is an Excel workbook (.xlsx)"))};
    return std::nullopt;
}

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
    std::string_view lineEnd = separator;
    while (lineEnd.ends_with(' ')) lineEnd.remove_suffix(1);
    std::size_t lineLength = indent;
    text += margin;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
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
        const bool sameUnitNext = i + 1 < inputs.size() && inputs[i + 1].unit == unit;
        if (!unit.empty() && !sameUnitNext) item += " (" + std::string(unit) + ")";
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> inputItems() {
    std::vector<NamedUnit> inputs;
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
        char digits[32];
        const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), diameter);
        if (!text.empty()) text += ',';
        text.append(digits, end);
    }
    return text;
}

std::string concreteGrades() {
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
    std::string text(line);
    for (const HelpWord& word : kHelpWords)
        for (std::size_t at; (at = text.find(word.name)) != std::string::npos;)
            text.replace(at, word.name.size(), word.text());
    return text;
}

// One line of an option's description after its first, a list in place of its name.
void appendHelpLine(std::string& text, std::string_view line) {
    const std::size_t blanks = line.find_first_not_of(' ');
    const std::string_view content = line.substr(blanks);
    for (const HelpList& list : kHelpLists) {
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
        const std::string helpLines = say(info.help);
        std::string_view help = helpLines;
        for (bool first = true; !help.empty(); first = false) {
            const std::size_t lf = help.find('\n');
            const std::string_view line = help.substr(0, lf);
            if (first) {
                text += withWords(line);
                text += '\n';
            } else {
                appendHelpLine(text, line);
            }
            help.remove_prefix(lf == std::string_view::npos ? help.size() : lf + 1);
        }
    }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<sys::Argument>& args) {
    RunOptions run;
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const sys::Argument& given = args[i];
        const std::string_view arg = given.text;
        if (!optionsEnd) {
            if (arg == kOptionsEnd) {
                optionsEnd = true;
                continue;
            }
            if (const std::optional<GivenOption> option = matchOption(args, i)) {
                if (option->info->option == Option::Help) return ShowHelp{};
                if (option->info->option == Option::Version) return ShowVersion{};
                if (auto error = takeOption(*option, run)) return *std::move(error);
                continue;
            }
            if (arg.size() > 1 && arg[0] == '-')
                return UsageError{
                    say(Message(KORVANE_TEXT("batch", "unknown option '%1'"), {std::string(arg)}))};
        }
        if (run.schedule)
            return UsageError{
                say(Message(KORVANE_TEXT("batch", "one schedule at a time; '%1' is extra"),
                            {std::string(arg)}))};
        run.schedule = given;
    }
    if (auto error = combinationError(run)) return *std::move(error);
    return run;
}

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
