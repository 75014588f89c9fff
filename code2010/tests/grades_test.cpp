#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "grades.h"

namespace korvane::code2010 {
namespace {

struct Reading {
    std::string_view text;
    std::string_view grade;  // the grade it reads as; empty for a fault
};

// Each text read as a grade of `read`'s table, or as the fault `unknown`.
template <class Grade, class Read>
void expectReadings(Read read, std::span<const Reading> readings, FaultKind unknown) {
    for (const Reading& reading : readings) {
        const auto grade = read(reading.text);
        if (reading.grade.empty()) {
            ASSERT_TRUE(std::holds_alternative<Fault>(grade)) << "'" << reading.text << "'";
            EXPECT_EQ(std::get<Fault>(grade).kind, unknown);
        } else {
            ASSERT_TRUE(std::holds_alternative<Grade>(grade)) << "'" << reading.text << "'";
            EXPECT_EQ(std::get<Grade>(grade).name, reading.grade);
        }
    }
}

// Blanks around the name and the case of its letters do not matter; anything else does.
TEST(ConcreteGrade, IsReadByItsNameTrimmedInEitherCase) {
    constexpr Reading kReadings[] = {
        {"C30", "C30"}, {"c30", "C30"}, {" C30", "C30"}, {"C30\t ", "C30"}, {"\tc80 ", "C80"},
        {"C15", "C15"}, {"C32", ""},    {"C 30", ""},    {"C30.0", ""},     {"30", ""},
        {"CC30", ""},   {"C300", ""},   {"C10", ""},     {"C85", ""},       {"", ""},
        {"   ", ""},    {"C30\n", ""},  {"Ｃ30", ""},
    };
    expectReadings<ConcreteGrade>(concreteGrade, kReadings, FaultKind::UnknownConcrete);
}

TEST(SteelGrade, IsReadByItsNameTrimmedInEitherCase) {
    constexpr Reading kReadings[] = {
        {"HRB400", "HRB400"}, {"hrb400", "HRB400"}, {" HrbF400 ", "HRBF400"},
        {"rrb400", "RRB400"}, {"HPB300", "HPB300"}, {"hrbf500\t", "HRBF500"},
        {"HRB400E", ""},      {"HRB 400", ""},      {"HRB450", ""},
        {"HPB235", ""},       {"400", ""},          {"", ""},
    };
    expectReadings<SteelGrade>(steelGrade, kReadings, FaultKind::UnknownSteel);
}

// The fault keeps the text as the engineer typed it, blanks trimmed, letters as they were.
TEST(Grades, AFaultHoldsTheTrimmedText) {
    EXPECT_EQ(std::get<Fault>(concreteGrade("  c33 ")), (Fault{FaultKind::UnknownConcrete, "c33"}));
    EXPECT_EQ(std::get<Fault>(steelGrade("\tHRB400E")),
              (Fault{FaultKind::UnknownSteel, "HRB400E"}));
}

// fcu,k is the grade's number, for every grade.
TEST(ConcreteGrade, TheCubeStrengthIsTheNumberOfTheGrade) {
    for (const ConcreteGrade& grade : kConcreteGrades)
        EXPECT_EQ(grade.name.substr(1), std::to_string(static_cast<int>(grade.fcu_k)));
}

struct SteelFigures {
    std::string_view name;
    double fy, fy_prime, fy_axial, Es;
    SteelClass strengthClass;
};

// Table 4.2.3-1 as revised in 2015, and 4.2.5.
TEST(SteelGrade, TakesTheFiguresOfTheRevisedTable) {
    constexpr SteelFigures kFigures[] = {
        {"HPB300", 270, 270, 270, 2.1e5, SteelClass::Below400},
        {"HRB335", 300, 300, 300, 2.0e5, SteelClass::Below400},
        {"HRB400", 360, 360, 360, 2.0e5, SteelClass::Class400},
        {"HRBF400", 360, 360, 360, 2.0e5, SteelClass::Class400},
        {"RRB400", 360, 360, 360, 2.0e5, SteelClass::Class400},
        {"HRB500", 435, 435, 400, 2.0e5, SteelClass::Class500},
        {"HRBF500", 435, 435, 400, 2.0e5, SteelClass::Class500},
    };
    for (const SteelFigures& expected : kFigures) {
        const SteelGrade steel = std::get<SteelGrade>(steelGrade(expected.name));
        EXPECT_EQ(steel.fy, expected.fy) << expected.name;
        EXPECT_EQ(steel.fy_prime, expected.fy_prime) << expected.name;
        EXPECT_EQ(steel.fy_axial, expected.fy_axial) << expected.name;
        EXPECT_EQ(steel.Es, expected.Es) << expected.name;
        EXPECT_EQ(steel.strengthClass, expected.strengthClass) << expected.name;
    }
}

}  // namespace
}  // namespace korvane::code2010
