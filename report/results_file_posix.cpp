// The append of one report to the results file on POSIX systems: one write under an exclusive
// lock, synced to the disk, and undone when it cannot be completed.
#include <QDir>
#include <QFile>

#include "report.h"

#ifndef Q_OS_UNIX
#error "The results-file writer needs POSIX open, flock, fsync and ftruncate"
#endif

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace korvane {

namespace {

// Our own wording rather than strerror: the description must be Chinese whatever the locale of
// the process, and C-library translations are often not installed.
QString reason(int number) {
    switch (number) {
        case ENOENT:
            return QStringLiteral("没有那个文件或目录");
        case ENOTDIR:
            return QStringLiteral("路径中有一部分不是目录");
        case EACCES:
            return QStringLiteral("权限不够");
        case EPERM:
            return QStringLiteral("不允许的操作");
        case EROFS:
            return QStringLiteral("只读文件系统");
        case EISDIR:
            return QStringLiteral("这是一个目录");
        case ENOSPC:
            return QStringLiteral("磁盘空间不足");
        case EFBIG:
            return QStringLiteral("文件过大");
        case EDQUOT:
            return QStringLiteral("超出磁盘配额");
        case EIO:
            return QStringLiteral("输入/输出错误");
        case EWOULDBLOCK:
            return QStringLiteral("文件正被另一个程序锁定");
        case ENXIO:
            return QStringLiteral("没有那个设备或地址");
        case ENAMETOOLONG:
            return QStringLiteral("文件名过长");
        default:
            return QStringLiteral("错误号 %1").arg(number);
    }
}

// `action` holds %1 for the path.
FileError failure(int number, const QString& action, const QString& path) {
    return {number, action.arg(QDir::toNativeSeparators(path)) + u'：' + reason(number)};
}

// Writes all of `bytes`, continuing after short writes and interrupts; 0 or the errno.
int writeAll(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;  // a regular file never does this; do not spin
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// flock, not fcntl: its lock belongs to this open file, so it also keeps apart two writers in one
// process, and closing some other descriptor of the file does not drop it. Another copy of the
// program holds the lock for well under a second; whatever holds it longer is reported as an error
// rather than left to freeze the window. 0 or the errno.
int lockExclusive(int fd) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int number = errno;
        if (number == EINTR) continue;
        if (number != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return number;
        std::this_thread::sleep_for(1ms);
    }
    return 0;
}

// Closes the descriptor on every way out, which also releases the lock.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<FileError> appendToResultsFile(const QString& path, const QByteArray& bytes) {
    // Close-on-exec: a child started by the program must not inherit, and so hold, the lock.
    // Non-blocking only so that a pipe without a reader fails instead of freezing the window; it
    // changes nothing for a regular file.
    const Descriptor file{::open(QFile::encodeName(path).constData(),
                                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666)};
    if (file.fd < 0) {
        const int number = errno;
        return failure(number, QStringLiteral("无法打开结果文件 %1"), path);
    }

    if (const int number = lockExclusive(file.fd); number != 0)
        return failure(number, QStringLiteral("无法锁定结果文件 %1"), path);

    // Under the lock the length cannot change except by our own write.
    struct stat before {};
    if (::fstat(file.fd, &before) != 0) {
        const int number = errno;
        return failure(number, QStringLiteral("无法读取结果文件 %1 的长度"), path);
    }
    // Only a regular file can be cut back after a failed write.
    if (!S_ISREG(before.st_mode))
        return FileError{EINVAL, QStringLiteral("无法写入结果文件 %1：这不是普通文件")
                                     .arg(QDir::toNativeSeparators(path))};

    int number = writeAll(file.fd, bytes);
    QString action = QStringLiteral("无法写入结果文件 %1");
    if (number == 0 && ::fsync(file.fd) != 0) {
        number = errno;
        action = QStringLiteral("无法把结果文件 %1 写入磁盘");
    }
    if (number == 0) return std::nullopt;

    // A report reaches the file whole or not at all; the earlier bytes were never touched.
    if (::ftruncate(file.fd, before.st_size) != 0) {
        FileError error = failure(number, action, path);
        error.description += QStringLiteral("；报告的一部分留在了文件中");
        return error;
    }
    return failure(number, action, path);
}

}  // namespace korvane
