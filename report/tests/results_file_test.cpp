// The results-file append's decisions, over scripted system calls: after a failed write or flush
// the file is cut back only while it ends with this report's bytes, a cut-back that fails says
// that part of the report remains, a file made for a failed first report goes again, and a file
// that another writer's failed first report removed is opened afresh; an open that fails on a
// missing drive or through a symbolic link that leads nowhere says so.
#include <QDir>

#include <gtest/gtest.h>

#include "report.h"
#include "results_file_system_fake.h"

using namespace korvane;
using test::fakeFile;
using test::kDiskFull;
using test::kInputOutput;
using test::kNoSuchDrive;
using test::kNoSuchFile;

namespace {

constexpr std::size_t kReportBytes = 377;
const QString kPath = QStringLiteral("/fake/1柱子钢筋计算结果.txt");

// The message for a failed step whose text holds %1 for the path.
QString failed(const char* step, const char* reason) {
    return QString::fromUtf8(step).arg(QDir::toNativeSeparators(kPath)) + u'：' +
           QString::fromUtf8(reason);
}

const QString kWriteFailed = failed("无法写入结果文件 %1", "磁盘空间不足");
const QString kFlushFailed = failed("无法把结果文件 %1 写入磁盘", "输入/输出错误");
const QString kOthersWrote = QStringLiteral("；另一个程序同时写入了文件，报告的一部分留在了文件中");
const QString kPartRemains = QStringLiteral("；报告的一部分留在了文件中");

struct Outcome {
    std::optional<int> number = std::nullopt;  // the error's, or none when the report went in
    QString description = {};
    std::optional<std::uint64_t> cutBackTo = std::nullopt;  // none: no cut-back was tried
    bool removed = false;
    int opens = 1;
    std::uint64_t length = 0;  // the file's length afterwards
};

struct Case {
    const char* name;
    test::FakeResultsFile setUp;
    Outcome outcome;
};

// Cases show by their names in test lists and failures.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Append : public ::testing::TestWithParam<Case> {};

TEST_P(Append, LeavesTheFileWholeOrSaysWhatRemains) {
    const Case& c = GetParam();
    fakeFile = c.setUp;
    const std::optional<FileError> error =
        appendToResultsFile(kPath, QByteArray(static_cast<qsizetype>(kReportBytes), 'r'));
    const Outcome& expected = c.outcome;
    ASSERT_EQ(error.has_value(), expected.number.has_value());
    if (error) {
        EXPECT_EQ(error->number, *expected.number);
        EXPECT_EQ(error->description.toStdString(), expected.description.toStdString());
    }
    EXPECT_EQ(fakeFile.cutBackTo, expected.cutBackTo);
    EXPECT_EQ(fakeFile.removed, expected.removed);
    EXPECT_EQ(fakeFile.opens, expected.opens);
    EXPECT_EQ(fakeFile.length, expected.length);
}

// A file of `length` bytes (none: the append makes it) with room for `room` more.
test::FakeResultsFile file(std::optional<std::uint64_t> length, std::size_t room = SIZE_MAX) {
    test::FakeResultsFile f;
    f.exists = length.has_value();
    f.length = length.value_or(0);
    f.roomForBytes = room;
    f.writeError = kDiskFull;
    return f;
}

test::FakeResultsFile othersAppend(test::FakeResultsFile f, std::uint64_t bytes) {
    f.othersAppendAfterTheFailure = bytes;
    return f;
}

test::FakeResultsFile flushFails(test::FakeResultsFile f) {
    f.flushError = kInputOutput;
    return f;
}

test::FakeResultsFile cutBackFails(test::FakeResultsFile f) {
    f.cutBackError = kInputOutput;
    return f;
}

test::FakeResultsFile removedByAnother(test::FakeResultsFile f, int times) {
    f.removedByAnotherWriter = times;
    return f;
}

constexpr std::uint64_t kWhole = kReportBytes;

INSTANTIATE_TEST_SUITE_P(
    AfterAFailedWrite, Append,
    ::testing::Values(
        Case{"part_written", file(1000, 100),
             {.number = kDiskFull, .description = kWriteFailed, .cutBackTo = 1000, .length = 1000}},
        Case{"nothing_written", file(1000, 0),
             {.number = kDiskFull, .description = kWriteFailed, .length = 1000}},
        Case{"another_appended_meanwhile", othersAppend(file(1000, 100), 40),
             {.number = kDiskFull, .description = kWriteFailed + kOthersWrote, .length = 1140}},
        Case{"first_report", file(std::nullopt, 100),
             {.number = kDiskFull, .description = kWriteFailed, .cutBackTo = 0, .removed = true}},
        Case{"first_report_another_appended", othersAppend(file(std::nullopt, 100), 40),
             {.number = kDiskFull, .description = kWriteFailed + kOthersWrote, .length = 140}},
        Case{"existing_empty_file", file(0, 100),
             {.number = kDiskFull, .description = kWriteFailed, .cutBackTo = 0}},
        Case{"cut_back_fails", cutBackFails(file(1000, 100)),
             {.number = kDiskFull,
              .description = kWriteFailed + kPartRemains,
              .cutBackTo = 1000,
              .length = 1100}},
        Case{"first_report_cut_back_fails", cutBackFails(file(std::nullopt, 100)),
             {.number = kDiskFull,
              .description = kWriteFailed + kPartRemains,
              .cutBackTo = 0,
              .length = 100}}),
    [](const auto& order) { return std::string(order.param.name); });

INSTANTIATE_TEST_SUITE_P(
    AfterAFailedFlush, Append,
    ::testing::Values(
        Case{"whole_report_cut_back", flushFails(file(1000)),
             {.number = kInputOutput,
              .description = kFlushFailed,
              .cutBackTo = 1000,
              .length = 1000}},
        Case{"first_report", flushFails(file(std::nullopt)),
             {.number = kInputOutput,
              .description = kFlushFailed,
              .cutBackTo = 0,
              .removed = true}},
        Case{"another_appended_meanwhile", othersAppend(flushFails(file(1000)), 40),
             {.number = kInputOutput,
              .description = kFlushFailed + kOthersWrote,
              .length = 1000 + kWhole + 40}},
        Case{"cut_back_fails", cutBackFails(flushFails(file(1000))),
             {.number = kInputOutput,
              .description = kFlushFailed + kPartRemains,
              .cutBackTo = 1000,
              .length = 1000 + kWhole}}),
    [](const auto& order) { return std::string(order.param.name); });

// Another writer made the file, and its first report failed while this one waited for the lock:
// the report goes into a file made anew, which is this report's own if it fails in turn.
INSTANTIATE_TEST_SUITE_P(
    AfterAnotherWritersFailedFirstReport, Append,
    ::testing::Values(
        Case{"reopened", removedByAnother(file(1000), 1), {.opens = 2, .length = kWhole}},
        Case{"reopened_twice", removedByAnother(file(1000), 2), {.opens = 3, .length = kWhole}},
        Case{"reopened_then_write_fails", removedByAnother(file(1000, 100), 1),
             {.number = kDiskFull,
              .description = kWriteFailed,
              .cutBackTo = 0,
              .removed = true,
              .opens = 2}}),
    [](const auto& order) { return std::string(order.param.name); });

// An open that finds nothing at the path names what is missing, when it is a drive (with the
// command that maps one) or the target of a symbolic link, and otherwise gives the system's reason.
TEST(OpenFailure, NamesAMissingDriveOrALinksMissingTarget) {
    const QString onD = QStringLiteral("d:\\1柱子钢筋计算结果.txt");
    const QString mapD = QStringLiteral("没有 D: 驱动器，可用 subst D: C:\\某文件夹 映射一个");
    const QString notThere = QStringLiteral("没有那个文件或目录");
    const auto fails = [](int number, const char* missingDrives = "", const char* linkTarget = "") {
        test::FakeResultsFile f;
        f.openError = number;
        f.missingDrives = QString::fromLatin1(missingDrives);
        f.danglingLinkTarget = QString::fromUtf8(linkTarget);
        return f;
    };
    const struct {
        const char* name;
        QString path;
        test::FakeResultsFile setUp;
        QString reason;
    } cases[] = {
        {"drive missing", onD, fails(kNoSuchFile, "D"), mapD},
        {"drive missing, said by the system", onD, fails(kNoSuchDrive, "D"), mapD},
        {"capital letter, slashes", QStringLiteral("E:/报告/1.txt"), fails(kNoSuchFile, "DE"),
         QStringLiteral("没有 E: 驱动器，可用 subst E: C:\\某文件夹 映射一个")},
        {"drive there, folder missing", onD, fails(kNoSuchFile, "E"), notThere},
        {"no drive letter", kPath, fails(kNoSuchFile, "D"), notThere},
        {"not a letter before the colon", QStringLiteral("1:\\1.txt"), fails(kNoSuchFile, "D"),
         notThere},
        {"another system's drive reason", QStringLiteral("\\\\server\\1.txt"),
         fails(kNoSuchDrive), QStringLiteral("没有那个驱动器")},
        {"link to nothing", kPath, fails(kNoSuchFile, "", "/fake/missing/1.txt"),
         QStringLiteral("这是一个符号链接，它指向的 %1 不存在")
             .arg(QDir::toNativeSeparators(QStringLiteral("/fake/missing/1.txt")))},
        {"link, another reason", kPath, fails(kInputOutput, "", "/fake/missing/1.txt"),
         QStringLiteral("输入/输出错误")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakeFile = c.setUp;
        const std::optional<FileError> error = appendToResultsFile(c.path, "report\r\n");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number, c.setUp.openError);
        EXPECT_EQ(error->description.toStdString(),
                  (QStringLiteral("无法打开结果文件 ") + QDir::toNativeSeparators(c.path) + u'：' + c.reason)
                      .toStdString());
        EXPECT_FALSE(fakeFile.removed);
    }
}

}  // namespace
