// The report end to end: its exact bytes for the worked design, zeros and negative areas, the
// captions, and the results file on success, on failure, with its lock held by another program
// and with two writers at once. The same golden bytes on every system.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <gtest/gtest.h>

#include "calculation.h"
#include "input_texts.h"
#include "report.h"
#include "report_test_support.h"
#include "results_file_system.h"

using namespace korvane;

// Mismatched bytes print as one escaped string, not as a list of characters.
static void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << ::testing::PrintToString(bytes.toStdString());
}
QT_BEGIN_NAMESPACE
static void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
QT_END_NAMESPACE

namespace {

const QTime kWorkedTime(14, 5, 9);

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The worked example's bytes, made once by this program and checked by hand.
QByteArray golden() {
    const QByteArray bytes = readBytes(QStringLiteral(KORVANE_REPORT_FIXTURE));
    EXPECT_FALSE(bytes.isEmpty()) << "fixture " KORVANE_REPORT_FIXTURE " missing";
    return bytes;
}

ColumnDesign calculated(const InputTexts& texts) {
    ColumnDesign record;
    EXPECT_FALSE(calculate(record, texts).fault);
    return record;
}

// Inputs 1 to 11, then ei, eta, e, zeta and As twice, as line indices from 0.
constexpr int kNumberLines[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22};

#ifndef _WIN32
struct Child {
    pid_t pid;
    int resultPipe;
};

// Runs `work` in a forked child, for what must not touch this process: a file size limit, a
// change of user, a second writer.
Child start(const std::function<std::optional<FileError>()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::optional<FileError> error = work();
        const QByteArray message =
            error ? QByteArray::number(error->number) + '\n' + error->description.toUtf8() : "ok";
        const bool sent = ::write(fds[1], message.constData(),
                                  static_cast<std::size_t>(message.size())) == message.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// What the child's `work` returned; a child that did not finish cleanly, or within `limit`, fails
// the test.
std::optional<FileError> finish(const Child& child, std::chrono::milliseconds limit) {
    QByteArray message;
    char buffer[4096];
    QDeadlineTimer deadline(limit);
    for (;;) {
        pollfd ready{child.resultPipe, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            ::close(child.resultPipe);
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, nullptr, 0);
            ADD_FAILURE() << "child process still at work after " << limit.count() << " ms";
            return FileError{-1, QStringLiteral("child timed out")};
        }
        const ssize_t n = polled < 0 ? -1 : ::read(child.resultPipe, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        message.append(buffer, n);
    }
    ::close(child.resultPipe);
    int status = 0;
    const bool clean = child.pid > 0 && ::waitpid(child.pid, &status, 0) == child.pid &&
                       WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean) {
        ADD_FAILURE() << "child process failed, status " << status;
        return FileError{-1, QStringLiteral("child failed")};
    }
    if (message == "ok") return std::nullopt;
    const qsizetype newline = message.indexOf('\n');
    return FileError{message.left(newline).toInt(), QString::fromUtf8(message.mid(newline + 1))};
}

std::optional<FileError> inChild(const std::function<std::optional<FileError>()>& work,
                                 std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    return finish(start(work), limit);
}
#endif

// The helper program, started with `args`; its standard output is read, its input written.
class Helper {
  public:
    explicit Helper(const QStringList& args, const QProcessEnvironment& environment =
                                                 QProcessEnvironment::systemEnvironment()) {
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(KORVANE_RESULTS_FILE_HELPER), args);
        EXPECT_TRUE(m_process.waitForStarted(30000)) << m_process.errorString().toStdString();
    }
    ~Helper() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000)) m_process.kill();
    }
    bool said(const QByteArray& text) {
        while (m_process.bytesAvailable() < text.size())
            if (!m_process.waitForReadyRead(30000)) return false;
        return m_process.read(text.size()) == text;
    }
    void go() { m_process.write("go\n"); }
    // All it said, once it has ended.
    QByteArray output() {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(120000));
        EXPECT_EQ(m_process.exitCode(), 0);
        return m_process.readAllStandardOutput();
    }
    // What `append` returned, once it has ended.
    std::optional<FileError> result() {
        const QByteArray message = output();
        if (message == "ok") return std::nullopt;
        const qsizetype newline = message.indexOf('\n');
        return FileError{message.left(newline).toInt(),
                         QString::fromUtf8(message.mid(newline + 1))};
    }

  private:
    QProcess m_process;
};

// The system's numbers for what the tests provoke.
#ifdef _WIN32
constexpr int kNoSuchFolder = ERROR_PATH_NOT_FOUND;
constexpr int kIsAFolder = ERROR_DIRECTORY;
constexpr int kReadOnly = ERROR_ACCESS_DENIED;
const QString kReadOnlyReason = QStringLiteral("权限不够，或文件是只读的");
constexpr int kDiskFull[] = {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL};
#else
constexpr int kNoSuchFolder = ENOENT;
constexpr int kIsAFolder = EISDIR;
constexpr int kReadOnly = EACCES;
const QString kReadOnlyReason = QStringLiteral("权限不够");
constexpr int kDiskFull[] = {ENOSPC, ENOSPC};
#endif

void expectError(const std::optional<FileError>& error, int number, const QString& action,
                 const QString& path, const QString& reason) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, number);
    EXPECT_EQ(error->description, action + u' ' + QDir::toNativeSeparators(path) + u'：' + reason);
}

class ReportFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name = QStringLiteral("1柱子钢筋计算结果.txt")) const {
        return m_dir.filePath(name);
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(ReportFile, WorkedExampleCreatesTheFileWithExactlyTheGoldenBytes) {
    const ColumnDesign record = calculated(kDefaultInputs);
    EXPECT_FALSE(writeReport(record, kWorkedTime, path()));
    EXPECT_EQ(readBytes(path()), golden());
    EXPECT_EQ(captionAs(record.As), QStringLiteral("计算结果需钢筋最少横截面积As= 1845.438"));
    EXPECT_EQ(captionAsPrime(record.As), QStringLiteral("计算结果需钢筋最少横截面积As'= 1845.438"));
}

TEST(Report, BeforeAnyCalculationEveryNumberIsZero) {
    const std::optional<QByteArray> bytes = encodeReport(reportLines(ColumnDesign{}, kWorkedTime));
    ASSERT_TRUE(bytes);
    const QList<QByteArray> lines = bytes->split('\n');
    const QList<QByteArray> worked = golden().split('\n');
    ASSERT_EQ(lines.size(), 24);  // the text after the last line end is empty
    ASSERT_EQ(worked.size(), 24);
    for (int i = 0; i < 23; ++i) {
        const bool number = std::find(std::begin(kNumberLines), std::end(kNumberLines), i) !=
                            std::end(kNumberLines);
        EXPECT_EQ(lines[i], number ? QByteArray("0\r") : worked[i]) << "line " << i + 1;
    }
    EXPECT_EQ(captionAs(0), QStringLiteral("计算结果需钢筋最少横截面积As= 0"));
    EXPECT_EQ(captionAsPrime(0), QStringLiteral("计算结果需钢筋最少横截面积As'= 0"));
}

TEST(Report, NegativeAreaHasItsMinusInTheLinesAndRightAfterTheCaptionsEqualsSign) {
    const ColumnDesign record =
        calculated(korvane::testing::with({{Input::N, "100"}, {Input::M, "10"}}));
    const QStringList lines = reportLines(record, kWorkedTime);
    EXPECT_EQ(lines[21], QStringLiteral("-107.70991"));
    EXPECT_EQ(lines[22], QStringLiteral("-107.70991"));
    EXPECT_EQ(captionAs(record.As), QStringLiteral("计算结果需钢筋最少横截面积As=-107.70991"));
    EXPECT_EQ(captionAsPrime(record.As),
              QStringLiteral("计算结果需钢筋最少横截面积As'=-107.70991"));
}

TEST_F(ReportFile, AppendsRightAfterALastLineWithoutLineEnd) {
    const QByteArray earlier = "earlier text\r\nlast line without end";
    writeBytes(path(), earlier);
    EXPECT_FALSE(writeReport(calculated(kDefaultInputs), kWorkedTime, path()));
    EXPECT_EQ(readBytes(path()), earlier + golden());
}

TEST_F(ReportFile, TwoReportsInARowDifferOnlyInTheirTime) {
    const ColumnDesign record = calculated(kDefaultInputs);
    EXPECT_FALSE(writeReport(record, kWorkedTime, path()));
    EXPECT_FALSE(writeReport(record, kWorkedTime.addSecs(1), path()));
    EXPECT_EQ(readBytes(path()),
              golden() + QByteArray(golden()).replace("#14:05:09#", "#14:05:10#"));
}

TEST_F(ReportFile, OpenFailuresNameThePathAndTheReasonAndCreateNothing) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        QString path;
        int number;
        QString reason;
    } cases[] = {
        {path(QStringLiteral("missing/1.txt")), kNoSuchFolder,
         QStringLiteral("没有那个文件或目录")},
        {path(QStringLiteral("folder")), kIsAFolder, QStringLiteral("这是一个目录")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        expectError(writeReport(ColumnDesign{}, kWorkedTime, c.path), c.number,
                    QStringLiteral("无法打开结果文件"), c.path, c.reason);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("folder")});
}

// Root writes through file permissions, so as root the write is tried by a child that has become
// the unprivileged user "nobody". On Windows the file's read-only attribute refuses every writer.
TEST_F(ReportFile, ReadOnlyFileIsRefusedAndKeepsItsBytes) {
#ifdef _WIN32
    const QByteArray earlier = "earlier report\r\n";
    writeBytes(path(), earlier);
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadUser));
    if (QFile probe(path()); probe.open(QIODevice::Append))
        GTEST_SKIP() << "this system lets a writer through the read-only attribute (Wine as root)";
    expectError(writeReport(ColumnDesign{}, kWorkedTime, path()), kReadOnly,
                QStringLiteral("无法打开结果文件"), path(), kReadOnlyReason);
    EXPECT_EQ(readBytes(path()), earlier);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
#else
    const QByteArray earlier = "earlier report\r\n";
    writeBytes(path(), earlier);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    constexpr int kCannotDropRoot = -2;
    const QString file = path();
    const QString folder = m_dir.path();
    const std::optional<FileError> error = inChild([&]() -> std::optional<FileError> {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return FileError{kCannotDropRoot, {}};
        // Only the file's own mode may stand in the way, not a folder above it.
        if (::access(QFile::encodeName(folder).constData(), X_OK) != 0)
            return FileError{kCannotDropRoot, {}};
        return writeReport(ColumnDesign{}, kWorkedTime, file);
    });
    if (error && error->number == kCannotDropRoot)
        GTEST_SKIP() << "no unprivileged user can reach " << folder.toStdString();
    expectError(error, kReadOnly, QStringLiteral("无法打开结果文件"), file, kReadOnlyReason);
    EXPECT_EQ(readBytes(file), earlier);
#endif
}

#ifndef _WIN32
// A results file that is a symbolic link leading nowhere can be neither opened nor made: the report
// says so at once, with the name that is missing, and leaves the link as it was. Each report runs
// in a child, so that an open that kept trying fails the test instead of hanging it.
TEST_F(ReportFile, SymbolicLinkToNothingIsReportedWithTheMissingName) {
    const QString gone = path(QStringLiteral("gone.txt"));
    const QString hop = path(QStringLiteral("hop"));
    const struct {
        const char* name;
        QString link;     // what the results file's link holds
        QString missing;  // the name that the report gives
    } cases[] = {
        {"into a missing folder", QStringLiteral("missing/1.txt"),
         path(QStringLiteral("missing/1.txt"))},
        {"a missing file in its folder", QStringLiteral("gone.txt"), gone},
        {"a whole path", gone, gone},
        {"through another link", QStringLiteral("hop"), gone},
    };
    ASSERT_EQ(::symlink("gone.txt", QFile::encodeName(hop).constData()), 0);
    const QString file = path();
    const QByteArray name = QFile::encodeName(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::symlink(QFile::encodeName(c.link).constData(), name.constData()), 0);
        const std::optional<FileError> error =
            inChild([&] { return writeReport(ColumnDesign{}, kWorkedTime, file); },
                    std::chrono::seconds(10));
        expectError(error, ENOENT, QStringLiteral("无法打开结果文件"), file,
                    QStringLiteral("这是一个符号链接，它指向的 %1 不存在").arg(c.missing));
        char held[4096];
        const ssize_t length = ::readlink(name.constData(), held, sizeof held);
        EXPECT_EQ(QFile::decodeName(QByteArray(held, std::max<ssize_t>(length, 0))), c.link);
        ASSERT_EQ(::unlink(name.constData()), 0);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
              QStringList{QStringLiteral("hop")});
}
#endif

// A file size limit is a POSIX matter; on Windows only the disk's room limits a file.
#ifndef _WIN32
// A first report that fails takes the file it made with it: the folder is left as it was.
TEST_F(ReportFile, FileSizeLimitMidWriteLeavesExactlyTheEarlierBytesOrNoFile) {
    constexpr rlim_t kRoom = 200;  // well inside one report, so the write is cut part way
    ASSERT_GT(golden().size(), static_cast<qsizetype>(kRoom));
    const struct {
        const char* name;
        std::optional<QByteArray> earlier;
        rlim_t room;
    } cases[] = {{"earlier bytes", QByteArray(100, 'x'), kRoom},
                 {"first report", std::nullopt, kRoom},
                 {"first report, no room at all", std::nullopt, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path();
        QFile::remove(file);
        if (c.earlier) writeBytes(file, *c.earlier);
        const std::optional<FileError> error = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(c.earlier.value_or("").size()) + c.room,
                               RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return writeReport(calculated(kDefaultInputs), kWorkedTime, file);
        });
        expectError(error, EFBIG, QStringLiteral("无法写入结果文件"), file,
                    QStringLiteral("文件过大"));
        EXPECT_EQ(QFile::exists(file), c.earlier.has_value());
        if (c.earlier) {
            EXPECT_EQ(readBytes(file), *c.earlier);
        }
    }
}

// Without HOME the results file is in the home folder of the user database, never in the root
// folder; a user with no home folder at all gets an error, not a file in "/".
TEST(ReportWhere, ResultsFileWithoutHomeIsInTheUsersHomeFolder) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const QString expected =
        QDir(QFile::decodeName(user->pw_dir)).filePath(QStringLiteral("1柱子钢筋计算结果.txt"));
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "HOME empty" : "HOME unset");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("HOME"));
        if (empty) environment.insert(QStringLiteral("HOME"), QString());
        Helper where({QStringLiteral("where")}, environment);
        EXPECT_EQ(QString::fromUtf8(where.output()), expected);
    }
    if (::geteuid() != 0) GTEST_SKIP() << "only root can become a user without a home folder";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("HOME"));
    constexpr uid_t kUnlistedUser = 54321;
    ASSERT_EQ(::getpwuid(kUnlistedUser), nullptr);
    Helper where({QStringLiteral("where"), QString::number(kUnlistedUser)}, environment);
    EXPECT_EQ(where.output(), QByteArray());
}

#endif

// Hangul and a character beyond the basic plane have no code page 936 form, and a lone surrogate
// is no character at all; a converter that put '?' for one would pass silently. The converter is
// kept between reports, so each refusal is followed by a report that must go through whole.
TEST(Report, CharacterWithoutACodePage936FormIsRefusedNotReplaced) {
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    const struct {
        const char* name;
        QString text;
    } refused[] = {
        {"Hangul at the end", QStringLiteral("As\uD55C")},
        {"Hangul inside", QStringLiteral("x\uD55Cy")},
        {"beyond the basic plane", QStringLiteral("As") + high + low},
        {"lone high surrogate at the end", QStringLiteral("As") + high},
        {"lone low surrogate at the start", low + QStringLiteral("As")},
    };
    const QByteArray expected("\xd6\xf9\xd7\xd3\xb8\xd6\xbd\xee\r\n");
    EXPECT_EQ(encodeReport({QStringLiteral("柱子钢筋")}), expected);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeReport({c.text}), std::nullopt);
        EXPECT_EQ(encodeReport({QStringLiteral("柱子钢筋")}), expected);
    }
}

// Another copy of the program, or a program that knows only one kind of lock.
class LockHeldByAnother : public ReportFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(LockHeldByAnother, IsReportedAfterFiveSecondsAndChangesNothing) {
    const QByteArray earlier = "earlier report\r\n";
    writeBytes(path(), earlier);
    QStringList args{QStringLiteral("hold"), path()};
    if (*GetParam()) args << QString::fromLatin1(GetParam());
    {
        Helper holder(args);
        ASSERT_TRUE(holder.said("locked\n"));
        QElapsedTimer waited;
        waited.start();
        expectError(writeReport(calculated(kDefaultInputs), kWorkedTime, path()),
                    results_file_system::kLockedByAnother, QStringLiteral("无法锁定结果文件"),
                    path(), QStringLiteral("文件正被另一个程序锁定"));
        EXPECT_GE(waited.elapsed(), 4900);
    }
    // Read once the holder has gone: on Windows a lock keeps readers out too.
    EXPECT_EQ(readBytes(path()), earlier);
}

// Windows has one kind of file lock; POSIX systems have flock and record locks, which do not see
// each other.
#ifdef _WIN32
#define KORVANE_LOCK_KINDS ""
#else
#define KORVANE_LOCK_KINDS "", "flock", "record"
#endif
INSTANTIATE_TEST_SUITE_P(Kinds, LockHeldByAnother, ::testing::Values(KORVANE_LOCK_KINDS),
                         [](const auto& kind) {
                             return std::string(*kind.param ? kind.param : "program");
                         });

#ifdef _WIN32
// A drive that the system does not have, as drive D: on many machines, is named with the command
// that maps one to a folder.
TEST(ReportWhere, MissingDriveIsNamedWithTheCommandThatMapsOne) {
    QString letters = QStringLiteral("ZYXWVUTSRQPONMLKJIHGFED");
    for (const QFileInfo& drive : QDir::drives()) letters.remove(drive.path().left(1).toUpper());
    if (letters.isEmpty()) GTEST_SKIP() << "every drive letter is taken";
    const QString drive = letters.left(1) + u':';
    const QString file = drive + QStringLiteral("\\1柱子钢筋计算结果.txt");
    const std::optional<FileError> error = writeReport(ColumnDesign{}, kWorkedTime, file);
    ASSERT_TRUE(error.has_value());
    // Windows says the path or the drive is not there, Wine that the file is not.
    const results_file_system::Reason reason = results_file_system::reasonOf(error->number);
    EXPECT_TRUE(reason == results_file_system::Reason::NoSuchFile ||
                reason == results_file_system::Reason::NoSuchDrive)
        << error->number;
    EXPECT_EQ(
        error->description,
        QStringLiteral("无法打开结果文件 %1\\1柱子钢筋计算结果.txt：没有 %1 驱动器，可用 subst "
                       "%1 C:\\某文件夹 映射一个")
            .arg(drive));
}
#endif

TEST(ReportWhere, NoResultsFolderIsAnErrorThatSaysSo) {
    const std::optional<FileError> error = writeReport(ColumnDesign{}, kWorkedTime, QString());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, results_file_system::kNoResultsFolder);
    EXPECT_EQ(error->description, QStringLiteral("无法确定结果文件的位置：没有主目录"));
}

TEST_F(ReportFile, TwoProcessesAppendingAtOnceLeaveWholeReportsInTheirOwnOrder) {
    constexpr int kEach = 300;
    const QString file = path();
    Helper first({QStringLiteral("append"), file, QStringLiteral("1"), QString::number(kEach)});
    Helper second({QStringLiteral("append"), file, QStringLiteral("2"), QString::number(kEach)});
    // Both start together, on the word.
    first.go();
    second.go();
    EXPECT_FALSE(first.result());
    EXPECT_FALSE(second.result());

    const QByteArray bytes = readBytes(file);
    int next[3] = {0, 0, 0};
    qsizetype at = 0;
    while (at < bytes.size()) {
        bool matched = false;
        for (int writer = 1; writer <= 2 && !matched; ++writer) {
            if (next[writer] == kEach) continue;
            const auto [record, time] = test::numberedReport(writer, next[writer]);
            const QByteArray expected = encodeReport(reportLines(record, time)).value();
            if (bytes.mid(at, expected.size()) == expected) {
                at += expected.size();
                ++next[writer];
                matched = true;
            }
        }
        ASSERT_TRUE(matched) << "no whole report at byte " << at;
    }
    EXPECT_EQ(next[1], kEach);
    EXPECT_EQ(next[2], kEach);
}

// A full disk needs a small file system of its own, which only a privileged set-up can mount:
// KORVANE_SMALL_DISK names an empty folder (or drive) on one, and the test is skipped without it.
TEST(ReportDisk, FullDiskMidWriteLeavesExactlyTheEarlierBytesOrNoFile) {
    const QString disk = qEnvironmentVariable("KORVANE_SMALL_DISK");
    if (disk.isEmpty()) GTEST_SKIP() << "KORVANE_SMALL_DISK names no small file system";
    const QString file = QDir(disk).filePath(QStringLiteral("1柱子钢筋计算结果.txt"));
    const QString filler = QDir(disk).filePath(QStringLiteral("filler"));
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(file);
        QFile::remove(filler);
    });
    // The earlier bytes end just short of a block, and the filler takes every block left, so the
    // report's first bytes fit and the rest does not: the write stops part way. A first report
    // finds no room at all.
    constexpr qsizetype kBlock = 4096;
    constexpr qsizetype kRoom = 100;
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "first report" : "earlier bytes");
        const QByteArray earlier(kBlock - kRoom, 'x');
        if (!first) writeBytes(file, earlier);
        {
            QFile fill(filler);
            ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(kBlock, 'f');
            while (fill.write(block) == kBlock) {
            }
            while (fill.write("f", 1) == 1) {
            }
        }
        const std::optional<FileError> error =
            writeReport(calculated(kDefaultInputs), kWorkedTime, file);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->number == kDiskFull[0] || error->number == kDiskFull[1])
            << error->number;
        EXPECT_EQ(error->description, QStringLiteral("无法写入结果文件 ") +
                                          QDir::toNativeSeparators(file) +
                                          QStringLiteral("：磁盘空间不足"));
        EXPECT_EQ(QFile::exists(file), !first);
        if (!first) {
            EXPECT_EQ(readBytes(file), earlier);
        }
        QFile::remove(file);
        QFile::remove(filler);
    }
}
