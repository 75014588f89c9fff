// korvane-batch: the command line around a schedule run — arguments, the input file, progress on
// a terminal, error messages and the exit status.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calculation.h"
#include "column_design.h"
#include "csv_reader.h"
#include "csv_writer.h"
#include "parallel.h"
#include "schedule.h"
#include "sheet.h"
#include "system_io.h"

namespace {

using namespace korvane::batch;
namespace sys = korvane::sys;

constexpr int kAllCompleted = 0;
constexpr int kSomeFaulted = 1;
constexpr int kFailed = 2;

// More threads than this only cost memory: each holds chunks of input and output in flight.
constexpr unsigned kMaxJobs = 256;

// The help text around its two lists, the inputs and the output columns.
constexpr std::string_view kUsageBeforeInputs =
    "Usage: korvane-batch [--check] [--sheet SHEET.html] [--bars LIST] [--jobs N] [FILE]\n"
    "Calculates the symmetric longitudinal reinforcement of every column of a CSV schedule.\n"
    "\n"
    "Reads the schedule from FILE, or from standard input when FILE is absent or '-', and writes\n"
    "the results as CSV to standard output. The first row is the header; it names each input\n"
    "column exactly once, in any order:\n";
constexpr std::string_view kUsageBeforeOutputs =
    "Each row gets a fresh calculation. The output holds the other columns as they are, then\n";
constexpr std::string_view kUsageAfterOutputs =
    "in N, mm and N/mm2, then case (large, large-nb or small) and fault (empty, or for example\n"
    "\"division by zero at e0\").\n"
    "\n"
    "  --check         add the code checks of each calculated row after fault:\n"
    "                    As_min,As_req,governs,bar_count,bar_diameter,As_provided,rho,mu_N,phi,\n"
    "                    Nu,capacity_ratio,check\n"
    "                  (minimum steel per face, one layer of bars along b, total steel ratio,\n"
    "                  axial compression ratio, out-of-plane and in-plane capacity; check is ok\n"
    "                  or the failures, for example \"rho 5.3% > 5%\"). A column seismic_grade,\n"
    "                  empty or 1 to 4, sets the limit of the axial compression ratio.\n"
    "  --sheet SHEET   also write the calculation sheet of every row, with the checks, as one\n"
    "                  HTML file SHEET (summary first, then a page a column)\n"
    "  --bars LIST     the bar diameters to choose from, in mm, for example 16,20,25\n"
    "                  (12,14,16,18,20,22,25,28,32,36,40 when not given)\n"
    "  --jobs N        calculate on N threads (default: one a processor core available);\n"
    "                  the output is the same, row for row, as with --jobs 1\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 every row calculated (and, with --check or --sheet, every check passed);\n"
    "1 some rows faulted, failed a check or have a wrong seismic_grade (all rows are still\n"
    "written); 2 usage error, unreadable input, malformed CSV, or output or a sheet that cannot\n"
    "be written.\n";

// The lists come from the calculation's own tables. A run of inputs typed in one unit names the
// unit once, after the last of them: "b, h (mm)".
std::string usage() {
    std::string text(kUsageBeforeInputs);
    text += "  ";
    for (std::size_t i = 0; i < korvane::kInputCount; ++i) {
        const std::string_view unit = korvane::kInputs[i].unit;
        if (i > 0) text += ", ";
        text += korvane::kInputNames[i];
        const bool sameUnitNext =
            i + 1 < korvane::kInputCount && korvane::kInputs[i + 1].unit == unit;
        if (!unit.empty() && !sameUnitNext) {
            text += " (";
            text += unit;
            text += ')';
        }
    }
    text += '\n';
    text += kUsageBeforeOutputs;
    text += "  ";
    for (const korvane::FieldInfo& field : korvane::kFields) {
        if (&field != &korvane::kFields.front()) text += ',';
        text += field.name;
    }
    text += '\n';
    text += kUsageAfterOutputs;
    return text;
}

void say(std::string_view text) {
    sys::writeMessage(text);
}

// Shows the rows done, and the share of the file when its size is known, on the terminal line
// of standard error; only for runs that last longer than a second, and not when the results
// themselves scroll past on that terminal.
class Progress {
  public:
    explicit Progress(int inputFd) {
        if (!sys::isTerminal(sys::kStdout)) m_terminal.emplace(sys::kStderr);
        m_enabled = m_terminal && m_terminal->active();
        m_total = sys::regularFileSize(inputFd).value_or(0);
        m_start = m_lastShown = Clock::now();
    }

    // `bytes`: the input read up to those rows.
    void update(std::uint64_t rows, std::uint64_t bytes) {
        if (!m_enabled) return;
        const auto now = Clock::now();
        if (now - m_start < std::chrono::seconds(1) ||
            now - m_lastShown < std::chrono::milliseconds(200))
            return;
        m_lastShown = now;
        char line[96];
        int n = 0;
        if (m_total > 0)
            n = std::snprintf(line, sizeof line, "\rkorvane-batch: %llu rows, %d%%",
                              static_cast<unsigned long long>(rows),
                              static_cast<int>(100.0 * static_cast<double>(bytes) /
                                               static_cast<double>(m_total)));
        else
            n = std::snprintf(line, sizeof line, "\rkorvane-batch: %llu rows",
                              static_cast<unsigned long long>(rows));
        if (n > 0) say({line, static_cast<std::size_t>(n)});
        m_shown = true;
    }

    // Clears the progress line so that a message or the prompt starts on a clean line.
    void finish() {
        if (m_shown) say("\r\033[K");
        m_shown = false;
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::optional<sys::ProgressTerminal> m_terminal;
    bool m_enabled = false;
    bool m_shown = false;
    std::uint64_t m_total = 0;
    Clock::time_point m_start;
    Clock::time_point m_lastShown;
};

int usageError(const std::string& message) {
    say("korvane-batch: " + message + "\nTry 'korvane-batch --help'.\n");
    return kFailed;
}

// A list of bar diameters in mm: positive numbers separated by commas.
std::optional<std::vector<double>> readBars(std::string_view list) {
    std::vector<double> bars;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        double d = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), d);
        if (item.empty() || ec != std::errc{} || end != item.data() + item.size() || !(d > 0) ||
            !std::isfinite(d))
            return std::nullopt;
        bars.push_back(d);
        if (comma == std::string_view::npos) return bars;
        list.remove_prefix(comma + 1);
    }
}

// The value of an option given as "--name VALUE" or "--name=VALUE", in both of its forms (the one
// compared and the one opened); nullopt when args[i] is not that option. A "--name" with nothing
// after it gives `missing`. `i` steps past a value given as an argument of its own.
std::optional<sys::Argument> optionValue(std::string_view name,
                                         const std::vector<sys::Argument>& args, std::size_t& i,
                                         bool& missing) {
    const sys::Argument& given = args[i];
    missing = false;
    if (given.text == name) {
        if (i + 1 == args.size()) {
            missing = true;
            return sys::Argument{};
        }
        return args[++i];
    }
    if (given.text.size() > name.size() && given.text.starts_with(name) &&
        given.text[name.size()] == '=') {
        // The name is ASCII, so it is as long in the native form.
        const std::size_t prefix = name.size() + 1;
        return sys::Argument{given.text.substr(prefix), given.native.substr(prefix)};
    }
    return std::nullopt;
}

int run(const std::vector<sys::Argument>& args) {
    const sys::Argument* path = nullptr;
    std::optional<sys::Argument> sheetPath;
    ScheduleOptions options;
    bool barsGiven = false;
    unsigned jobs = 0;  // 0 until given: one a core
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const sys::Argument& given = args[i];
        const std::string_view arg = given.text;
        if (!optionsEnd && arg == "--help") {
            const std::string text = usage();
            std::fwrite(text.data(), 1, text.size(), stdout);
            return std::fflush(stdout) == 0 ? kAllCompleted : kFailed;
        }
        if (!optionsEnd && arg == "--version") {
            std::fputs("korvane-batch 1.00\n", stdout);
            return std::fflush(stdout) == 0 ? kAllCompleted : kFailed;
        }
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && arg == "--check") {
            options.check = true;
            continue;
        }
        bool missing = false;
        if (auto value = optionsEnd ? std::nullopt : optionValue("--sheet", args, i, missing)) {
            if (sheetPath) return usageError("one sheet at a time");
            if (value->text.empty()) return usageError("--sheet needs a file name");
            sheetPath = std::move(value);
            continue;
        }
        if (auto value = optionsEnd ? std::nullopt : optionValue("--bars", args, i, missing)) {
            if (missing) return usageError("--bars needs a list of diameters");
            const auto bars = readBars(value->text);
            if (!bars)
                return usageError(
                    "--bars takes diameters in mm separated by commas, such as "
                    "16,20,25; not '" +
                    value->text + "'");
            options.checkOptions.barDiameters = *bars;
            barsGiven = true;
            continue;
        }
        if (auto value = optionsEnd ? std::nullopt : optionValue("--jobs", args, i, missing)) {
            if (missing) return usageError("--jobs needs a number of threads");
            const std::string_view count = value->text;
            const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), jobs);
            if (count.empty() || ec != std::errc{} || end != count.data() + count.size() ||
                jobs < 1 || jobs > kMaxJobs)
                return usageError("--jobs takes a whole number of threads from 1 to " +
                                  std::to_string(kMaxJobs) + "; not '" + std::string(count) + "'");
            continue;
        }
        if (!optionsEnd && arg.size() > 1 && arg[0] == '-')
            return usageError("unknown option '" + std::string(arg) + "'");
        if (path) return usageError("one schedule at a time; '" + std::string(arg) + "' is extra");
        path = &given;
    }
    if (barsGiven && !options.check && !sheetPath)
        return usageError("--bars is for the checks: give --check or --sheet with it");

    const bool fromStdin = !path || path->text == "-";
    const std::string name = fromStdin ? "<stdin>" : path->text;
    int fd = sys::kStdin;
    if (!fromStdin) {
        fd = sys::openForReading(*path);
        if (fd < 0) {
            // A folder fails at the opening on some systems and at the first read on others; it
            // is the same fault either way.
            const char* const what = errno == EISDIR ? "read" : "open";
            say("korvane-batch: cannot " + std::string(what) + " " + name + ": " +
                std::strerror(errno) + "\n");
            return kFailed;
        }
    }

    // The sheet is created before any row is read, so that a name that cannot be written stops
    // the run before it starts.
    std::optional<SheetWriter> sheet;
    if (sheetPath) {
        // Creating the sheet empties its file: never the schedule about to be read.
        if (sys::namesFileOf(*sheetPath, fd)) {
            say("korvane-batch: the sheet " + sheetPath->text + " is the schedule " + name +
                "; name another file for the sheet\n");
            return kFailed;
        }
        try {
            sheet.emplace(*sheetPath);
        } catch (const OutputError& e) {
            say(std::string("korvane-batch: cannot write the sheet ") + e.what() + "\n");
            return kFailed;
        }
        options.sheet = &*sheet;
    }
    options.source = name;

    FdSource source(fd);
    CsvReader reader(source);
    CsvWriter writer(sys::kStdout);
    Progress progress(fd);
    if (jobs == 0) jobs = std::min(sys::availableCores(), kMaxJobs);
    std::string failure;
    std::string sheetFailure;
    ScheduleResult result;
    try {
        try {
            // The sheet is written by one thread, in order: it takes the rows one by one.
            if (jobs == 1 || options.sheet) {
                result = runSchedule(reader, writer, options, [&](std::uint64_t rows) {
                    progress.update(rows, reader.bytesConsumed());
                });
            } else {
                const auto layout = startSchedule(reader, writer, options);
                result = runRowsInParallel(
                    *layout, reader, source, writer, options, jobs,
                    [&](std::uint64_t rows, std::uint64_t bytes) { progress.update(rows, bytes); });
            }
        } catch (const CsvError& e) {
            failure = name + ":" + std::to_string(e.line()) + ": " + e.what();
        } catch (const std::system_error& e) {
            failure = "cannot read " + name + ": " + e.code().message();
        } catch (const SheetError& e) {
            sheetFailure = e.what();
        }
        // The rows before a failure are written before it is reported.
        writer.flush();
    } catch (const OutputError& e) {
        progress.finish();
        say(std::string("korvane-batch: cannot write the results: ") + e.what() + "\n");
        return kFailed;
    }
    // The sheet, too, ends with the rows before a failure of the schedule, and says so.
    if (sheet && sheetFailure.empty()) {
        try {
            sheet->finish(failure);
        } catch (const SheetError& e) {
            sheetFailure = e.what();
        }
    }
    if (!sheetFailure.empty()) {
        progress.finish();
        say("korvane-batch: cannot write the sheet " + sheetFailure + "\n");
        return kFailed;
    }
    progress.finish();
    if (!failure.empty()) {
        say("korvane-batch: " + failure + "\n");
        return kFailed;
    }
    return result.faulted > 0 || result.checkFailed > 0 ? kSomeFaulted : kAllCompleted;
}

}  // namespace

// Windows hands the arguments over whole only in UTF-16, to wmain.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    try {
        sys::useBinaryStandardStreams();
        sys::failOversizeWrites();
        return run(sys::arguments(argc, argv));
    } catch (const std::exception& e) {
        say(std::string("korvane-batch: ") + e.what() + "\n");
        return kFailed;
    }
}
