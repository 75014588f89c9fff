// The results-file append's decisions after a failed write, over scripted system calls: the
// cut-back happens only while the file ends with this report's bytes, and a file made for a failed
// first report goes again.
#include <QDir>

#include <gtest/gtest.h>

#include "report.h"
#include "results_file_fake_system.h"

using namespace korvane;
using test::fakeFile;

namespace {

// Each case loads a scripted file state, appends a 377-byte report and compares the returned
// error, the cut-back length and the removal with what it expects. The room is at most 100 bytes,
// so the report never fits. The number is the one that the fake's `reasonOf` maps to `DiskFull`.
constexpr int kDiskFull = 28;
const QString kPath = QStringLiteral("/fake/1柱子钢筋计算结果.txt");
const QString kDiskFullText = QStringLiteral("无法写入结果文件 ") +
                              QDir::toNativeSeparators(kPath) + QStringLiteral("：磁盘空间不足");

struct Case {
    const char* name;
    test::FakeResultsFile setUp;
    // Empty means that no cut-back may happen, unlike 0, which is a cut to an empty file.
    std::optional<std::uint64_t> cutBackTo;
    bool removed;
    QString description;
};

// Cases show by their names in test lists and failures.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class AfterAFailedWrite : public ::testing::TestWithParam<Case> {};

TEST_P(AfterAFailedWrite, CutsBackOnlyItsOwnBytes) {
    const Case& c = GetParam();
    // Replaces the whole shared record, so `cutBackTo` and `removed` from an earlier case cannot
    // linger.
    fakeFile = c.setUp;
    const std::optional<FileError> error = appendToResultsFile(kPath, QByteArray(377, 'r'));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, kDiskFull);
    EXPECT_EQ(error->description.toStdString(), c.description.toStdString());
    EXPECT_EQ(fakeFile.cutBackTo, c.cutBackTo);
    EXPECT_EQ(fakeFile.removed, c.removed);
}

test::FakeResultsFile file(std::uint64_t length, bool exists, std::size_t room,
                           std::uint64_t othersAppend) {
    test::FakeResultsFile f;
    f.length = length;
    f.exists = exists;
    f.roomForBytes = room;
    f.writeError = kDiskFull;
    f.othersAppendAfterTheFailure = othersAppend;
    return f;
}

const QString kOthersText =
    kDiskFullText + QStringLiteral("；另一个程序同时写入了文件，报告的一部分留在了文件中");

// From 1000 bytes with room for 100, the failed append leaves 1100, to be cut back to 1000. With
// 40 foreign bytes the length is 1140, so nothing may be cut. A file the append made is cut to 0
// and removed; one that was already there and empty is cut to 0 but stays.
INSTANTIATE_TEST_SUITE_P(
    Orders, AfterAFailedWrite,
    ::testing::Values(Case{"part_written", file(1000, true, 100, 0), 1000, false, kDiskFullText},
                      Case{"nothing_written", file(1000, true, 0, 0), std::nullopt, false,
                           kDiskFullText},
                      Case{"another_appended_meanwhile", file(1000, true, 100, 40), std::nullopt,
                           false, kOthersText},
                      Case{"first_report", file(0, false, 100, 0), 0, true, kDiskFullText},
                      Case{"first_report_another_appended", file(0, false, 100, 40), std::nullopt,
                           false, kOthersText},
                      Case{"existing_empty_file", file(0, true, 100, 0), 0, false, kDiskFullText}),
    [](const auto& order) { return std::string(order.param.name); });

}  // namespace
