// The scripted system calls: one file in memory, whose length is all that matters here.
#include "results_file_fake_system.h"

#include <algorithm>

namespace korvane::test {
// Scripted system calls that act on this one shared record instead of a disk. A test fills it in
// before the append runs; opening, writing and cutting back then change it, and the test reads the
// outcome from it. Only a write can fail here, and paths and byte contents are ignored.
FakeResultsFile fakeFile;
}  // namespace korvane::test

namespace korvane::results_file_system {

using test::fakeFile;

const ErrorNumber kNotARegularFile = 22;
const ErrorNumber kLockedByAnother = 11;
const ErrorNumber kNoCodePage936Form = 84;
const ErrorNumber kNoResultsFolder = 2;

Reason reasonOf(ErrorNumber number) {
    return number == 28 ? Reason::DiskFull : Reason::Unknown;
}

QString resultsFolder() {
    return QStringLiteral("/fake");
}

OpenFile::~OpenFile() = default;
void OpenFile::close() {}

ErrorNumber OpenFile::open(const QString&, bool& created) {
    // Taken before `exists` is set, or a newly made file would look like an old one.
    created = !fakeFile.exists;
    fakeFile.exists = true;
    return kSuccess;
}

ErrorNumber OpenFile::tryLock() {
    return kSuccess;
}

bool OpenFile::removedFromItsFolder() {
    return false;
}

void OpenFile::removeFromItsFolder(const QString&) {
    fakeFile.removed = true;
}

ErrorNumber OpenFile::length(std::uint64_t& bytes) {
    bytes = fakeFile.length;
    return kSuccess;
}

ErrorNumber OpenFile::write(const char*, std::size_t count, std::size_t& written) {
    // With room for 100, a write of 377 succeeds with 100 written; only the next call fails, and
    // the others' bytes arrive then.
    if (fakeFile.roomForBytes == 0) {
        fakeFile.length += fakeFile.othersAppendAfterTheFailure;
        return fakeFile.writeError;
    }
    written = std::min(count, fakeFile.roomForBytes);
    fakeFile.roomForBytes -= written;
    fakeFile.length += written;
    return kSuccess;
}

ErrorNumber OpenFile::flush() {
    return kSuccess;
}

ErrorNumber OpenFile::cutBack(std::uint64_t bytes) {
    fakeFile.cutBackTo = bytes;
    fakeFile.length = bytes;
    return kSuccess;
}

}  // namespace korvane::results_file_system
