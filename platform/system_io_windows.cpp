// The system calls behind system_io.h on Windows: the C runtime's binary streams and UTF-16 file
// names, MoveFileEx for a file replaced whole, and the console's own calls for messages and the
// progress line.
#include "system_io.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>

namespace korvane::sys {

namespace {

// The console behind `fd`, or null when it is a file, a pipe or a device.
HANDLE consoleOf(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Arguments are bounded by the command line's 32767 characters, so their lengths fit in an int.
std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int length = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}

// The errno of the Win32 errors that making, moving and removing a file give.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        default:
            return EIO;
    }
}

// The temporary of the file replacement under way, for the console's handler to remove.
std::atomic<const wchar_t*> g_pendingTemporary{nullptr};
constexpr int kTemporaryTries = 100;  // names tried before the last "exists" is reported

// The temporary is open with delete sharing, so that removing it here succeeds while it is still
// being written; it goes when the process ends. FALSE hands the event on to the default handler,
// which ends the process.
BOOL WINAPI removeTemporaryAndStop(DWORD) {
    if (const wchar_t* name = g_pendingTemporary.load()) DeleteFileW(name);
    return FALSE;
}

// Whether `name` is a file on a disk, or nothing yet; not a device (NUL, CON), a pipe or a folder.
bool fileOnDiskOrNothing(const std::wstring& name) {
    const HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool file = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return file;
}

}  // namespace

FileReplacement::FileReplacement(const Argument& path) : m_target(path.native) {
    if (!fileOnDiskOrNothing(m_target)) {
        m_fd = openForWriting(path);
        return;
    }
    static const bool installed = SetConsoleCtrlHandler(removeTemporaryAndStop, TRUE);
    (void)installed;
    const std::wstring stem = m_target + L".korvane-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        m_temporary = stem + std::to_wstring(attempt) + L".part";
        h = CreateFileW(m_temporary.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        errno = errnoOf(error);
        return;
    }
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (m_fd < 0) {
        CloseHandle(h);
        DeleteFileW(m_temporary.c_str());
        return;
    }
    m_pending = true;
    publish(&m_temporary);
}

bool FileReplacement::moveOver(const NativeString& from, const NativeString& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    errno = errnoOf(GetLastError());
    return false;
}

void FileReplacement::remove(const NativeString& name) {
    DeleteFileW(name.c_str());
}

void FileReplacement::publish(const NativeString* temporary) {
    g_pendingTemporary.store(temporary ? temporary->c_str() : nullptr);
}

std::vector<Argument> arguments(int argc, wchar_t** argv) {
    std::vector<Argument> args;
    for (int i = 1; i < argc; ++i) args.push_back({toUtf8(argv[i]), argv[i]});
    return args;
}

void useBinaryStandardStreams() {
    for (int fd : {kStdin, kStdout, kStderr}) _setmode(fd, _O_BINARY);
}

// Windows will not open a folder as a file and says so with the error for a lack of permission,
// which would send the reader looking at the wrong thing.
int openForReading(const Argument& path) {
    const int fd = _wopen(path.native.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = GetFileAttributesW(path.native.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
    }
    return fd;
}

bool namesFileOf(const Argument& path, int fd) {
    const auto open = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    const HANDLE named = CreateFileW(path.native.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (open == INVALID_HANDLE_VALUE || named == INVALID_HANDLE_VALUE) {
        if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(open, &a) &&
                      GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

int openForWriting(const Argument& path) {
    return _wopen(path.native.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

int openScratchBeside(const Argument& beside) {
    // The process id keeps two runs that write sheets of the same name apart.
    const std::wstring name =
        beside.native + L".korvane-" + std::to_wstring(GetCurrentProcessId()) + L".part";
    return _wopen(name.c_str(),
                  _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY,
                  _S_IREAD | _S_IWRITE);
}

bool rewindFile(int fd) {
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}

bool closeFile(int fd) {
    return _close(fd) == 0;
}

// _read and _write take an unsigned count and return an int: no more than INT_MAX at a time.
std::ptrdiff_t readSome(int fd, char* dest, std::size_t size) {
    return _read(fd, dest, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

// A pipe whose reader has gone fails with a system error that the C runtime has no errno for, and
// would be reported as an invalid argument.
std::ptrdiff_t writeSome(int fd, const char* src, std::size_t size) {
    const int n = _write(fd, src, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (n < 0 && errno == EINVAL) {
        const DWORD error = GetLastError();
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
            error == ERROR_PIPE_NOT_CONNECTED)
            errno = EPIPE;
    }
    return n;
}

// A pipe is looked into every few milliseconds, since a wait on it does not end when bytes
// arrive; a console's handle is signalled when input waits in it.
bool inputPauses(int fd, int milliseconds) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return false;
    switch (GetFileType(handle)) {
        case FILE_TYPE_PIPE: {
            constexpr DWORD kLook = 5;
            for (DWORD waited = 0;; waited += kLook) {
                DWORD available = 0;
                if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) ||
                    available > 0)
                    return false;
                if (waited >= static_cast<DWORD>(milliseconds)) return true;
                Sleep(kLook);
            }
        }
        case FILE_TYPE_CHAR:
            return consoleOf(fd) &&
                   WaitForSingleObject(handle, static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT;
        default:
            return false;
    }
}

void writeMessage(std::string_view text, int fd) {
    if (HANDLE console = consoleOf(fd); console && !text.empty() && text.size() <= INT_MAX) {
        const int length = static_cast<int>(text.size());
        const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
        DWORD written = 0;
        if (size > 0 &&
            WriteConsoleW(console, wide.data(), static_cast<DWORD>(size), &written, nullptr))
            return;
    }
    std::fwrite(text.data(), 1, text.size(), fd == kStdout ? stdout : stderr);
}

std::vector<std::string> userLanguages() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) <= 1) return {};
    return {toUtf8(name)};
}

bool isTerminal(int fd) {
    return consoleOf(fd) != nullptr;
}

std::optional<std::uint64_t> regularFileSize(int fd) {
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG || st.st_size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

// Consoles before Windows 10 show the escape sequence as text; they get no progress line.
ProgressTerminal::ProgressTerminal(int fd) : m_fd(fd) {
    HANDLE console = consoleOf(fd);
    DWORD mode = 0;
    if (!console || !GetConsoleMode(console, &mode)) return;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) {
        m_active = true;
        return;
    }
    if (!SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return;
    m_active = m_restore = true;
    m_savedMode = mode;
}

// The console outlives the program: the shell gets it back as it was.
void ProgressTerminal::restore(int fd, unsigned long mode) {
    if (HANDLE console = consoleOf(fd)) SetConsoleMode(console, mode);
}

// The heap gives blocks of more than half a megabyte back to the system when they are freed.
void returnLargeFreedBlocks() {}

// Windows has no signal for a write beyond the file size limit: such a write already fails.
void failOversizeWrites() {}

unsigned availableCores() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace korvane::sys
