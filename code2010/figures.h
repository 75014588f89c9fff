// The figures of a design by name: each one's name (the results file's column where it has one),
// its symbol as the code writes it, its unit and its member of the design record. The chain of
// steps names figures by these names, and a caller walks this table to write or test them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "design.h"

namespace korvane::code2010 {

// A symbol in parts, so that any output can set it: the letter (UTF-8), then a prime, then the
// subscript. f′y is {"f", "y", true}, ηns is {"η", "ns"}, N is {"N"}.
struct Symbol {
    std::string_view base;
    std::string_view subscript = {};
    bool prime = false;
};

// Where a figure has a meaning; elsewhere it is NaN.
enum class Applies : std::uint8_t { Always, Seismic, SecondOrder, Large2as, Small };

enum class Figure : std::uint8_t {
    N,
    M1,
    M2,
    L,
    b,
    h,
    a_s,
    a_s_prime,
    A,
    fcu_k,
    fc,
    fy,
    fy_prime,
    Es,
    gamma_RE,
    eps_cu,
    alpha1,
    beta1,
    xi_b,
    h0,
    ea,
    i,
    Cm,
    zeta_c,
    eta_ns,
    M,
    e0,
    ei,
    e,
    x_large,
    xi_large,
    e_s_prime,
    xi_formula,
    x,
    xi,
    As,
    As_prime,
};

struct FigureInfo {
    Figure figure;
    std::string_view name;
    Symbol symbol;
    std::string_view unit;  // "" for a ratio
    double Design::*member;
    Applies applies = Applies::Always;
};

// In the order of Figure. a′s and A′s are the same members as as and As under their own symbols.
inline constexpr std::array<FigureInfo, 37> kFigures{{
    {Figure::N, "N", {"N"}, "N", &Design::N},
    {Figure::M1, "M1", {"M", "1"}, "N·mm", &Design::M1},
    {Figure::M2, "M2", {"M", "2"}, "N·mm", &Design::M2},
    {Figure::L, "L", {"l", "c"}, "mm", &Design::L},
    {Figure::b, "b", {"b"}, "mm", &Design::b},
    {Figure::h, "h", {"h"}, "mm", &Design::h},
    {Figure::a_s, "a_s", {"a", "s"}, "mm", &Design::a_s},
    {Figure::a_s_prime, "a_s_prime", {"a", "s", true}, "mm", &Design::a_s},
    {Figure::A, "A", {"A"}, "mm²", &Design::A},
    {Figure::fcu_k, "fcu_k", {"f", "cu,k"}, "N/mm²", &Design::fcu_k},
    {Figure::fc, "fc", {"f", "c"}, "N/mm²", &Design::fc},
    {Figure::fy, "fy", {"f", "y"}, "N/mm²", &Design::fy},
    {Figure::fy_prime, "fy_prime", {"f", "y", true}, "N/mm²", &Design::fy_prime},
    {Figure::Es, "Es", {"E", "s"}, "N/mm²", &Design::Es},
    {Figure::gamma_RE, "gamma_RE", {"γ", "RE"}, "", &Design::gamma_RE, Applies::Seismic},
    {Figure::eps_cu, "eps_cu", {"ε", "cu"}, "", &Design::eps_cu},
    {Figure::alpha1, "alpha1", {"α", "1"}, "", &Design::alpha1},
    {Figure::beta1, "beta1", {"β", "1"}, "", &Design::beta1},
    {Figure::xi_b, "xi_b", {"ξ", "b"}, "", &Design::xi_b},
    {Figure::h0, "h0", {"h", "0"}, "mm", &Design::h0},
    {Figure::ea, "ea", {"e", "a"}, "mm", &Design::ea},
    {Figure::i, "i", {"i"}, "mm", &Design::i},
    {Figure::Cm, "Cm", {"C", "m"}, "", &Design::Cm, Applies::SecondOrder},
    {Figure::zeta_c, "zeta_c", {"ζ", "c"}, "", &Design::zeta_c, Applies::SecondOrder},
    {Figure::eta_ns, "eta_ns", {"η", "ns"}, "", &Design::eta_ns, Applies::SecondOrder},
    {Figure::M, "M", {"M"}, "N·mm", &Design::M},
    {Figure::e0, "e0", {"e", "0"}, "mm", &Design::e0},
    {Figure::ei, "ei", {"e", "i"}, "mm", &Design::ei},
    {Figure::e, "e", {"e"}, "mm", &Design::e},
    {Figure::x_large, "x_large", {"x"}, "mm", &Design::x_large},
    {Figure::xi_large, "xi_large", {"ξ"}, "", &Design::xi_large},
    {Figure::e_s_prime, "e_s_prime", {"e", "s", true}, "mm", &Design::e_s_prime, Applies::Large2as},
    {Figure::xi_formula, "xi_formula", {"ξ"}, "", &Design::xi_formula, Applies::Small},
    {Figure::x, "x", {"x"}, "mm", &Design::x},
    {Figure::xi, "xi", {"ξ"}, "", &Design::xi},
    {Figure::As, "As", {"A", "s"}, "mm²", &Design::As},
    {Figure::As_prime, "As_prime", {"A", "s", true}, "mm²", &Design::As},
}};

static_assert([] {
    for (std::size_t k = 0; k < kFigures.size(); ++k)
        if (static_cast<std::size_t>(kFigures[k].figure) != k) return false;
    return true;
}());

constexpr const FigureInfo& figureInfo(Figure figure) {
    return kFigures[static_cast<std::size_t>(figure)];
}

// The figure called `name`, if any.
constexpr std::optional<Figure> figureNamed(std::string_view name) {
    for (const FigureInfo& info : kFigures)
        if (info.name == name) return info.figure;
    return std::nullopt;
}

constexpr bool applies(Figure figure, const Design& design) {
    switch (figureInfo(figure).applies) {
        case Applies::Always:
            return true;
        case Applies::Seismic:
            return design.seismic;
        case Applies::SecondOrder:
            return design.secondOrder;
        case Applies::Large2as:
            return design.designCase == DesignCase::Large2as;
        case Applies::Small:
            return design.designCase == DesignCase::Small;
    }
    return false;
}

constexpr double value(const Design& design, Figure figure) {
    return design.*figureInfo(figure).member;
}

}  // namespace korvane::code2010
