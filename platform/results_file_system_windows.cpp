// The results file's system calls on Windows: CreateFileW, LockFileEx, GetFileSizeEx, WriteFile,
// FlushFileBuffers, SetEndOfFile, a delete on close for a file that a failed report made, and
// GetLogicalDrives for a drive that is missing.
#include <QDir>
#include <QFileInfo>

#include "results_file_system.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace korvane::results_file_system {

const ErrorNumber kNotARegularFile = ERROR_INVALID_FUNCTION;
const ErrorNumber kLockedByAnother = ERROR_LOCK_VIOLATION;
const ErrorNumber kNoCodePage936Form = ERROR_NO_UNICODE_TRANSLATION;
const ErrorNumber kNoResultsFolder = ERROR_PATH_NOT_FOUND;

QString resultsFolder() {
    return QStringLiteral("d:\\");
}

QString danglingLinkTarget(const QString& path) {
    // Qt reads the link's reparse point; exists() follows the link.
    const QFileInfo link(path);
    return link.isSymbolicLink() && !link.exists() ? link.symLinkTarget() : QString();
}

bool driveExists(QChar letter) {
    return ((GetLogicalDrives() >> (letter.unicode() - u'A')) & 1) != 0;
}

Reason reasonOf(ErrorNumber number) {
    switch (static_cast<DWORD>(number)) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Reason::NoSuchFile;
        case ERROR_INVALID_DRIVE:
            return Reason::NoSuchDrive;
        case ERROR_NOT_READY:
            return Reason::DriveNotReady;
        case ERROR_ACCESS_DENIED:
            return Reason::AccessDeniedOrReadOnly;
        case ERROR_WRITE_PROTECT:
            return Reason::WriteProtected;
        case ERROR_DIRECTORY:
            return Reason::IsADirectory;
        case ERROR_INVALID_FUNCTION:
            return Reason::NotARegularFile;
        case ERROR_LOCK_VIOLATION:
            return Reason::LockedByAnother;
        case ERROR_SHARING_VIOLATION:
            return Reason::InUseByAnother;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Reason::DiskFull;
        case ERROR_FILE_TOO_LARGE:
            return Reason::FileTooLarge;
        case ERROR_FILENAME_EXCED_RANGE:
            return Reason::NameTooLong;
        default:
            return Reason::Unknown;
    }
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

ErrorNumber lastError() {
    return static_cast<ErrorNumber>(GetLastError());
}

}  // namespace

OpenFile::~OpenFile() {
    close();
}

void OpenFile::close() {
    if (handleOf(m_native) != INVALID_HANDLE_VALUE) CloseHandle(handleOf(m_native));
    m_native = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}

ErrorNumber OpenFile::open(const QString& path, bool& created) {
    close();
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // Write access rather than append-only, so that a failed write can be cut back. Others may
    // open the file meanwhile, as readers usually do, and the lock (which Windows enforces on
    // every reader and writer of the range) keeps them out only while the report is written.
    // Sharing deletion lets a file made for a failed report be removed through a second handle.
    // Handles are not inherited unless asked for, so a program started later cannot hold the lock.
    const HANDLE handle = CreateFileW(native.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    created = handle != INVALID_HANDLE_VALUE && GetLastError() != ERROR_ALREADY_EXISTS;
    if (handle == INVALID_HANDLE_VALUE) {
        const ErrorNumber number = lastError();
        // Windows refuses a folder as "access denied"; say what it is.
        const DWORD attributes = GetFileAttributesW(native.c_str());
        if (number == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return ERROR_DIRECTORY;
        return number;
    }
    m_native = reinterpret_cast<std::intptr_t>(handle);
    // Only a file on a disk can be cut back after a failed write.
    return GetFileType(handle) == FILE_TYPE_DISK ? kSuccess : kNotARegularFile;
}

ErrorNumber OpenFile::tryLock() {
    OVERLAPPED whole{};
    return LockFileEx(handleOf(m_native), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      MAXDWORD, MAXDWORD, &whole)
               ? kSuccess
               : lastError();
}

bool OpenFile::removedFromItsFolder() {
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(handleOf(m_native), FileStandardInfo, &info, sizeof info) &&
           info.DeletePending;
}

void OpenFile::removeFromItsFolder(const QString& path) {
    // A second handle with the right to delete, only now: asking for it on every open would shut
    // out every reader that does not share deletion. It must lead to this very file.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE remover = CreateFileW(native.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (remover == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION open{}, named{};
    if (GetFileInformationByHandle(handleOf(m_native), &open) &&
        GetFileInformationByHandle(remover, &named) &&
        open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
        open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow) {
        // Gone when the last handle closes, which is this program's own.
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(remover, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(remover);
}

ErrorNumber OpenFile::length(std::uint64_t& bytes) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(m_native), &size) ||
        !SetFilePointerEx(handleOf(m_native), size, nullptr, FILE_BEGIN))
        return lastError();
    bytes = static_cast<std::uint64_t>(size.QuadPart);
    return kSuccess;
}

ErrorNumber OpenFile::write(const char* bytes, std::size_t count, std::size_t& written) {
    // WriteFile takes a 32-bit count; a longer write simply goes on in the next call.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
    DWORD done = 0;
    if (!WriteFile(handleOf(m_native), bytes, chunk, &done, nullptr)) return lastError();
    if (done == 0) return ERROR_WRITE_FAULT;  // a file on a disk never does this; do not spin
    written = done;
    return kSuccess;
}

ErrorNumber OpenFile::flush() {
    return FlushFileBuffers(handleOf(m_native)) ? kSuccess : lastError();
}

ErrorNumber OpenFile::cutBack(std::uint64_t bytes) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(bytes);
    if (!SetFilePointerEx(handleOf(m_native), position, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(m_native)))
        return lastError();
    return kSuccess;
}

}  // namespace korvane::results_file_system
