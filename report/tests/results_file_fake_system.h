// A scripted stand-in for the results file's system calls, so that the append's decisions can be
// tested in the orders that a real system produces only by chance: another program's bytes
// arriving between a failed write and the cut-back, or a failure right after the file was made.
#pragma once

#include <cstdint>
#include <optional>

#include "results_file_system.h"

namespace korvane::test {

struct FakeResultsFile {
    // The set-up.
    std::uint64_t length = 0;             // the file's length when opened
    bool exists = true;                   // false: the open makes it
    std::size_t roomForBytes = SIZE_MAX;  // a write beyond this many bytes fails with `writeError`
    results_file_system::ErrorNumber writeError = 0;
    std::uint64_t othersAppendAfterTheFailure = 0;  // bytes another program adds right after it

    // What the append did.
    std::optional<std::uint64_t> cutBackTo;
    bool removed = false;
};

// The file the fake system calls act on.
extern FakeResultsFile fakeFile;

}  // namespace korvane::test
