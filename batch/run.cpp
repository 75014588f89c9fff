// The steps of a run, each of which hands on its value or the failure that ends the run. Only the
// rows themselves throw, from deep in the reading and writing; calculateRows() turns what they
// throw into values at once.
#include "run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "csv_reader.h"
#include "csv_writer.h"
#include "fd_streams.h"
#include "language.h"
#include "parallel.h"
#include "progress.h"
#include "schedule.h"
#include "sheet.h"
#include "system_io.h"
#include "workbook_io.h"

namespace korvane::batch {
namespace {

// Why a step could not give its value: the message for standard error.
struct Failure {
    std::string message;
};

// A step's value, or its failure.
template <typename T>
class Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_value(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_value); }
    T& operator*() { return std::get<T>(m_value); }
    T* operator->() { return &std::get<T>(m_value); }
    const std::string& message() const { return std::get<Failure>(m_value).message; }

  private:
    std::variant<T, Failure> m_value;
};

// The schedule being read and its name in the messages; a workbook's worksheet as CSV.
struct Input {
    int fd;
    std::string name;
    std::optional<WorkbookSchedule> workbook;

    // The line or worksheet row that a message names.
    std::int64_t place(std::int64_t line) const { return workbook ? workbook->rowOf(line) : line; }
};

constexpr std::string_view kStandardInputName = "<stdin>";
constexpr Text kCannotRead = KORVANE_TEXT("batch", "cannot read %1: %2");
constexpr Text kCannotWriteSheet = KORVANE_TEXT("batch", "cannot write the sheet %1");
constexpr std::string_view kStandardInputArgument = "-";

Result<Input> openSchedule(const std::optional<sys::Argument>& path,
                           const std::optional<std::string>& worksheet) {
    if (!path || path->text == kStandardInputArgument)
        return Input{sys::kStdin, std::string(kStandardInputName), std::nullopt};
    const int fd = sys::openForReading(*path);
    if (fd < 0) {
        const int error = errno;
        // A folder fails at the opening on some systems and at the first read on others; it is
        // the same fault either way.
        const Text what =
            error == EISDIR ? kCannotRead : KORVANE_TEXT("batch", "cannot open %1: %2");
        return Failure{say(Message(what, {path->text, std::strerror(error)}))};
    }
    if (!namesWorkbook(path->text)) return Input{fd, path->text, std::nullopt};
    auto workbook = WorkbookSchedule::read(fd, worksheet);
    if (auto* error = std::get_if<std::string>(&workbook))
        return Failure{path->text + ": " + *error};
    return Input{fd, path->text, std::move(std::get<WorkbookSchedule>(workbook))};
}

// Where the results go: standard output, or the file that --output names, as CSV or, for a
// workbook's name, as a workbook. Opened before any row is read, as the sheet is.
struct Output {
    int fd = sys::kStdout;
    std::unique_ptr<WorkbookResults> workbook;
    std::string name = "standard output";  // as the messages name it
};

Result<Output> openOutput(const std::optional<sys::Argument>& path, const Input& input) {
    if (!path) return Output{};
    if (sys::namesFileOf(*path, input.fd))
        return Failure{say(Message(KORVANE_TEXT("batch",
                                                "the output %1 is the schedule %2; name "
                                                "another file for the output"),
                                   {path->text, input.name}))};
    const int fd = sys::openForWriting(*path);
    if (fd < 0)
        return Failure{say(Message(KORVANE_TEXT("batch", "cannot write the results to %1: %2"),
                                   {path->text, std::strerror(errno)}))};
    return Output{fd, namesWorkbook(path->text) ? std::make_unique<WorkbookResults>() : nullptr,
                  path->text};
}

// The sheet, when one is asked for, is created before any row is read, so that a name that cannot
// be written stops the run before it starts. None asked for gives no writer.
Result<std::unique_ptr<SheetWriter>> createSheet(const RunOptions& run, const Input& input,
                                                 const Output& output) {
    const std::optional<sys::Argument>& path = run.sheet;
    if (!path) return std::unique_ptr<SheetWriter>();
    // The sheet takes its file's name, or writes into a device in place: never the schedule
    // being read, nor the file the results go to.
    if (sys::namesFileOf(*path, input.fd))
        return Failure{say(Message(KORVANE_TEXT("batch",
                                                "the sheet %1 is the schedule %2; name "
                                                "another file for the sheet"),
                                   {path->text, input.name}))};
    if (sys::namesFileOf(*path, output.fd))
        return Failure{say(Message(KORVANE_TEXT("batch", "the sheet %1 is where the results go "
                                                         "(%2); name another file for the sheet"),
                                   {path->text, output.name}))};
    try {
        return std::make_unique<SheetWriter>(*path, TitleBlock{run.title, run.project});
    } catch (const SheetError& e) {
        return Failure{say(Message(kCannotWriteSheet, {say(e.message())}))};
    }
}

ScheduleOptions scheduleOptions(const RunOptions& run, const Input& input, SheetWriter* sheet,
                                WorkbookResults* workbook) {
    ScheduleOptions options;
    // A workbook of the results takes the rows' verdicts in Chinese and shows the schedule's
    // texts in UTF-8.
    if (workbook) {
        options.chineseVerdicts = true;
        options.encodingFound = [workbook](TextEncoding encoding) {
            workbook->setEncoding(encoding);
        };
    }
    options.method = run.method;
    options.check = run.check;
    options.lenient = run.lenient;
    if (run.bars) options.checkOptions.barDiameters = *run.bars;
    if (run.structure) options.checkOptions.structure = *run.structure;
    options.sheet = sheet;
    options.source = input.name;
    if (run.governing) options.governing = *run.governing;
    return options;
}

unsigned jobsFor(const RunOptions& run) {
    return run.jobs ? *run.jobs : std::min(sys::availableCores(), kMaxJobs);
}

// What became of the rows: their counts, and the failure that stopped them early, of which there
// is one kind at most.
struct RowsOutcome {
    ScheduleResult counts;
    std::optional<std::string> schedule;  // the schedule is malformed or cannot be read
    std::optional<std::string> sheet;     // the sheet cannot be written: its name and the reason
    std::optional<std::string> results;   // the results cannot be written: the reason
};

// The rows on one thread or several, with the progress line; throws what the rows throw.
ScheduleResult calculate(csv::Reader& reader, csv::ByteSource& source, csv::Writer& writer,
                         const ScheduleOptions& options, unsigned jobs, Progress& progress) {
    // The sheet is written by one thread, in order: it takes the rows one by one. A column's
    // combinations may stand anywhere in the schedule, so they are chosen on one thread too. The
    // rows so far go out before a read that may wait, so that a slow writer of the input sees
    // them at once.
    if (jobs == 1 || options.sheet || !options.governing.empty()) {
        // A schedule read from a descriptor may wait for its bytes; a workbook is in memory whole.
        if (auto* descriptor = dynamic_cast<FdSource*>(&source))
            descriptor->beforeWaiting([&] { writer.flush(); });
        return runSchedule(reader, writer, options, [&](std::uint64_t rows) {
            progress.update(rows, reader.bytesConsumed());
        });
    }
    const auto layout = startSchedule(reader, writer, options);
    return runRowsInParallel(
        *layout, reader, source, writer, options, jobs,
        [&](std::uint64_t rows, std::uint64_t bytes) { progress.update(rows, bytes); });
}

RowsOutcome calculateRows(const Input& input, csv::ByteSource& source, Output& output,
                          const ScheduleOptions& options, unsigned jobs, Progress& progress) {
    csv::Reader reader(source);
    FdSink file(output.fd);
    csv::ByteSink& results = output.workbook ? static_cast<csv::ByteSink&>(*output.workbook) : file;
    csv::Writer writer(results);
    RowsOutcome outcome;
    try {
        outcome.counts = calculate(reader, source, writer, options, jobs, progress);
    } catch (const csv::Error& e) {
        outcome.schedule =
            input.name + ":" + std::to_string(input.place(e.line())) + ": " + say(e.message());
    } catch (const std::system_error& e) {
        outcome.schedule = say(Message(kCannotRead, {input.name, e.code().message()}));
    } catch (const SheetError& e) {
        outcome.sheet = say(e.message());
    } catch (const OutputError& e) {
        outcome.results = e.what();
        return outcome;
    }
    // The rows before a failure are written before it is reported.
    try {
        writer.flush();
        if (output.workbook) output.workbook->finish(output.fd);
    } catch (const OutputError& e) {
        outcome.results = e.what();
    }
    return outcome;
}

// The sheet, too, ends with the rows before a failure of the schedule, and says so. The reason it
// cannot be written, if any.
std::optional<std::string> finishSheet(SheetWriter& sheet, const RowsOutcome& rows) {
    try {
        sheet.finish(rows.schedule.value_or(std::string()));
    } catch (const SheetError& e) {
        return say(e.message());
    }
    return std::nullopt;
}

int exitStatus(const ScheduleResult& counts) {
    return counts.faulted > 0 || counts.checkFailed > 0 ? kSomeFaulted : kAllCompleted;
}

}  // namespace

int failWith(std::string_view message) {
    std::string line(kToolName);
    line += ": ";
    line += message;
    line += '\n';
    sys::writeMessage(line);
    return kFailed;
}

int runBatch(const RunOptions& run) {
    Result<Input> input = openSchedule(run.schedule, run.worksheet);
    if (!input.ok()) return failWith(input.message());
    Result<Output> output = openOutput(run.output, *input);
    if (!output.ok()) return failWith(output.message());
    Result<std::unique_ptr<SheetWriter>> sheet = createSheet(run, *input, *output);
    if (!sheet.ok()) return failWith(sheet.message());

    const ScheduleOptions options =
        scheduleOptions(run, *input, sheet->get(), output->workbook.get());
    // The descriptor's source stays until the process ends, never destroyed: a thread that reads
    // ahead may still be waiting on it when the rows stop early and the tool exits. Held from a
    // static that the compiler may not drop as never read, it is not taken for a leak.
    static FdSource* volatile lasting = nullptr;
    lasting = new FdSource(input->fd);
    FdSource& file = *lasting;
    std::optional<MemorySource> worksheet;
    if (input->workbook) worksheet.emplace(input->workbook->csv());
    csv::ByteSource& source = worksheet ? static_cast<csv::ByteSource&>(*worksheet) : file;
    // A workbook's share read is not that of its CSV form: its progress counts the rows alone.
    Progress progress(input->workbook ? -1 : input->fd);
    RowsOutcome rows = calculateRows(*input, source, *output, options, jobsFor(run), progress);

    if (*sheet && !rows.results && !rows.sheet) rows.sheet = finishSheet(**sheet, rows);
    progress.finish();
    if (rows.results)
        return failWith(
            say(Message(KORVANE_TEXT("batch", "cannot write the results: %1"), {*rows.results})));
    if (rows.sheet) return failWith(say(Message(kCannotWriteSheet, {*rows.sheet})));
    if (rows.schedule) return failWith(*rows.schedule);
    return exitStatus(rows.counts);
}

}  // namespace korvane::batch
