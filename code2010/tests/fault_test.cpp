/*
 * Pins the exact English and Chinese sentence that describe and describeInChinese give for a
 * fault, then checks that the English ones can stand in a comma-separated file as they are. Both
 * tests build faults directly from a kind and a subject, without running a design.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fault.h"

namespace korvane::code2010 {
namespace {

struct Text {
    FaultKind kind;
    std::string_view subject;
    std::string_view english;
    std::string_view chinese;
};

// The texts a results file and a sheet give for each fault.
TEST(Fault, ReadsAsASentenceInEachLanguage) {
    // The subject can change the sentence, not just fill it: an empty grade name has its own
    // wording, and N adds a note on compression that b does not have.
    constexpr Text kTexts[] = {
        {FaultKind::UnknownConcrete, "C33",
         "unknown concrete grade 'C33' (one of C15 to C80 in steps of 5)",
         "混凝土强度等级 C33 不在 C15～C80 之列"},
        {FaultKind::UnknownConcrete, "", "no concrete grade given", "未给混凝土强度等级"},
        {FaultKind::UnknownSteel, "HRB450",
         "unknown steel grade 'HRB450' (one of HPB300 HRB335 HRB400 HRBF400 RRB400 HRB500 "
         "HRBF500)",
         "钢筋牌号 HRB450 不在 HPB300、HRB335、HRB400、HRBF400、RRB400、HRB500、HRBF500 之列"},
        {FaultKind::UnknownSteel, "", "no steel grade given", "未给钢筋牌号"},
        {FaultKind::NotFinite, "M2", "M2 is not a finite number", "M2 不是有限数"},
        {FaultKind::NotPositive, "N", "N must be above 0 (compression)", "N 应大于 0（受压为正）"},
        {FaultKind::NotPositive, "b", "b must be above 0", "b 应大于 0"},
        {FaultKind::EndMoments, "M1",
         "|M1| exceeds |M2| (M2 is the end moment of the larger magnitude)",
         "|M1| 大于 |M2|（M2 应为绝对值较大的端弯矩）"},
        {FaultKind::CoverTooDeep, "a_s", "h must exceed 2 a_s", "h 应大于 2a_s"},
        {FaultKind::NotFiniteResult, "A", "the design gives a non-finite A",
         "计算所得 A 不是有限数"},
    };
    for (const Text& text : kTexts) {
        const Fault fault{text.kind, std::string(text.subject)};
        EXPECT_EQ(describe(fault), text.english);
        EXPECT_EQ(describeInChinese(fault), text.chinese);
    }
}

// The results file is comma-separated: no English fault text holds a comma or a double quote.
TEST(Fault, EnglishTextsNeedNoQuotingInTheResultsFile) {
    // Counts through the enumerators by number, so NotFiniteResult must stay the last and the
    // values must have no gaps; a kind added after it would go unchecked.
    for (int kind = 0; kind <= static_cast<int>(FaultKind::NotFiniteResult); ++kind) {
        const std::string text = describe({static_cast<FaultKind>(kind), "x"});
        EXPECT_EQ(text.find_first_of(",\""), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace korvane::code2010
