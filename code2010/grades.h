// The material grades of the code's design method by name: concrete C15 to C80 with its design
// compressive strength (table 4.1.4-1), and the seven steels with their design strengths, modulus
// and strength class (table 4.2.3-1 as revised in 2015, and 4.2.5).
//
// A grade is read from its name with the blanks around it trimmed and the letters in either case:
// " c30 " is C30, "hrbf400" is HRBF400. Nothing else is taken: no blank inside the name ("C 30"),
// no other grade number ("C32"), no suffix ("HRB400E"). A name that is not a grade gives the
// fault UnknownConcrete or UnknownSteel holding the trimmed text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "fault.h"

namespace korvane::code2010 {

struct ConcreteGrade {
    std::string_view name;  // "C30"
    double fcu_k;           // characteristic cube strength, N/mm², the number of the grade
    double fc;              // design axial compressive strength, N/mm²
};

inline constexpr std::array<ConcreteGrade, 14> kConcreteGrades{{
    {"C15", 15, 7.2},
    {"C20", 20, 9.6},
    {"C25", 25, 11.9},
    {"C30", 30, 14.3},
    {"C35", 35, 16.7},
    {"C40", 40, 19.1},
    {"C45", 45, 21.1},
    {"C50", 50, 23.1},
    {"C55", 55, 25.3},
    {"C60", 60, 27.5},
    {"C65", 65, 29.7},
    {"C70", 70, 31.8},
    {"C75", 75, 33.8},
    {"C80", 80, 35.9},
}};

// The strength class that the minimum steel ratios are given by (8.5.1, 11.4.12).
enum class SteelClass : std::uint8_t { Below400, Class400, Class500 };

struct SteelGrade {
    std::string_view name;  // "HRB400"
    double fy;              // design tensile strength, N/mm²
    double fy_prime;        // design compressive strength f′y in a member under bending, N/mm²
    double fy_axial;        // f′y of an axially compressed member (400 for the 500 MPa steels)
    double Es;              // modulus of elasticity, N/mm²
    SteelClass strengthClass;
};

inline constexpr std::array<SteelGrade, 7> kSteelGrades{{
    {"HPB300", 270, 270, 270, 2.10e5, SteelClass::Below400},
    {"HRB335", 300, 300, 300, 2.00e5, SteelClass::Below400},
    {"HRB400", 360, 360, 360, 2.00e5, SteelClass::Class400},
    {"HRBF400", 360, 360, 360, 2.00e5, SteelClass::Class400},
    {"RRB400", 360, 360, 360, 2.00e5, SteelClass::Class400},
    {"HRB500", 435, 435, 400, 2.00e5, SteelClass::Class500},
    {"HRBF500", 435, 435, 400, 2.00e5, SteelClass::Class500},
}};

std::variant<ConcreteGrade, Fault> concreteGrade(std::string_view name);
std::variant<SteelGrade, Fault> steelGrade(std::string_view name);

// The text between the leading and trailing blanks (spaces and tabs) of `text`.
std::string_view trimmed(std::string_view text);

}  // namespace korvane::code2010
