// The report end to end: its exact bytes for the worked design, zeros and negative areas, the
// captions, and the results file on success, on failure and with two writers at once.
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calculation.h"
#include "report.h"

using namespace korvane;

// Mismatched bytes print as one escaped string, not as a list of characters.
static void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << ::testing::PrintToString(bytes.toStdString());
}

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

// What the child's `work` returned; a child that did not finish cleanly fails the test.
std::optional<FileError> finish(const Child& child) {
    QByteArray message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.resultPipe, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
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

std::optional<FileError> inChild(const std::function<std::optional<FileError>()>& work) {
    return finish(start(work));
}

void expectError(const std::optional<FileError>& error, int number, const QString& action,
                 const QString& path, const QString& reason) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, number);
    EXPECT_EQ(error->description, action + u' ' + path + u'：' + reason);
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
    const QStringList lines = reportLines(ColumnDesign{}, kWorkedTime);
    const QString workedText = QStringDecoder("GBK").decode(golden());
    const QStringList worked = workedText.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 23);
    ASSERT_EQ(worked.size(), 24);  // the text after the last line end is empty
    for (int i = 0; i < 23; ++i) {
        const bool number = std::find(std::begin(kNumberLines), std::end(kNumberLines), i) !=
                            std::end(kNumberLines);
        EXPECT_EQ(lines[i], number ? QStringLiteral("0") : worked[i]) << "line " << i + 1;
    }
    EXPECT_EQ(captionAs(0), QStringLiteral("计算结果需钢筋最少横截面积As= 0"));
    EXPECT_EQ(captionAsPrime(0), QStringLiteral("计算结果需钢筋最少横截面积As'= 0"));
}

TEST(Report, NegativeAreaHasItsMinusInTheLinesAndRightAfterTheCaptionsEqualsSign) {
    InputTexts texts = kDefaultInputs;
    texts[0] = "100";
    texts[1] = "10";
    const ColumnDesign record = calculated(texts);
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
        {path(QStringLiteral("missing/1.txt")), ENOENT, QStringLiteral("没有那个文件或目录")},
        {path(QStringLiteral("folder")), EISDIR, QStringLiteral("这是一个目录")},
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
// the unprivileged user "nobody".
TEST_F(ReportFile, ReadOnlyFileIsRefusedAndKeepsItsBytes) {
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
    expectError(error, EACCES, QStringLiteral("无法打开结果文件"), file,
                QStringLiteral("权限不够"));
    EXPECT_EQ(readBytes(file), earlier);
}

TEST_F(ReportFile, FileSizeLimitMidWriteLeavesExactlyTheEarlierBytes) {
    const QByteArray earlier(100, 'x');
    writeBytes(path(), earlier);
    constexpr rlim_t kRoom = 200;  // well inside one report, so the write is cut part way
    ASSERT_GT(golden().size(), static_cast<qsizetype>(kRoom));
    const QString file = path();
    const std::optional<FileError> error = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(earlier.size()) + kRoom, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return writeReport(calculated(kDefaultInputs), kWorkedTime, file);
    });
    expectError(error, EFBIG, QStringLiteral("无法写入结果文件"), file, QStringLiteral("文件过大"));
    EXPECT_EQ(readBytes(file), earlier);
}

TEST_F(ReportFile, TwoProcessesAppendingAtOnceLeaveWholeReportsInTheirOwnOrder) {
    constexpr int kEach = 500;
    // Every report is distinct: the writer is in As, the sequence number in the time.
    const auto report = [](int writer, int i) {
        ColumnDesign record;
        record.As = static_cast<float>(writer);
        return std::pair{record, QTime(writer, i / 60, i % 60)};
    };
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const QString file = path();
    std::vector<Child> writers;
    for (int writer = 1; writer <= 2; ++writer) {
        writers.push_back(start([&, writer]() -> std::optional<FileError> {
            // Both start together, when the parent closes the gate.
            ::close(gate[1]);
            char byte;
            while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            for (int i = 0; i < kEach; ++i) {
                const auto [record, time] = report(writer, i);
                if (auto error = writeReport(record, time, file)) return error;
            }
            return std::nullopt;
        }));
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const Child& writer : writers) EXPECT_FALSE(finish(writer));

    const QByteArray bytes = readBytes(file);
    int next[3] = {0, 0, 0};
    qsizetype at = 0;
    while (at < bytes.size()) {
        bool matched = false;
        for (int writer = 1; writer <= 2 && !matched; ++writer) {
            if (next[writer] == kEach) continue;
            const auto [record, time] = report(writer, next[writer]);
            const QByteArray expected = encodeReport(reportLines(record, time));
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
