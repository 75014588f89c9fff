// The results file's system calls on POSIX systems: open, flock and fcntl locks, fstat, write,
// fsync, ftruncate, unlink, and readlink for a link that leads nowhere.
#include <QDir>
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

namespace {

// What the symbolic link `name` holds; empty when it cannot be read.
QByteArray linkText(const QByteArray& name) {
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n =
            ::readlink(name.constData(), text.data(), static_cast<std::size_t>(text.size()));
        if (n < 0) return {};
        if (n < text.size()) return text.left(n);
        text.resize(text.size() * 2);  // perhaps cut short: read it again into more room
    }
}

// The folder part of `name` with its slash, or nothing for a name in the current folder.
QByteArray folderOf(const QByteArray& name) {
    return name.left(name.lastIndexOf('/') + 1);
}

}  // namespace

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

QString danglingLinkTarget(const QString& path) {
    QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) return {};  // it leads somewhere
    // Along the chain of links to the first name that is missing; a chain that goes round or on
    // for longer than the system follows is not one that leads nowhere.
    constexpr int kMostLinks = 40;
    for (int links = 0; links <= kMostLinks; ++links) {
        if (::lstat(name.constData(), &st) != 0)
            return links > 0 && errno == ENOENT ? QDir::cleanPath(QFile::decodeName(name))
                                                : QString();
        if (!S_ISLNK(st.st_mode)) return {};
        const QByteArray target = linkText(name);
        if (target.isEmpty()) return {};
        name = target.startsWith('/') ? target : folderOf(name) + target;
    }
    return {};
}

bool driveExists(QChar) {
    return true;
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

// The file is opened as it is, or else made anew, so that it is known whether this report made it.
// Between the two another program may make the file or remove it, so the pair is tried again; a
// few times only, since a name that neither opens nor can be made (a symbolic link that leads
// nowhere) would keep them going for ever. Returns the descriptor, or -1 with errno set.
int openOrMake(const QByteArray& name, int flags, bool& created) {
    constexpr int kTries = 8;
    for (int tries = 0; tries < kTries; ++tries) {
        const int fd = ::open(name.constData(), flags);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
        if (made >= 0 || errno != EEXIST) {
            created = made >= 0;
            return made;
        }
    }
    errno = ENOENT;  // still nothing to open at the name
    return -1;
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
    // changes nothing for a regular file.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    created = false;
    const int fd = openOrMake(QFile::encodeName(path), kFlags, created);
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
