// A schedule run from the command line's options to the exit status: the input opened, the sheet
// created, the rows calculated and written, and what went wrong reported.
#pragma once

#include <string_view>

#include "options.h"

namespace korvane::batch {

enum ExitStatus : int {
    kAllCompleted = 0,  // and, with checks, every check passed
    kSomeFaulted = 1,   // or failed a check, or has a wrong seismic grade
    kFailed = 2,        // a usage error, or the run could not go on
};

// Says "korvane-batch: MESSAGE" on standard error, a line of its own; returns kFailed.
int failWith(std::string_view message);

// Runs the schedule that `options` name, with the results on standard output.
int runBatch(const RunOptions& options);

}  // namespace korvane::batch
