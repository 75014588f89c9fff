// The manual pages of korvane-batch, English and Chinese, give every option of the help an entry of
// its own, since both must tell the whole command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"
#include "tool_run.h"

namespace korvane::batch::test {
namespace {

// The options at the start of the help's lines, "--check" from "  --check ...".
std::vector<std::string> optionsOfTheHelp() {
    std::vector<std::string> options;
    const std::string help = helpText();
    for (std::size_t at = 0; (at = help.find("\n  --", at)) != std::string::npos; ++at) {
        const std::size_t begin = at + 3;
        options.push_back(help.substr(begin, help.find_first_of(" \n", begin) - begin));
    }
    return options;
}

// A page's text with roff's minus signs as the hyphens they are.
std::string pageText(const std::string& page) {
    const std::string roff = slurp(pathFromUtf8(std::string(KORVANE_MAN_PAGES) + "/" + page));
    std::string text;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] == '\\' && i + 1 < roff.size() && roff[i + 1] == '-') ++i;
        text += roff[i];
    }
    return text;
}

TEST(ManPage, NamesEveryOptionOfTheHelp) {
    const std::vector<std::string> options = optionsOfTheHelp();
    ASSERT_GE(options.size(), 7u);
    for (const char* page : {"korvane-batch.1", "zh_CN/korvane-batch.1"}) {
        const std::string text = pageText(page);
        ASSERT_FALSE(text.empty()) << page;
        // An entry of its own: a tagged paragraph headed by the option, with its value if any.
        for (const std::string& option : options) {
            const bool entry = text.find(".TP\n.B " + option + "\n") != std::string::npos ||
                               text.find(".TP\n.BI " + option + " ") != std::string::npos;
            EXPECT_TRUE(entry) << page << ": " << option;
        }
    }
}

}  // namespace
}  // namespace korvane::batch::test
