// The command line of korvane-batch: one table of its options, from which both the parser and the
// help text are made, so that the two cannot tell different stories.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "column.h"
#include "method.h"
#include "system_io.h"

namespace korvane::batch {

inline constexpr std::string_view kToolName = "korvane-batch";

// More threads than this only cost memory: each holds chunks of input and output in flight.
inline constexpr unsigned kMaxJobs = 256;

// A schedule run as the command line asks for it.
struct RunOptions {
    Method method = Method::Window;           // the design method of every row
    std::optional<sys::Argument> schedule;    // none, or "-", for standard input
    std::optional<sys::Argument> sheet;       // the calculation sheet to write, if any
    std::optional<std::string> title;         // the sheet's title block: its title, UTF-8
    std::optional<std::string> project;       // and its project
    bool check = false;                       // the check columns after the fault
    bool lenient = false;                     // the cells read as the window reads its boxes
    std::optional<std::vector<double>> bars;  // the bar diameters, mm, when given
    std::optional<checks::Structure> structure;  // the structural system, when given
    std::optional<std::string> governing;  // the column that names a row's column, when given
    std::optional<unsigned> jobs;             // the threads, when given: 1 to kMaxJobs
    std::optional<sys::Argument> output;      // the results file, if not standard output
    std::optional<std::string> worksheet;     // the worksheet of a workbook schedule, if named
};

struct ShowHelp {};
struct ShowVersion {};

// A command line the tool cannot follow, with the message that says why (without the tool's name).
struct UsageError {
    std::string message;
};

using CommandLine = std::variant<RunOptions, ShowHelp, ShowVersion, UsageError>;

// Reads the arguments after the program name, left to right: --help and --version, and the first
// usage error, are answered where they stand, whatever follows them.
CommandLine parseCommandLine(const std::vector<sys::Argument>& args);

// What --help shows.
std::string helpText();

}  // namespace korvane::batch
