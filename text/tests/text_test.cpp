// The place holders of a text: in any order, repeated, and those that stay as written.
#include "text.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct FillCase {
    const char* pattern;
    std::vector<std::string> values;
    const char* filled;
};

TEST(Fill, PlacesEachValueWhereItsNumberStands) {
    const FillCase cases[] = {
        {"cannot open %1: %2", {"a.csv", "No such file"}, "cannot open a.csv: No such file"},
        {"%2 的 %1", {"a", "b"}, "b 的 a"},  // a translation may turn the order round
        {"%1 and %1", {"x"}, "x and x"},
        {"no value for %2", {"x"}, "no value for %2"},
        {"100% and %0 and %", {"x"}, "100% and %0 and %"},
        {"%1", {"%2"}, "%2"},  // a value is not read again for place holders
        {"", {}, ""},
    };
    for (const FillCase& c : cases) EXPECT_EQ(fill(c.pattern, c.values), c.filled) << c.pattern;
}

TEST(Fill, EnglishOfAMessageIsItsSourceFilledIn) {
    const Message message(KORVANE_TEXT("test", "the row has %1 fields"), {"3"});
    EXPECT_EQ(message.english(), "the row has 3 fields");
    EXPECT_STREQ(message.text.context, "test");
}

}  // namespace
}  // namespace korvane
