#include "fault.h"

namespace korvane {

std::string_view kindName(FaultKind kind) {
    switch (kind) {
        case FaultKind::InvalidOperation:
            return "invalid operation";
        case FaultKind::DivisionByZero:
            return "division by zero";
        case FaultKind::Overflow:
            return "overflow";
    }
    return "unknown fault";
}

std::string_view quantityName(Quantity quantity) {
    switch (quantity) {
        case Quantity::N:
            return "N";
        case Quantity::M:
            return "M";
        case Quantity::L:
            return "L";
        case Quantity::h0:
            return "h0";
        case Quantity::e0:
            return "e0";
        case Quantity::ea:
            return "ea";
        case Quantity::ei:
            return "ei";
        case Quantity::zeta1:
            return "zeta1";
        case Quantity::zeta2:
            return "zeta2";
        case Quantity::eta:
            return "eta";
        case Quantity::e:
            return "e";
        case Quantity::zeta:
            return "zeta";
        case Quantity::Nb:
            return "Nb";
        case Quantity::As:
            return "As";
    }
    return "?";
}

std::string describe(const CalcFault& fault) {
    std::string text(kindName(fault.kind));
    text += " at ";
    text += quantityName(fault.quantity);
    return text;
}

}  // namespace korvane
