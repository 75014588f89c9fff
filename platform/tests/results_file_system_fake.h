// A scripted stand-in for the results file's system calls (results_file_system.h), so that the
// append's decisions can be tested in the orders that a real system produces only by chance:
// another program's bytes arriving between a failure and the cut-back, a failure right after the
// file was made, a cut-back or a flush that fails, or a file that another writer's failed first
// report removed while this one waited for the lock; or an open that fails, on a missing drive or
// through a symbolic link that leads nowhere.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "results_file_system.h"

namespace korvane::test {

// The numbers the fake calls fail with: POSIX's, so that the texts read as they do on Linux, and
// Windows' for a missing drive, which POSIX has not.
inline constexpr results_file_system::ErrorNumber kNoSuchFile = 2;
inline constexpr results_file_system::ErrorNumber kInputOutput = 5;
inline constexpr results_file_system::ErrorNumber kNoSuchDrive = 15;
inline constexpr results_file_system::ErrorNumber kDiskFull = 28;

struct FakeResultsFile {
    // The set-up.
    std::uint64_t length = 0;  // the file's length when opened
    bool exists = true;        // false: the open makes it
    results_file_system::ErrorNumber openError = results_file_system::kSuccess;
    QString danglingLinkTarget;           // the path is a symbolic link to this missing name
    QString missingDrives;                // the letters of the drives that do not exist
    std::size_t roomForBytes = SIZE_MAX;  // a write beyond this many bytes fails with `writeError`
    results_file_system::ErrorNumber writeError = results_file_system::kSuccess;
    results_file_system::ErrorNumber flushError = results_file_system::kSuccess;
    results_file_system::ErrorNumber cutBackError = results_file_system::kSuccess;
    std::uint64_t othersAppendAfterTheFailure = 0;  // bytes another program adds right after it
    // How many of the files opened are found removed from their folder once locked, by another
    // writer whose first report failed; the open after each makes the file anew.
    int removedByAnotherWriter = 0;

    // What the append did.
    int opens = 0;
    std::optional<std::uint64_t> cutBackTo;  // the length a cut-back was asked for
    bool removed = false;
};

// The file the fake system calls act on.
extern FakeResultsFile fakeFile;

}  // namespace korvane::test
