// The system calls behind system_io.h on POSIX systems: open, mkstemp, rename, read, write, fstat
// and isatty, with the cores of the affinity mask on Linux.
#include "system_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace korvane::sys {

std::vector<Argument> arguments(int argc, char** argv) {
    std::vector<Argument> args;
    for (int i = 1; i < argc; ++i) args.push_back({argv[i], argv[i]});
    return args;
}

void useBinaryStandardStreams() {}

int openForReading(const Argument& path) {
    return open(path.native.c_str(), O_RDONLY | O_CLOEXEC);
}

bool namesFileOf(const Argument& path, int fd) {
    struct stat named {
    }, open{};
    return ::stat(path.native.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

int openForWriting(const Argument& path) {
    return open(path.native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int openScratchBeside(const Argument& beside) {
    std::string name = beside.native + ".korvane-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return fd;
    unlink(name.c_str());
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

namespace {

// The temporary of the file replacement under way, for the signal handler to remove.
std::atomic<const char*> g_pendingTemporary{nullptr};

constexpr int kStoppingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
constexpr int kMaxLinks = 40;         // as the kernel follows, before it gives up with ELOOP
constexpr int kTemporaryTries = 100;  // names tried before the last EEXIST is reported

// Removes the temporary, then lets the signal do what it would have done: the handler is reset on
// entry, and the signal raised here arrives once the handler returns.
extern "C" void removeTemporaryAndStop(int signal) {
    if (const char* name = g_pendingTemporary.load()) unlink(name);
    raise(signal);
}

// A signal that is ignored (as nohup ignores SIGHUP) stays ignored.
void removeTemporaryOnStoppingSignals() {
    static const bool installed = [] {
        for (const int signal : kStoppingSignals) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
                continue;
            struct sigaction handler {};
            handler.sa_handler = removeTemporaryAndStop;
            handler.sa_flags = static_cast<int>(SA_RESETHAND);
            sigemptyset(&handler.sa_mask);
            sigaction(signal, &handler, nullptr);
        }
        return true;
    }();
    (void)installed;
}

// The name at the end of the chain of symbolic links that starts at `name`.
std::string followLinks(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path path(name);
    std::error_code error;
    for (int link = 0; link < kMaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++link) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.native();
}

}  // namespace

FileReplacement::FileReplacement(const Argument& path) : m_target(followLinks(path.native)) {
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        m_fd = openForWriting({path.text, m_target});
        return;
    }
    removeTemporaryOnStoppingSignals();
    const std::string stem = m_target + ".korvane-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
        m_temporary = stem + std::to_string(attempt) + ".part";
        m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST) break;
    }
    m_pending = m_fd >= 0;
    // A name that another run holds is never published: the handler would remove its file.
    if (m_pending) publish(&m_temporary);
}

bool FileReplacement::moveOver(const NativeString& from, const NativeString& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void FileReplacement::remove(const NativeString& name) {
    unlink(name.c_str());
}

void FileReplacement::publish(const NativeString* temporary) {
    g_pendingTemporary.store(temporary ? temporary->c_str() : nullptr);
}

bool rewindFile(int fd) {
    return lseek(fd, 0, SEEK_SET) == 0;
}

bool closeFile(int fd) {
    return ::close(fd) == 0;
}

// A count beyond SSIZE_MAX has no defined meaning to read and write.
std::ptrdiff_t readSome(int fd, char* dest, std::size_t size) {
    return ::read(fd, dest, std::min<std::size_t>(size, SSIZE_MAX));
}

std::ptrdiff_t writeSome(int fd, const char* src, std::size_t size) {
    return ::write(fd, src, std::min<std::size_t>(size, SSIZE_MAX));
}

bool inputPauses(int fd, int milliseconds) {
    pollfd input{fd, POLLIN, 0};
    int ready;
    while ((ready = poll(&input, 1, milliseconds)) < 0 && errno == EINTR) {
    }
    return ready == 0;
}

void writeMessage(std::string_view text, int fd) {
    std::fwrite(text.data(), 1, text.size(), fd == kStdout ? stdout : stderr);
}

std::vector<std::string> userLanguages() {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // No locale at all is the C locale.
    if (locale.empty()) return {"C"};
    std::vector<std::string> languages;
    const char* list = std::getenv("LANGUAGE");
    if (locale != "C" && locale != "POSIX" && list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (colon != 0) languages.emplace_back(rest.substr(0, colon));
            rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        }
    }
    languages.emplace_back(locale);
    return languages;
}

bool isTerminal(int fd) {
    return isatty(fd) == 1;
}

std::optional<std::uint64_t> regularFileSize(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

ProgressTerminal::ProgressTerminal(int fd) : m_fd(fd), m_active(isatty(fd) == 1) {}

// A terminal's settings are left as they are.
void ProgressTerminal::restore(int, unsigned long) {}

void returnLargeFreedBlocks() {
#ifdef __GLIBC__
    // A fixed limit also stops the C library from raising it.
    constexpr int kLargeBlock = 64 << 10;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

void failOversizeWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
}

unsigned availableCores() {
#ifdef __linux__
    // The cores of the affinity mask, which a container or taskset may make fewer than the
    // machine's.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace korvane::sys
