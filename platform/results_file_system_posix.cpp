// The results file's system calls on POSIX systems: open, flock and fcntl locks, fstat, write,
// fsync, ftruncate, unlink.
#include <QFile>

#include "results_file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace korvane::results_file_system {

// The path names something that cannot be cut back after a failed write.
const ErrorNumber kNotARegularFile = EINVAL;
const ErrorNumber kLockedByAnother = EWOULDBLOCK;
const ErrorNumber kNoCodePage936Form = EILSEQ;
const ErrorNumber kNoResultsFolder = ENOENT;

QString resultsFolder() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    // Without HOME, the home folder the user database names; never the root folder in its place.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || !*found->pw_dir) return {};
    return QFile::decodeName(found->pw_dir);
}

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
    close();
}

void OpenFile::close() {
    if (m_native >= 0) ::close(fdOf(m_native));
    m_native = -1;
}

ErrorNumber OpenFile::open(const QString& path, bool& created) {
    close();
    // Close-on-exec: a child started by the program must not inherit, and so hold, the lock.
    // Non-blocking only so that a pipe without a reader fails instead of freezing the window; it
    // changes nothing for a regular file. The file is opened as it is, or else made anew, so that
    // it is known whether this report made it.
    const QByteArray name = QFile::encodeName(path);
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    int fd = -1;
    for (;;) {
        fd = ::open(name.constData(), kFlags);
        created = false;
        if (fd >= 0 || errno != ENOENT) break;
        fd = ::open(name.constData(), kFlags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (fd >= 0 || errno != EEXIST) break;  // made by another just now: open that one
    }
    if (fd < 0) return errno;
    m_native = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    return S_ISREG(st.st_mode) ? kSuccess : kNotARegularFile;
}

namespace {

// Programs lock files in two ways that do not see each other: flock, and the record locks of
// fcntl and lockf. Both are taken. Where the system has them, the record lock is an
// open-file-description lock, which like flock belongs to this open file: it keeps apart two
// writers in one process too, and closing another descriptor of the file does not drop it.
ErrorNumber recordLock(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from the start, l_len 0: the whole file, however long
#ifdef F_OFD_SETLK
    constexpr int kSetLock = F_OFD_SETLK;
#else
    constexpr int kSetLock = F_SETLK;
#endif
    while (::fcntl(fd, kSetLock, &whole) != 0) {
        if (errno == EINTR) continue;
        // Held by another: EACCES or EAGAIN, as the system has it.
        return errno == EACCES || errno == EAGAIN ? kLockedByAnother : errno;
    }
    return kSuccess;
}

}  // namespace

ErrorNumber OpenFile::tryLock() {
    const int fd = fdOf(m_native);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno;
    return recordLock(fd);
}

bool OpenFile::removedFromItsFolder() {
    struct stat st {};
    return ::fstat(fdOf(m_native), &st) == 0 && st.st_nlink == 0;
}

void OpenFile::removeFromItsFolder(const QString& path) {
    // Only while the name still leads to this very file, and still under the lock.
    const QByteArray name = QFile::encodeName(path);
    struct stat open {
    }, named{};
    if (::fstat(fdOf(m_native), &open) == 0 && ::stat(name.constData(), &named) == 0 &&
        open.st_dev == named.st_dev && open.st_ino == named.st_ino)
        ::unlink(name.constData());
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
