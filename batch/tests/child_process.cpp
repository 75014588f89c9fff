// The child process: posix_spawn with file actions (fork and exec where the child needs a limit of
// its own), or CreateProcessW with inherited handles.
#include "child_process.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;
#endif

namespace korvane::batch::test {

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#ifdef _WIN32

namespace {

// The command line that the C runtime splits back into exactly these arguments: an argument with
// a blank or a quote in it, or none at all, is quoted, its quotes escaped with a backslash, and
// the backslashes before a quote, its own or the closing one, doubled. The program name is read
// without escapes and is only quoted.
std::wstring commandLine(const std::filesystem::path& program,
                         const std::vector<std::wstring>& args) {
    std::wstring line = L'"' + program.wstring() + L'"';
    for (const std::wstring& arg : args) {
        line += L' ';
        if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
            line += arg;
            continue;
        }
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : arg) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            line += c;
            backslashes = 0;
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const StandardStreams& streams) {
    std::vector<std::wstring> wide;
    for (const std::string& arg : args) wide.push_back(pathFromUtf8(arg).wstring());
    std::wstring line = commandLine(program, wide);

    const HANDLE in = inheritable(streams.in, GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(streams.out, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(streams.err, GENERIC_WRITE, CREATE_ALWAYS);
    int status = -1;
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION child{};
        if (CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                           nullptr, nullptr, &startup, &child)) {
            DWORD code = 0;
            if (WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                GetExitCodeProcess(child.hProcess, &code))
                status = static_cast<int>(code);
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
        }
    }
    for (const HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return status;
}

unsigned long processId() {
    return GetCurrentProcessId();
}

#else

namespace {

// The program's argument vector, pointing into `store`.
std::vector<char*> argumentVector(const std::filesystem::path& program,
                                  const std::vector<std::string>& args,
                                  std::vector<std::string>& store) {
    store = {program.string()};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

int waitFor(pid_t pid) {
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid) return -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const StandardStreams& streams) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, streams.in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, streams.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, streams.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> store;
    std::vector<char*> argv = argumentVector(program, args, store);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    return waitFor(pid);
}

// posix_spawn sets no resource limit, so the child sets its own before it starts the program; it
// calls nothing there that could wait on a lock another thread of this process held at the fork.
int runProgramWithFileSizeLimit(const std::filesystem::path& program,
                                const std::vector<std::string>& args,
                                const StandardStreams& streams, std::uint64_t bytes) {
    std::vector<std::string> store;
    std::vector<char*> argv = argumentVector(program, args, store);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The descriptors as opened close at the exec; their copies at 0, 1 and 2 stay.
        const int in = open(streams.in.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = open(streams.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = open(streams.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0 ||
            signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
            _exit(127);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return waitFor(pid);
}

// The child starts with every signal at its default action, whatever this process ignores: the
// writes below ignore SIGPIPE here, so that a child that stops reading fails a write.
PipedProgram::PipedProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& args, const std::filesystem::path& out,
                           const std::filesystem::path& err) {
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (pipe(ends) != 0) return;
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> store;
    std::vector<char*> argv = argumentVector(program, args, store);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (spawned != 0) {
        close(ends[1]);
        return;
    }
    m_pid = pid;
    m_input = ends[1];
}

PipedProgram::~PipedProgram() {
    closeInput();
    if (m_pid > 0) wait();
}

bool PipedProgram::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_input, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void PipedProgram::closeInput() {
    if (m_input >= 0) close(m_input);
    m_input = -1;
}

void PipedProgram::signal(int number) {
    if (m_pid > 0) kill(m_pid, number);
}

int PipedProgram::wait() {
    if (m_pid <= 0) return -1;
    int wstatus = 0;
    rusage usage{};
    const pid_t waited = wait4(m_pid, &wstatus, 0, &usage);
    m_pid = -1;
    if (waited < 0) return -1;
    m_peakKiB = usage.ru_maxrss;
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

unsigned long processId() {
    return static_cast<unsigned long>(getpid());
}

#endif

}  // namespace korvane::batch::test
