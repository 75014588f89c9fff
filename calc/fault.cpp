/*
 * Turns a fault's kind and quantity into text, in English or Chinese. Names and symbols come from
 * the record's field descriptions, through a table built at compile time and indexed by the
 * quantity's value. Both descriptions take the name from quantityName, so they call a quantity the
 * same, and a value outside its enumeration gets a fallback text.
 */
#include "fault.h"

namespace korvane {

namespace {

// Each quantity's field description, looked up once when compiling.
constexpr std::array<const FieldInfo*, kQuantities.size()> kQuantityFields = [] {
    std::array<const FieldInfo*, kQuantities.size()> fields{};
    // Entry i belongs to the quantity of value i, because fault.h asserts that kQuantities stands
    // in enumerator order.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = &fieldInfo(kQuantities[i].field);
    return fields;
}();

// Null for a value outside the enumeration, which only a cast can make.
const FieldInfo* fieldOf(Quantity quantity) {
    const auto index = static_cast<std::size_t>(quantity);
    return index < kQuantityFields.size() ? kQuantityFields[index] : nullptr;
}

}  // namespace

std::string_view kindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::InvalidOperation:
            return "invalid operation";
        case FaultKind::DivisionByZero:
            return "division by zero";
        case FaultKind::Overflow:
            return "overflow";
    }
    // Reached only by a value made with a cast. The switch has no default, so a compiler can warn
    // when a new kind lacks its case.
    return "unknown fault";
}

std::string_view quantityName(Quantity quantity) {
    const FieldInfo* field = fieldOf(quantity);
    return field ? field->name : "?";
}

std::string_view quantitySymbol(Quantity quantity) {
    const FieldInfo* field = fieldOf(quantity);
    return field ? field->symbol : "";
}

std::string describe(const CalcFault& fault) {
    std::string text(kindName(fault.kind));
    text += " at ";
    text += quantityName(fault.quantity);
    return text;
}

std::string describeInChinese(const CalcFault& fault) {
    std::string text(quantityName(fault.quantity));
    text += " 处";
    switch (fault.kind) {
        case FaultKind::InvalidOperation:
            return text + "出现无效运算";
        case FaultKind::DivisionByZero:
            return text + "除以零";
        case FaultKind::Overflow:
            return text + "溢出";
    }
    return text + "出错";
}

}  // namespace korvane
