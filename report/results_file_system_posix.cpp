// The results file's system calls on POSIX systems: open, flock, fstat, write, fsync, ftruncate.
#include <QFile>

#include "results_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvane::results_file_system {

// The path names something that cannot be cut back after a failed write.
const ErrorNumber kNotARegularFile = EINVAL;
const ErrorNumber kLockedByAnother = EWOULDBLOCK;
const ErrorNumber kNoCodePage936Form = EILSEQ;

Reason reasonOf(ErrorNumber number) {
    switch (number) {
        case ENOENT:
            return Reason::NoSuchFile;
        case ENOTDIR:
            return Reason::NotADirectoryOnThePath;
        case EACCES:
            return Reason::AccessDenied;
        case EPERM:
            return Reason::NotPermitted;
        case EROFS:
            return Reason::ReadOnlyFileSystem;
        case EISDIR:
            return Reason::IsADirectory;
        case EINVAL:
            return Reason::NotARegularFile;
        case EWOULDBLOCK:
            return Reason::LockedByAnother;
        case ENOSPC:
            return Reason::DiskFull;
        case EFBIG:
            return Reason::FileTooLarge;
        case EDQUOT:
            return Reason::QuotaExceeded;
        case EIO:
            return Reason::InputOutput;
        case ENXIO:
            return Reason::NoSuchDevice;
        case ENAMETOOLONG:
            return Reason::NameTooLong;
        default:
            return Reason::Unknown;
    }
}

namespace {

int fdOf(std::intptr_t native) {
    return static_cast<int>(native);
}

}  // namespace

OpenFile::~OpenFile() {
    if (m_native >= 0) ::close(fdOf(m_native));
}

ErrorNumber OpenFile::open(const QString& path) {
    // Close-on-exec: a child started by the program must not inherit, and so hold, the lock.
    // Non-blocking only so that a pipe without a reader fails instead of freezing the window; it
    // changes nothing for a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return errno;
    m_native = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    return S_ISREG(st.st_mode) ? kSuccess : kNotARegularFile;
}

// flock, not fcntl: its lock belongs to this open file, so it also keeps apart two writers in one
// process, and closing some other descriptor of the file does not drop it.
ErrorNumber OpenFile::tryLock() {
    while (::flock(fdOf(m_native), LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno;
    return kSuccess;
}

ErrorNumber OpenFile::length(std::uint64_t& bytes) {
    // O_APPEND puts every write at the end, so the position needs no setting.
    struct stat st {};
    if (::fstat(fdOf(m_native), &st) != 0) return errno;
    bytes = static_cast<std::uint64_t>(st.st_size);
    return kSuccess;
}

ErrorNumber OpenFile::write(const char* bytes, std::size_t count, std::size_t& written) {
    for (;;) {
        const ssize_t n = ::write(fdOf(m_native), bytes, count);
        if (n > 0) {
            written = static_cast<std::size_t>(n);
            return kSuccess;
        }
        if (n == 0) return EIO;  // a regular file never does this; do not spin
        if (errno != EINTR) return errno;
    }
}

ErrorNumber OpenFile::flush() {
    return ::fsync(fdOf(m_native)) == 0 ? kSuccess : errno;
}

ErrorNumber OpenFile::cutBack(std::uint64_t bytes) {
    return ::ftruncate(fdOf(m_native), static_cast<off_t>(bytes)) == 0 ? kSuccess : errno;
}

}  // namespace korvane::results_file_system
