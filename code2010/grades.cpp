#include "grades.h"

#include <algorithm>

namespace korvane::code2010 {

namespace {

// The ASCII letters in capitals, whatever the locale; other bytes as they are.
constexpr char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return capital(x) == capital(y);
           });
}

// The grade of `table` that `name` names, or the fault that names the text.
template <class Grade, std::size_t Count>
std::variant<Grade, Fault> lookUp(const std::array<Grade, Count>& table, FaultKind unknown,
                                  std::string_view name) {
    const std::string_view text = trimmed(name);
    for (const Grade& grade : table)
        if (sameLetters(grade.name, text)) return grade;
    return Fault{unknown, std::string(text)};
}

}  // namespace

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::variant<ConcreteGrade, Fault> concreteGrade(std::string_view name) {
    return lookUp(kConcreteGrades, FaultKind::UnknownConcrete, name);
}

std::variant<SteelGrade, Fault> steelGrade(std::string_view name) {
    return lookUp(kSteelGrades, FaultKind::UnknownSteel, name);
}

}  // namespace korvane::code2010
