// The system calls behind system_io.h on POSIX systems: open, mkstemp, read, write, fstat and
// isatty, with the cores of the affinity mask on Linux.
#include "system_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
