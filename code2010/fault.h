// Why a column cannot be designed: a value, never an exception. Each fault names what it is about
// (the grade text as given, or the name of the input or figure), and reads as an English sentence
// for the results file or a Chinese one for the sheet.
#pragma once

#include <cstdint>
#include <string>

namespace korvane::code2010 {

enum class FaultKind : std::uint8_t {
    UnknownConcrete,  // subject: the trimmed grade text ("" when none was given)
    UnknownSteel,     // subject: the trimmed grade text
    NotFinite,        // subject: the input, "N", "M1", "M2", "L", "b", "h", "a_s"
    NotPositive,      // subject: the input, "N", "L", "b", "h", "a_s"
    EndMoments,       // |M1| > |M2|; subject "M1"
    CoverTooDeep,     // h ≤ 2·a_s; subject "a_s"
    NotFiniteResult,  // a figure of the design came out infinite or not a number; subject: its name
};

struct Fault {
    FaultKind kind;
    std::string subject;
    friend bool operator==(const Fault&, const Fault&) = default;
};

std::string describe(const Fault& fault);           // "N must be above 0 (compression)"
std::string describeInChinese(const Fault& fault);  // "N 应大于 0（受压为正）"

}  // namespace korvane::code2010
