// The scripted system calls: one file in memory, whose length is all that matters here.
#include "results_file_system_fake.h"

#include <algorithm>

namespace korvane::test {
FakeResultsFile fakeFile;
}  // namespace korvane::test

namespace korvane::results_file_system {

using test::fakeFile;
using test::kDiskFull;
using test::kInputOutput;
using test::kNoSuchDrive;
using test::kNoSuchFile;

// POSIX's numbers, so that the texts read as they do on Linux.
const ErrorNumber kNotARegularFile = 22;
const ErrorNumber kLockedByAnother = 11;
const ErrorNumber kNoCodePage936Form = 84;
const ErrorNumber kNoResultsFolder = kNoSuchFile;
namespace {

// A failed call, right after which another program appends its bytes when the set-up says so.
ErrorNumber failWith(ErrorNumber number) {
    fakeFile.length += fakeFile.othersAppendAfterTheFailure;
    return number;
}
}  // namespace

Reason reasonOf(ErrorNumber number) {
    switch (number) {
        case kNoSuchFile:
            return Reason::NoSuchFile;
        case kNoSuchDrive:
            return Reason::NoSuchDrive;
        case kInputOutput:
            return Reason::InputOutput;
        case kDiskFull:
            return Reason::DiskFull;
        default:
            return Reason::Unknown;
    }
}

QString resultsFolder() {
    return QStringLiteral("/fake");
}

QString danglingLinkTarget(const QString&) {
    return fakeFile.danglingLinkTarget;
}

bool driveExists(QChar letter) {
    return !fakeFile.missingDrives.contains(letter);
}

OpenFile::~OpenFile() = default;
void OpenFile::close() {}

ErrorNumber OpenFile::open(const QString&, bool& created) {
    ++fakeFile.opens;
    created = false;
    if (fakeFile.openError != kSuccess) return fakeFile.openError;
    created = !fakeFile.exists;
    fakeFile.exists = true;
    return kSuccess;
}

ErrorNumber OpenFile::tryLock() {
    return kSuccess;
}

// The removal leaves this open file without a name; the next open makes a new, empty one.
bool OpenFile::removedFromItsFolder() {
    if (fakeFile.removedByAnotherWriter == 0) return false;
    --fakeFile.removedByAnotherWriter;
    fakeFile.exists = false;
    fakeFile.length = 0;
    return true;
}

void OpenFile::removeFromItsFolder(const QString&) {
    fakeFile.removed = true;
}

ErrorNumber OpenFile::length(std::uint64_t& bytes) {
    bytes = fakeFile.length;
    return kSuccess;
}

ErrorNumber OpenFile::write(const char*, std::size_t count, std::size_t& written) {
    if (fakeFile.roomForBytes == 0) return failWith(fakeFile.writeError);
    written = std::min(count, fakeFile.roomForBytes);
    fakeFile.roomForBytes -= written;
    fakeFile.length += written;
    return kSuccess;
}

ErrorNumber OpenFile::flush() {
    return fakeFile.flushError == kSuccess ? kSuccess : failWith(fakeFile.flushError);
}

ErrorNumber OpenFile::cutBack(std::uint64_t bytes) {
    fakeFile.cutBackTo = bytes;
    if (fakeFile.cutBackError != kSuccess) return fakeFile.cutBackError;
    fakeFile.length = bytes;
    return kSuccess;
}

}  // namespace korvane::results_file_system
