// The batch tool's few calls into the operating system, whose form differs between POSIX systems
// and Windows: its arguments, streams and files, messages, the progress line's terminal and the
// cores. The rest of the tool goes through these alone, so that one algorithm reads and writes the
// same bytes everywhere: on Windows every stream is binary and file names are UTF-16, while the
// tool's own texts stay UTF-8 as they are on the other systems. The calls underneath are in
// system_io_posix.cpp and system_io_windows.cpp, one of which the build takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::sys {

inline constexpr int kStdin = 0;
inline constexpr int kStdout = 1;
inline constexpr int kStderr = 2;

#ifdef _WIN32
using NativeString = std::wstring;
using NativeChar = wchar_t;
#else
using NativeString = std::string;
using NativeChar = char;
#endif

// One command-line argument. `text` is what the tool compares and names in its messages: UTF-8 on
// Windows, the bytes as given elsewhere. `native` is what the system's file calls take; on Windows
// it stays the UTF-16 original, because a file name there may hold a lone surrogate that no UTF-8
// text can carry back.
struct Argument {
    std::string text;
    NativeString native;
};

// The arguments after the program name, from the entry point's own argument vector (wmain's on
// Windows, whose narrow one holds them in the ANSI code page, which cannot spell every name).
std::vector<Argument> arguments(int argc, NativeChar** argv);

// Makes standard input, output and error carry bytes unchanged: on Windows they start in text
// mode, which turns LF into CR LF on output, CR LF into LF on input, and ends input at a Ctrl-Z.
void useBinaryStandardStreams();

// Makes a write beyond the system's limit on file size fail like any other write, with EFBIG
// ("File too large"), so that the tool reports it; the signal that the system sends for it would
// otherwise end the tool without a word, in the middle of a row. Systems without that signal
// already report it so.
void failOversizeWrites();

// Makes the blocks of memory that the tool frees, from the size of a chunk of rows up, go back to
// the system at once, so that its memory is what it holds in flight. The C library of Linux keeps
// freed blocks for later in each thread's own pool and raises the size it returns at once to the
// largest block freed so far, so that with many threads and long records it kept several times
// what was in use. Windows gives large blocks back by itself.
void returnLargeFreedBlocks();

// Opens the file an argument names for reading, as bytes, not inherited by child processes.
// Returns the descriptor, or -1 with errno set. Windows opens no folder as a file: there a folder
// fails here with EISDIR, while elsewhere it opens and its first read fails so.
int openForReading(const Argument& path);

// Creates the file an argument names, or empties it, for writing bytes; not inherited by child
// processes. Returns the descriptor, or -1 with errno set.
int openForWriting(const Argument& path);

// Whether the file an argument names is the very file that `fd` reads (through another name or
// a link too); false when it does not exist.
bool namesFileOf(const Argument& path, int fd);

// A scratch file for reading and writing in the folder of the file `beside` names, so that it
// lies on the same disk as what it is copied into. It has no name once open on POSIX systems,
// and Windows removes it when it is closed: nothing is left behind, whatever ends the tool.
int openScratchBeside(const Argument& beside);

// A file written under a name of its own in the folder of the file `path` names, which takes that
// name, replacing the old file there, only once it is complete: until then the old file stays
// whole, and a run that fails or is stopped leaves nothing behind. The temporary is removed when
// the object goes without having been put in place, and also when the tool is stopped before:
// by SIGHUP, SIGINT, SIGQUIT, SIGTERM or SIGPIPE on POSIX systems, by a console's Ctrl+C,
// Ctrl+Break or closing on Windows; only a kill that no program sees (SIGKILL, TerminateProcess)
// leaves it. A symbolic link is followed on POSIX systems, so that it names the new file too. A
// name that stands for something other than a file on a disk (a device, a pipe, a folder) is
// written in place, as it has no old bytes to keep. One at a time.
class FileReplacement {
  public:
    explicit FileReplacement(const Argument& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The descriptor to write, whose owner closes it before putInPlace(); -1 with errno set when
    // no file could be made.
    int fd() const { return m_fd; }
    // Gives the complete file its name (MoveFileEx with replace on Windows, rename elsewhere);
    // false with errno set, the temporary then removed.
    bool putInPlace();

  private:
    void discard();
    // The system's calls: the rename over the target, with errno set when it fails; the removal;
    // and the temporary that a stopping signal or console event is to remove (none for null).
    static bool moveOver(const NativeString& from, const NativeString& to);
    static void remove(const NativeString& name);
    static void publish(const NativeString* temporary);

    int m_fd = -1;
    NativeString m_temporary;  // empty when written in place
    NativeString m_target;
    bool m_pending = false;  // the temporary exists and has not been put in place
};

// Moves `fd` back to its first byte; false with errno set.
bool rewindFile(int fd);

// Closes `fd`; false with errno set when the system reports a failure, such as a delayed write.
bool closeFile(int fd);

// One read() or write() of at most `size` bytes, fewer when the system call cannot take a count
// that large. Returns the bytes moved, or -1 with errno set.
std::ptrdiff_t readSome(int fd, char* dest, std::size_t size);
std::ptrdiff_t writeSome(int fd, const char* src, std::size_t size);

// Whether nothing can be read from `fd` for `milliseconds`: a pipe or a terminal whose writer is
// slow. False for a file, and for a pipe whose writer has gone.
bool inputPauses(int fd, int milliseconds);

// Writes a message in UTF-8 to standard error, or to standard output (the help). A Windows
// console shows it through the console's own UTF-16 call, since it would read the bytes in its
// code page.
void writeMessage(std::string_view text, int fd = kStderr);

// The languages that the user reads, best first, as the system names them ("zh_CN.UTF-8", "en",
// "zh-CN"). POSIX systems follow gettext: the list in LANGUAGE, unless the locale of messages (the
// first of LC_ALL, LC_MESSAGES and LANG that is set) is C or POSIX, then that locale. Windows
// gives the user's interface language.
std::vector<std::string> userLanguages();

// Whether `fd` is an interactive terminal (a console on Windows, where the null device and serial
// ports count as character devices too).
bool isTerminal(int fd);

// The size of the regular file `fd` reads, when it is one.
std::optional<std::uint64_t> regularFileSize(int fd);

// The terminal `fd` writes to, set for as long as the object lives to act on the carriage return
// and the erase-to-end-of-line sequence of a progress line. active() is false when `fd` is no
// terminal or the terminal cannot be set so.
class ProgressTerminal {
  public:
    explicit ProgressTerminal(int fd);
    ~ProgressTerminal() {
        if (m_restore) restore(m_fd, m_savedMode);
    }
    ProgressTerminal(const ProgressTerminal&) = delete;
    ProgressTerminal& operator=(const ProgressTerminal&) = delete;

    bool active() const { return m_active; }

  private:
    static void restore(int fd, unsigned long mode);

    int m_fd;
    bool m_active = false;
    bool m_restore = false;         // whether setting it changed it
    unsigned long m_savedMode = 0;  // what it was before
};

// The processor cores this process may run on, at least 1.
unsigned availableCores();

}  // namespace korvane::sys
