/*
 * Turns a fault into one English or Chinese sentence by filling a template. The fault's kind, and
 * for some kinds its subject, picks a pair of templates; the language picks one of the two, and
 * its marks are replaced by the subject or a list of grades. The two public functions differ only
 * in the language they pass.
 */
#include "fault.h"

#include <array>
#include <string_view>

#include "grades.h"

namespace korvane::code2010 {

namespace {

// Unscoped because the values index each Wording directly: the English text must come first in
// every pair.
enum Language : std::size_t { English, Chinese };

// A fault's sentence in each language: '@' stands for the subject, '#' for the grades that may
// be given instead.
using Wording = std::array<std::string_view, 2>;

constexpr Wording kNoConcrete{"no concrete grade given", "未给混凝土强度等级"};
constexpr Wording kUnknownConcrete{"unknown concrete grade '@' (one of #)",
                                   "混凝土强度等级 @ 不在 # 之列"};
constexpr Wording kNoSteel{"no steel grade given", "未给钢筋牌号"};
constexpr Wording kUnknownSteel{"unknown steel grade '@' (one of #)", "钢筋牌号 @ 不在 # 之列"};
constexpr Wording kNotFinite{"@ is not a finite number", "@ 不是有限数"};
constexpr Wording kNoCompression{"@ must be above 0 (compression)", "@ 应大于 0（受压为正）"};
constexpr Wording kNotPositive{"@ must be above 0", "@ 应大于 0"};
constexpr Wording kEndMoments{"|M1| exceeds |M2| (M2 is the end moment of the larger magnitude)",
                              "|M1| 大于 |M2|（M2 应为绝对值较大的端弯矩）"};
constexpr Wording kCoverTooDeep{"h must exceed 2 a_s", "h 应大于 2a_s"};
constexpr Wording kNotFiniteResult{"the design gives a non-finite @", "计算所得 @ 不是有限数"};
constexpr Wording kUnknownFault{"unknown fault", "未知错误"};

constexpr Wording kConcreteChoices{"C15 to C80 in steps of 5", "C15～C80"};
constexpr Wording kListSeparator{" ", "、"};

// The reference stays valid after the call, since every Wording has static storage.
const Wording& wording(const Fault& fault) {
    const bool none = fault.subject.empty();
    switch (fault.kind) {
        case FaultKind::UnknownConcrete:
            return none ? kNoConcrete : kUnknownConcrete;
        case FaultKind::UnknownSteel:
            return none ? kNoSteel : kUnknownSteel;
        case FaultKind::NotFinite:
            return kNotFinite;
        case FaultKind::NotPositive:
            // Only the axial force has a sign convention to explain: "N" adds "(compression)",
            // while "b" gives "b must be above 0".
            return fault.subject == "N" ? kNoCompression : kNotPositive;
        case FaultKind::EndMoments:
            return kEndMoments;
        case FaultKind::CoverTooDeep:
            return kCoverTooDeep;
        case FaultKind::NotFiniteResult:
            return kNotFiniteResult;
    }
    return kUnknownFault;
}

// The grades a fault about `kind` offers instead.
std::string choices(FaultKind kind, Language language) {
    if (kind != FaultKind::UnknownSteel) return std::string(kConcreteChoices[language]);
    std::string text;
    for (const SteelGrade& grade : kSteelGrades) {
        // Text is still empty at the first grade, so no separator leads the list.
        if (!text.empty()) text += kListSeparator[language];
        text += grade.name;
    }
    return text;
}

std::string sentence(const Fault& fault, Language language) {
    std::string text;
    // Going byte by byte keeps the Chinese intact, as no byte of a multibyte UTF-8 character
    // equals '@' or '#'. Inserted text is not scanned again, so an '@' in the subject stays as
    // given.
    for (const char c : wording(fault)[language]) {
        if (c == '@')
            text += fault.subject;
        else if (c == '#')
            text += choices(fault.kind, language);
        else
            text += c;
    }
    return text;
}

}  // namespace

std::string describe(const Fault& fault) {
    return sentence(fault, English);
}

std::string describeInChinese(const Fault& fault) {
    return sentence(fault, Chinese);
}

}  // namespace korvane::code2010
