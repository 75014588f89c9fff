// The parser of the command line: it follows the option table (option_table.h); the help drawn
// from the same table is in help_text.cpp.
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
namespace {

using namespace option_table;


// Ends the options: every argument after it is a file name.
constexpr std::string_view kOptionsEnd = "--";

// ---- parsing ----------------------------------------------------------------------------------

// A list of bar diameters in mm: positive numbers separated by commas, or the usage error.
std::variant<std::vector<double>, UsageError> readBars(std::string_view list) {
    // `list` is cut down as the items are read, so the error message needs this copy to quote the
    // whole value and not just what is left of it.
    const std::string whole(list);
    std::vector<double> bars;
    // Each pass takes the text up to the next comma: "16,20" gives 16 and leaves "20", which has
    // no comma and so ends the loop. A comma at the end leaves an empty item, which is refused.
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        double d = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), d);
        // from_chars stops at the first character it cannot use, so the end must be checked too:
        // "16mm" parses as 16 but is refused, and so is " 20" with its leading space. It also
        // reads "nan" and "inf": `!(d > 0)` is true for NaN, where `d <= 0` would let it by, and
        // isfinite stops infinity.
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
        // The diameters stay in the order given, repeats included.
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
    // An unsigned from_chars takes no minus sign, so "-1" fails to parse; a number too large for
    // `unsigned` sets `ec`. "0" parses and is stopped by the range, "4x" by the end check.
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

// The option that args[i] gives, with its value in both of its forms (the one compared and the
// one opened) when it takes one: "--name VALUE" or "--name=VALUE". `i` steps past a value given as
// an argument of its own. A value that is missing, "--name" last, is nullopt.
struct GivenOption {
    // Points at the entry in kOptions itself; takeOption switches on its `option`, and the
    // messages take the name from it.
    const OptionInfo* info;
    // Also empty for an option that takes no value, so only the option's own case in takeOption
    // can tell whether that is an error.
    std::optional<sys::Argument> value;
};

// A nullopt result means only that no entry of the table matches, and `i` is then unchanged; the
// caller decides whether the argument is an unknown option or a file name.
std::optional<GivenOption> matchOption(const std::vector<sys::Argument>& args, std::size_t& i) {
    const sys::Argument& given = args[i];
    for (const OptionInfo& info : kOptions) {
        if (given.text == info.name) {
            if (info.value.empty()) return GivenOption{&info, std::nullopt};
            // This test must come before the `++i` below, which would otherwise index past the
            // last argument.
            if (i + 1 == args.size()) return GivenOption{&info, std::nullopt};
            // The next argument is the value whatever it looks like: "--title --check" sets the
            // title to "--check" and does not turn the checks on. `i` is left on the value, and
            // the caller's loop then steps past it.
            return GivenOption{&info, args[++i]};
        }
        // The size test keeps the index of the '=' in range. In "--bars=16,20" the name is 6 long,
        // the '=' stands at index 6 and the value starts at 7. "--bars=" gives an empty value,
        // which is not a missing one. An option that takes no value never matches in this form.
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

// Serves for a missing value and, for the options that cannot use an empty one, for "--name=" as
// well.
UsageError missingValue(const OptionInfo& info) {
    return {say(Message(KORVANE_TEXT("batch", "%1 needs %2"),
                        {std::string(info.name), say(info.valueNeeded)}))};
}

// Takes one option with its value into `run`; the usage error, if any. --help and --version are
// answered by the caller.
std::optional<UsageError> takeOption(const GivenOption& given, RunOptions& run) {
    const std::optional<sys::Argument>& value = given.value;
    // --sheet, --title, --project, --governing and --output are refused when given twice, and that
    // is tested before the value is. For --bars, --structure, --jobs, --code and --worksheet the
    // last one given wins.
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
            // Only a missing value is an error here: "--title=" sets an empty title, which still
            // counts as given, both for a second --title and in combinationError.
            if (!value) return missingValue(*given.info);
            text = value->text;
            return std::nullopt;
        }
        case Option::Bars: {
            if (!value) return missingValue(*given.info);
            auto bars = readBars(value->text);
            // The variant holds either the diameters or the error; it is local, so either can be
            // moved out.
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
            // Naming the governing column turns the checks on, so --bars and --structure are
            // accepted with --governing alone.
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
            // `run.method` has a default and no empty state, so the result is held here until it
            // is known to be a method.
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
            // The whole argument is kept: its text is compared with that of --sheet in
            // combinationError, and its native form is there for opening the file.
            run.output = *value;
            return std::nullopt;
        case Option::Worksheet:
            if (!value || value->text.empty()) return missingValue(*given.info);
            run.worksheet = value->text;
            return std::nullopt;
        // parseCommandLine returns for these two before it calls takeOption; the cases keep the
        // switch complete.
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
    // With both given and no sheet, the message names --title, the first of the pairs.
    for (const auto& [given, name] : {std::pair{run.title.has_value(), "--title"},
                                      std::pair{run.project.has_value(), "--project"}})
        if (given && !run.sheet)
            return UsageError{say(Message(
                KORVANE_TEXT("batch", "%1 is for the sheet: give --sheet with it"), {name}))};
    if (run.structure && !run.check && !run.sheet)
        return UsageError{say(KORVANE_TEXT(
            "batch", "--structure is for the checks: give --check or --sheet with it"))};
    if (run.output && run.sheet && run.output->text == run.sheet->text)
        return UsageError{say(KORVANE_TEXT("batch", "--output and --sheet name the same file"))};
    // The schedule is tested first because it may be empty, when the input is standard input;
    // --worksheet is refused then too.
    if (run.worksheet && !(run.schedule && namesWorkbook(run.schedule->text)))
        return UsageError{say(KORVANE_TEXT(
            "batch", "--worksheet is for a schedule that is an Excel workbook (.xlsx)"))};
    return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<sys::Argument>& args) {
    RunOptions run;
    // Once set, it stays set, so a second "--" is taken as a file name, as is a name such as
    // "-a.csv".
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound before matchOption can move `i`, so it goes on naming the argument this pass began
        // with.
        const sys::Argument& given = args[i];
        const std::string_view arg = given.text;
        if (!optionsEnd) {
            if (arg == kOptionsEnd) {
                optionsEnd = true;
                continue;
            }
            if (const std::optional<GivenOption> option = matchOption(args, i)) {
                // Returns without the combination check. An error further left has already been
                // returned: "--jobs 0 --help" gives the error, "--help --jobs 0" the help.
                if (option->info->option == Option::Help) return ShowHelp{};
                if (option->info->option == Option::Version) return ShowVersion{};
                if (auto error = takeOption(*option, run)) return *std::move(error);
                continue;
            }
            // A lone "-" is one character long and passes on as the schedule, which stands for
            // standard input.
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
    // Checked only after the last argument, because the options may come in any order: in "--bars
    // 16 --check" the option that --bars needs comes after it.
    if (auto error = combinationError(run)) return *std::move(error);
    return run;
}

}  // namespace korvane::batch
