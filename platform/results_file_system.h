// The operating system's side of the results-file append: open, lock, length, write, flush and
// cut back, one call each, and what each system's error numbers mean. The steps themselves, their
// order and every message are in report/results_file.cpp, the same on every system.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace korvane::results_file_system {

// A system error number: errno on POSIX systems, the Win32 error code on Windows; 0 is success.
using ErrorNumber = int;
constexpr ErrorNumber kSuccess = 0;

// What an error number means to the user; results_file.cpp words each one.
enum class Reason {
    NoSuchFile,
    NoSuchDrive,
    DriveNotReady,
    NotADirectoryOnThePath,
    AccessDenied,
    AccessDeniedOrReadOnly,
    NotPermitted,
    ReadOnlyFileSystem,
    WriteProtected,
    IsADirectory,
    NotARegularFile,
    LockedByAnother,
    InUseByAnother,
    DiskFull,
    FileTooLarge,
    QuotaExceeded,
    InputOutput,
    NoSuchDevice,
    NameTooLong,
    Unknown,
};
Reason reasonOf(ErrorNumber number);

// The numbers this program reports for its own refusals, in the system's numbering.
extern const ErrorNumber kNotARegularFile;    // a path that names something other than a file
extern const ErrorNumber kLockedByAnother;    // the lock was still held by another at the deadline
extern const ErrorNumber kNoCodePage936Form;  // a report character without a code page 936 form
extern const ErrorNumber kNoResultsFolder;    // no folder for the results file (no home folder)

// The folder of the results file: the root of drive D: on Windows, the user's home folder
// elsewhere (from HOME, or from the user database when HOME is unset or empty); empty when there is
// none.
QString resultsFolder();

// When `path` is a symbolic link that leads nowhere, the first name along its chain of links that
// does not exist; empty otherwise.
QString danglingLinkTarget(const QString& path);

// Whether the drive with `letter` ('A' to 'Z') exists. A system without drive letters has no path
// that names one, and says yes.
bool driveExists(QChar letter);

// An open results file; closing it (on destruction) releases the lock.
class OpenFile {
  public:
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();

    // Opens `path` for writing at its end, creating it when absent (`created` says so); the
    // handle is not inherited by programs this one starts. Fails with kNotARegularFile for anything
    // but a file on a disk.
    ErrorNumber open(const QString& path, bool& created);
    void close();
    // One attempt at an exclusive lock on the whole file that does not wait; kLockedByAnother
    // when someone else holds one. Every kind of lock the system has is taken, so that a program
    // using any one of them is kept out.
    ErrorNumber tryLock();
    // Whether the open file has been removed from its folder (or is about to be) since it was
    // opened, by a writer whose first report failed.
    bool removedFromItsFolder();
    // Removes the open file from its folder, while it is still the file that `path` names.
    void removeFromItsFolder(const QString& path);
    // The file's length, with the position for the next write there.
    ErrorNumber length(std::uint64_t& bytes);
    // Writes some of the bytes at the end; `written` > 0 on success.
    ErrorNumber write(const char* bytes, std::size_t count, std::size_t& written);
    // Puts the file's data and length on the disk.
    ErrorNumber flush();
    // Gives the file back the length it had.
    ErrorNumber cutBack(std::uint64_t bytes);

  private:
    // A descriptor on POSIX systems, a HANDLE on Windows; -1 (INVALID_HANDLE_VALUE) when closed.
    std::intptr_t m_native = -1;
};

}  // namespace korvane::results_file_system
