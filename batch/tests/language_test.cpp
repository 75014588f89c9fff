// The language of the tool's words: which of the user's languages decides, the system's list of
// them, and the tool itself answering in English and in Chinese. The CSV stays English in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "language.h"
#include "system_io.h"
#include "tool_run.h"

namespace korvane::batch {
namespace {

TEST(Language, FirstLanguageTheToolSpeaksDecides) {
    const struct {
        std::vector<std::string> preferred;
        Language language;
    } cases[] = {
        {{"zh_CN.UTF-8"}, Language::Chinese},
        {{"zh-CN"}, Language::Chinese},  // Windows writes the tag with a hyphen
        {{"zh_TW"}, Language::Chinese},
        {{"zh"}, Language::Chinese},
        {{"en_US.UTF-8"}, Language::English},
        {{"C.UTF-8"}, Language::English},
        {{"C"}, Language::English},
        {{"POSIX"}, Language::English},
        {{"fr_FR", "zh_CN"}, Language::Chinese},  // no French catalogue: the next one counts
        {{"en_GB", "zh_CN"}, Language::English},
        {{"de", "fr"}, Language::English},
        {{"zhx"}, Language::English},  // not a tag of Chinese
        {{}, Language::English},
    };
    for (const auto& c : cases) {
        std::string list;
        for (const std::string& tag : c.preferred) list += tag + " ";
        EXPECT_EQ(languageFor(c.preferred), c.language) << list;
    }
}

#ifndef _WIN32
// The variables of the locale as a test sets them, put back as they were afterwards.
class LocaleVariables {
  public:
    explicit LocaleVariables(const std::map<std::string, std::string>& values) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto value = values.find(name);
            if (value == values.end())
                unsetenv(name);
            else
                setenv(name, value->second.c_str(), 1);
        }
    }
    ~LocaleVariables() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

  private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(UserLanguages, FollowGettextsOrder) {
    using Values = std::map<std::string, std::string>;
    const struct {
        Values values;
        std::vector<std::string> languages;
    } cases[] = {
        {{}, {"C"}},
        {{{"LANG", "zh_CN.UTF-8"}}, {"zh_CN.UTF-8"}},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en_US.UTF-8"}},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.GB18030"}}, {"zh_CN.GB18030"}},
        {{{"LANG", ""}, {"LC_ALL", ""}}, {"C"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, {"zh_CN", "en", "en_US.UTF-8"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":zh::"}}, {"zh", "en_US.UTF-8"}},
        // A script's LC_ALL=C asks for the untranslated words, whatever LANGUAGE says.
        {{{"LC_ALL", "C"}, {"LANGUAGE", "zh_CN"}}, {"C"}},
        {{{"LANGUAGE", "zh_CN"}}, {"C"}},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "zh_CN"}}, {"POSIX"}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "zh_CN"}}, {"zh_CN", "C.UTF-8"}},
    };
    for (const auto& c : cases) {
        const LocaleVariables set(c.values);
        std::string given;
        for (const auto& [name, value] : c.values) given += name + "=" + value + " ";
        EXPECT_EQ(sys::userLanguages(), c.languages) << given;
    }
}
#endif

}  // namespace
}  // namespace korvane::batch

namespace korvane::batch::test {
namespace {

// The language of the user that runs the tests, as the test runner gives it: zh or en in
// KORVANE_TEST_USER_LANGUAGE (batch/tests/CMakeLists.txt runs the tests as both), else what the
// system says.
Language languageOfTheUser() {
    const char* given = std::getenv("KORVANE_TEST_USER_LANGUAGE");
    if (given && *given) return languageFor({given});
    return languageFor(sys::userLanguages());
}

// Windows gives no way to set the interface language of one child process: there the tool is run
// as the user that runs the tests. POSIX systems take it from the environment.
TEST(BatchLanguage, SpeaksTheLanguageOfItsUser) {
    const bool chinese = languageOfTheUser() == Language::Chinese;
    const ToolRun help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.starts_with("用法：korvane-batch [--check]"), chinese) << help.out;
    EXPECT_EQ(help.out.starts_with("Usage: korvane-batch [--check]"), !chinese) << help.out;
    const ToolRun error = runTool({"--bogus"});
    EXPECT_EQ(error.status, 2);
    EXPECT_EQ(error.err, chinese ? "korvane-batch: 未知选项 '--bogus'\n"
                                   "请运行 'korvane-batch --help' 查看用法。\n"
                                 : "korvane-batch: unknown option '--bogus'\n"
                                   "Try 'korvane-batch --help'.\n");
}

#ifndef _WIN32
// The tool run with the user's language given as LC_ALL, put back afterwards.
ToolRun runIn(const char* locale, const std::vector<std::string>& args,
              const std::string& input = {}) {
    const char* old = std::getenv("LC_ALL");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("LC_ALL", locale, 1);
    ToolRun run = runTool(args, input);
    if (saved)
        setenv("LC_ALL", saved->c_str(), 1);
    else
        unsetenv("LC_ALL");
    return run;
}

constexpr const char* kChinese = "zh_CN.UTF-8";
constexpr const char* kEnglish = "en_US.UTF-8";

TEST(BatchLanguage, HelpInEachLanguageFromOneTable) {
    const ToolRun english = runIn(kEnglish, {"--help"});
    const ToolRun chinese = runIn(kChinese, {"--help"});
    EXPECT_EQ(english.status, 0);
    EXPECT_EQ(chinese.status, 0);
    EXPECT_NE(english.out.find("Usage: korvane-batch [--check]"), std::string::npos);
    EXPECT_NE(chinese.out.find("用法：korvane-batch [--check]"), std::string::npos);
    EXPECT_NE(chinese.out.find("显示本帮助并退出"), std::string::npos);
    // The same options and the same lists of columns, which stay as the CSV names them.
    for (const char* word :
         {"--check", "--sheet SHEET", "--bars LIST", "--jobs N", "--code YEAR", "--help",
          "--version", "As_min,As_req,governs", "zeta_b", "second_order", "12,14,16,18,20"}) {
        EXPECT_NE(english.out.find(word), std::string::npos) << word;
        EXPECT_NE(chinese.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(chinese.out.find("Usage"), std::string::npos);
}

// A run that fails with status 2, and a part of its standard error in each language.
struct MessageCase {
    std::vector<std::string> args;
    std::string input;
    std::string english;
    std::string chinese;
};

void expectInBothLanguages(std::span<const MessageCase> cases) {
    for (const MessageCase& c : cases) {
        const ToolRun english = runIn(kEnglish, c.args, c.input);
        const ToolRun chinese = runIn(kChinese, c.args, c.input);
        EXPECT_EQ(english.status, 2);
        EXPECT_EQ(chinese.status, 2);
        EXPECT_NE(english.err.find(c.english), std::string::npos) << english.err;
        EXPECT_NE(chinese.err.find(c.chinese), std::string::npos) << chinese.err;
    }
}

TEST(BatchLanguage, MessagesInTheUsersLanguage) {
    const MessageCase cases[] = {
        {{"--bogus"},
         "",
         "korvane-batch: unknown option '--bogus'\nTry 'korvane-batch --help'.\n",
         "korvane-batch: 未知选项 '--bogus'\n请运行 'korvane-batch --help' 查看用法。\n"},
        {{"--jobs", "0"},
         "",
         "korvane-batch: --jobs takes a whole number of threads from 1 to 256; not '0'\n",
         "korvane-batch: --jobs 取 1 到 256 之间的整数线程数；不能是 '0'\n"},
        {{},
         "",
         "korvane-batch: <stdin>:1: the input is empty; the first row must be the header\n",
         "korvane-batch: <stdin>:1: 输入是空的；第一行必须是表头\n"},
        {{}, "N,M\n", "the header lacks the input column(s) L, b, h", "表头缺少输入列 L, b, h"},
        {{},
         "N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n1,2\n",
         "<stdin>:2: the row has 2 fields where the header has 11",
         "<stdin>:2: 这一行有 2 个字段，而表头有 11 个"},
        {{"no-such-schedule.csv"},
         "",
         "korvane-batch: cannot open no-such-schedule.csv: ",
         "korvane-batch: 无法打开 no-such-schedule.csv："},
    };
    expectInBothLanguages(cases);
}

// The workbook reader's, the sheet's and the options' own words, in both languages; the system's
// reason stays in its own words.
TEST(BatchLanguage, WorkbookAndSheetMessagesInTheUsersLanguage) {
    const std::string notAZip = scratchPath("not-a-zip.xlsx").string();
    const std::string oldExcel = scratchPath("old-excel.xlsx").string();
    std::ofstream(notAZip, std::ios::binary) << "N,M\n";
    std::ofstream(oldExcel, std::ios::binary) << "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    const std::string header = "N,M,L,b,h,fc,fy,a_s,eps_u,Es,zeta_b\n";
    const MessageCase cases[] = {
        {{notAZip},
         "",
         ": not an Excel workbook (.xlsx): not a zip archive\n",
         ": 不是 Excel 工作簿（.xlsx）：不是 zip 压缩包\n"},
        {{oldExcel},
         "",
         ": not an Excel workbook (.xlsx): an Excel 97-2003 workbook (.xls) or an encrypted one; "
         "save it without a password as an Excel workbook (.xlsx)\n",
         ": 不是 Excel 工作簿（.xlsx）：这是 Excel 97-2003 工作簿（.xls）或加密的工作簿；"
         "请不设密码另存为 Excel 工作簿（.xlsx）\n"},
        {{"--governing", "nope"},
         header,
         "korvane-batch: <stdin>:1: the header has no column nope for --governing, which names a "
         "carried column such as the column mark, not an input\n",
         "korvane-batch: <stdin>:1: 表头没有 --governing 所指的列 nope；--governing "
         "指的是随行带出的列（如柱号），而不是输入列\n"},
        {{"--title", "T"},
         "",
         "korvane-batch: --title is for the sheet: give --sheet with it\n",
         "korvane-batch: --title 用于计算书：请同时给出 --sheet\n"},
        {{"--project", "P"},
         "",
         "korvane-batch: --project is for the sheet: give --sheet with it\n",
         "korvane-batch: --project 用于计算书：请同时给出 --sheet\n"},
        {{"--sheet", "no-such-folder/sheet.html"},
         header,
         "korvane-batch: cannot write the sheet no-such-folder/sheet.html: ",
         "korvane-batch: 无法写入计算书 no-such-folder/sheet.html："},
    };
    expectInBothLanguages(cases);
}

TEST(BatchLanguage, ResultsStayEnglishForScripts) {
    const std::string schedule = slurp(KORVANE_SAMPLE);
    const ToolRun english = runIn(kEnglish, {"--check"}, schedule);
    const ToolRun chinese = runIn(kChinese, {"--check"}, schedule);
    EXPECT_EQ(chinese, english);
    EXPECT_NE(chinese.out.find(",large,"), std::string::npos);
}

#endif

}  // namespace
}  // namespace korvane::batch::test
