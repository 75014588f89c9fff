// The append of one report to the results file on Windows: one write under an exclusive lock,
// flushed to the disk, and undone when it cannot be completed.
#include <QDir>

#include "report.h"

#include <windows.h>

#include <string>

namespace korvane {

namespace {

// Our own wording, Chinese whatever the language of the system's messages.
QString reason(DWORD number) {
    switch (number) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return QStringLiteral("没有那个文件或目录");
        case ERROR_INVALID_DRIVE:
            return QStringLiteral("没有那个驱动器");
        case ERROR_NOT_READY:
            return QStringLiteral("驱动器未就绪（没有介质）");
        case ERROR_ACCESS_DENIED:
            return QStringLiteral("权限不够，或文件是只读的");
        case ERROR_WRITE_PROTECT:
            return QStringLiteral("介质有写保护");
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return QStringLiteral("文件正被另一个程序使用");
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return QStringLiteral("磁盘空间不足");
        case ERROR_FILENAME_EXCED_RANGE:
            return QStringLiteral("文件名过长");
        default:
            return QStringLiteral("错误号 %1").arg(number);
    }
}

// `action` holds %1 for the path.
FileError failure(DWORD number, const QString& action, const QString& path) {
    return {static_cast<int>(number),
            action.arg(QDir::toNativeSeparators(path)) + u'：' + reason(number)};
}

// Closes the handle on every way out, which also releases the lock.
struct Handle {
    HANDLE handle;
    ~Handle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

// The whole possible range of the file, exclusively. Another copy of the program holds it for well
// under a second; whatever holds it longer is reported rather than left to freeze the window.
DWORD lockExclusive(HANDLE file) {
    const ULONGLONG deadline = GetTickCount64() + 5000;
    for (;;) {
        OVERLAPPED whole{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole))
            return ERROR_SUCCESS;
        const DWORD number = GetLastError();
        if (number != ERROR_LOCK_VIOLATION || GetTickCount64() >= deadline) return number;
        Sleep(1);
    }
}

// Writes all of `bytes` at the end of the file; ERROR_SUCCESS or the error.
DWORD writeAll(HANDLE file, const QByteArray& bytes) {
    const char* next = bytes.constData();
    auto left = static_cast<DWORD>(bytes.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, next, left, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        next += written;
        left -= written;
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::optional<FileError> appendToResultsFile(const QString& path, const QByteArray& bytes) {
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // Write access rather than append-only, so that a failed write can be cut back; others may
    // read the file meanwhile, and the lock keeps other writers out.
    const Handle file{CreateFileW(native.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE)
        return failure(GetLastError(), QStringLiteral("无法打开结果文件 %1"), path);
    // Only a file on a disk can be cut back after a failed write.
    if (GetFileType(file.handle) != FILE_TYPE_DISK)
        return FileError{ERROR_INVALID_FUNCTION,
                         QStringLiteral("无法写入结果文件 %1：这不是普通文件")
                             .arg(QDir::toNativeSeparators(path))};

    if (const DWORD number = lockExclusive(file.handle); number != ERROR_SUCCESS)
        return failure(number, QStringLiteral("无法锁定结果文件 %1"), path);

    // Under the lock the length cannot change except by our own write.
    LARGE_INTEGER before{};
    if (!GetFileSizeEx(file.handle, &before) ||
        !SetFilePointerEx(file.handle, before, nullptr, FILE_BEGIN))
        return failure(GetLastError(), QStringLiteral("无法读取结果文件 %1 的长度"), path);

    DWORD number = writeAll(file.handle, bytes);
    QString action = QStringLiteral("无法写入结果文件 %1");
    if (number == ERROR_SUCCESS && !FlushFileBuffers(file.handle)) {
        number = GetLastError();
        action = QStringLiteral("无法把结果文件 %1 写入磁盘");
    }
    if (number == ERROR_SUCCESS) return std::nullopt;

    // A report reaches the file whole or not at all; the earlier bytes were never touched.
    FileError error = failure(number, action, path);
    if (!SetFilePointerEx(file.handle, before, nullptr, FILE_BEGIN) || !SetEndOfFile(file.handle))
        error.description += QStringLiteral("；报告的一部分留在了文件中");
    return error;
}

}  // namespace korvane
