// The append of one report to the results file: one write under an exclusive lock, flushed to the
// disk, and undone when it cannot be completed. The same steps and messages on every system; the
// calls underneath are in platform/results_file_system_*.cpp.
#include <QDir>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "report.h"
#include "results_file_system.h"

namespace korvane {

namespace {

namespace sys = results_file_system;
using sys::Reason;

// Our own wording rather than the system's: the description must be Chinese whatever the language
// of the system's messages, which are often not installed in Chinese.
QString reasonText(sys::ErrorNumber number) {
    switch (sys::reasonOf(number)) {
        case Reason::NoSuchFile:
            return QStringLiteral("没有那个文件或目录");
        case Reason::NoSuchDrive:
            return QStringLiteral("没有那个驱动器");
        case Reason::DriveNotReady:
            return QStringLiteral("驱动器未就绪（没有介质）");
        case Reason::NotADirectoryOnThePath:
            return QStringLiteral("路径中有一部分不是目录");
        case Reason::AccessDenied:
            return QStringLiteral("权限不够");
        case Reason::AccessDeniedOrReadOnly:
            return QStringLiteral("权限不够，或文件是只读的");
        case Reason::NotPermitted:
            return QStringLiteral("不允许的操作");
        case Reason::ReadOnlyFileSystem:
            return QStringLiteral("只读文件系统");
        case Reason::WriteProtected:
            return QStringLiteral("介质有写保护");
        case Reason::IsADirectory:
            return QStringLiteral("这是一个目录");
        case Reason::NotARegularFile:
            return QStringLiteral("这不是普通文件");
        case Reason::LockedByAnother:
            return QStringLiteral("文件正被另一个程序锁定");
        case Reason::InUseByAnother:
            return QStringLiteral("文件正被另一个程序使用");
        case Reason::DiskFull:
            return QStringLiteral("磁盘空间不足");
        case Reason::FileTooLarge:
            return QStringLiteral("文件过大");
        case Reason::QuotaExceeded:
            return QStringLiteral("超出磁盘配额");
        case Reason::InputOutput:
            return QStringLiteral("输入/输出错误");
        case Reason::NoSuchDevice:
            return QStringLiteral("没有那个设备或地址");
        case Reason::NameTooLong:
            return QStringLiteral("文件名过长");
        case Reason::Unknown:
            break;
    }
    return QStringLiteral("错误号 %1").arg(number);
}

// The drive that `path` names by its letter ("d:\..." or "D:..."), in capitals.
std::optional<QChar> driveOf(const QString& path) {
    if (path.size() < 2 || path[1] != u':') return std::nullopt;
    const char16_t letter = path[0].toUpper().unicode();
    if (letter < u'A' || letter > u'Z') return std::nullopt;
    return QChar(letter);
}

// Why `path` could not be opened. A path that is not there may have a missing drive at its start
// or a symbolic link that leads nowhere at its end; either is named, with what the user can do.
QString openFailureReason(sys::ErrorNumber number, const QString& path) {
    const Reason reason = sys::reasonOf(number);
    if (reason != Reason::NoSuchFile && reason != Reason::NoSuchDrive) return reasonText(number);
    if (const std::optional<QChar> drive = driveOf(path); drive && !sys::driveExists(*drive))
        return QStringLiteral("没有 %1: 驱动器，可用 subst %1: C:\\某文件夹 映射一个").arg(*drive);
    if (const QString target = sys::danglingLinkTarget(path); !target.isEmpty())
        return QStringLiteral("这是一个符号链接，它指向的 %1 不存在")
            .arg(QDir::toNativeSeparators(target));
    return reasonText(number);
}

// `action` holds %1 for the path.
FileError failure(sys::ErrorNumber number, const QString& action, const QString& path,
                  const QString& reason) {
    return {number, action.arg(QDir::toNativeSeparators(path)) + u'：' + reason};
}

FileError failure(sys::ErrorNumber number, const QString& action, const QString& path) {
    return failure(number, action, path, reasonText(number));
}

using Clock = std::chrono::steady_clock;

// How opening and locking went: the error number and the action that failed.
struct Opened {
    sys::ErrorNumber number;
    QString action;  // holds %1 for the path
};

// Opens the file and locks it. Another copy of the program holds the lock for well under a second;
// whatever holds it longer than 5 s is reported as an error rather than left to freeze the window.
// A file that a failed first report removed while this one waited for its lock is opened afresh,
// so that no report goes into a file that has left its folder.
Opened openLocked(sys::OpenFile& file, const QString& path, bool& created) {
    using namespace std::chrono_literals;
    const auto deadline = Clock::now() + 5s;
    for (;;) {
        if (const sys::ErrorNumber number = file.open(path, created); number != sys::kSuccess)
            return {number, number == sys::kNotARegularFile
                                ? QStringLiteral("无法写入结果文件 %1")
                                : QStringLiteral("无法打开结果文件 %1")};
        sys::ErrorNumber number = file.tryLock();
        while (number == sys::kLockedByAnother && Clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            number = file.tryLock();
        }
        if (number != sys::kSuccess) return {number, QStringLiteral("无法锁定结果文件 %1")};
        if (!file.removedFromItsFolder() || Clock::now() >= deadline) return {sys::kSuccess, {}};
        file.close();
    }
}

// Writes all of `bytes`, continuing after short writes; `written` counts what reached the file.
sys::ErrorNumber writeAll(sys::OpenFile& file, const QByteArray& bytes, std::uint64_t& written) {
    const char* next = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        std::size_t done = 0;
        if (const sys::ErrorNumber number = file.write(next, left, done); number != sys::kSuccess)
            return number;
        next += done;
        left -= done;
        written += done;
    }
    return sys::kSuccess;
}

}  // namespace

std::optional<FileError> appendToResultsFile(const QString& path, const QByteArray& bytes) {
    sys::OpenFile file;
    bool created = false;
    if (const Opened opened = openLocked(file, path, created); opened.number != sys::kSuccess) {
        // A file made for this report goes again with it; the folder is left as it was.
        if (created) file.removeFromItsFolder(path);
        return failure(opened.number, opened.action, path, openFailureReason(opened.number, path));
    }

    std::uint64_t before = 0;
    if (const sys::ErrorNumber number = file.length(before); number != sys::kSuccess)
        return failure(number, QStringLiteral("无法读取结果文件 %1 的长度"), path);

    std::uint64_t written = 0;
    sys::ErrorNumber number = writeAll(file, bytes, written);
    QString action = QStringLiteral("无法写入结果文件 %1");
    if (number == sys::kSuccess) {
        number = file.flush();
        action = QStringLiteral("无法把结果文件 %1 写入磁盘");
    }
    if (number == sys::kSuccess) return std::nullopt;

    // A report reaches the file whole or not at all. The lock keeps other copies of the program
    // out, but not a program that appends without locking: the file is cut back only while it
    // still ends with this report's bytes, so that nobody else's bytes are cut away.
    FileError error = failure(number, action, path);
    std::uint64_t now = 0;
    if (file.length(now) != sys::kSuccess || now != before + written) {
        error.description += QStringLiteral("；另一个程序同时写入了文件，报告的一部分留在了文件中");
    } else if (written > 0 && file.cutBack(before) != sys::kSuccess) {
        error.description += QStringLiteral("；报告的一部分留在了文件中");
    } else if (created && before == 0) {
        file.removeFromItsFolder(path);
    }
    return error;
}

}  // namespace korvane
