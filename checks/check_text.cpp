#include "check_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "number_text.h"

namespace korvane::checks {
namespace {

constexpr double kKilo = 1000;
constexpr int kMostDecimals = 12;

double readBack(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string unfitText(const Unfit& u) {
    std::string text = "not checkable: ";
    text += u.figure;
    switch (u.defect) {
        case Defect::NotFinite:
            return text + " is not a finite number";
        case Defect::NotPositive:
            return text + " " + shortest(u.value) + " is not above 0";
        case Defect::Negative:
            return text + " " + shortest(u.value) + " is below 0";
        case Defect::OutsideRange:
            return text + " " + shortest(u.value) + " is outside 0 to " + std::string(u.limitName) +
                   " (" + shortest(u.limit) + ")";
        case Defect::BeyondSingle:
            return text + " is beyond the range of single precision";
    }
    return text;
}

// "(grade 1)", with the structure when it is not a frame structure and the concrete when it
// lowers the limit: "(grade 2 other structure C70)".
std::string axialRatioNote(const ColumnChecks& c) {
    std::string note = "(grade " + std::to_string(*c.labels.seismicGrade);
    if (c.structure == Structure::Other) note += " other structure";
    if (axialRatioReduction(c.column.concreteGrade) > 0)
        note += " C" + fixed(*c.column.concreteGrade, 0);
    return note + ")";
}

}  // namespace

std::string fixed(double value, int decimals) {
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc{}) return "?";
    return std::string(text, written.ptr);
}

std::string beyond(double value, double limit, int decimals) {
    std::string text;
    for (int d = decimals; d <= kMostDecimals; ++d) {
        text = fixed(value, d);
        const double shown = readBack(text);
        if (value > limit ? shown > limit : shown < limit) break;
    }
    return text;
}

std::string shortest(double value) {
    return numberText(static_cast<float>(value));
}

ForcePair forcesBeyond(double N, double Nu) {
    const double n = N / kKilo;
    const double nu = Nu / kKilo;
    int d = 0;
    while (d < kMostDecimals && !(readBack(fixed(n, d)) > readBack(fixed(nu, d)))) ++d;
    return {fixed(n, d), fixed(nu, d)};
}

double failingSteelRatio(const ColumnChecks& c) {
    return c.rho ? *c.rho : *c.rhoRequired;
}

double failingAxialCapacity(const ColumnChecks& c) {
    return c.Nu ? *c.Nu : *c.NuRequired;
}

std::string_view wrongLabelText(WrongLabel label) {
    return label == WrongLabel::SeismicGrade ? kWrongGradeText : kWrongPositionText;
}

char* writeSideBarsText(char* out, const SideBars& bars) {
    constexpr std::string_view kEachSide = " each side";
    static_assert(kSideBarsTextMax >= 2 * kNumberTextMax + kBarSign.size() + kEachSide.size());
    out = writeNumberText(out, static_cast<float>(bars.count));
    out = std::copy(kBarSign.begin(), kBarSign.end(), out);
    out = writeNumberText(out, static_cast<float>(bars.diameter));
    return std::copy(kEachSide.begin(), kEachSide.end(), out);
}

std::string failureText(const ColumnChecks& c, Failure failure) {
    switch (failure) {
        case Failure::NotCheckable:
            return unfitText(*c.unfit);
        case Failure::BarsDoNotFit:
            return std::string(kBarsDoNotFitText);
        case Failure::SteelRatio:
            return std::string(c.rho ? "" : "As_req gives ") + "rho " +
                   beyond(failingSteelRatio(c) * 100, kMaxSteelRatio * 100, 1) + "% > " +
                   fixed(kMaxSteelRatio * 100, 0) + "%";
        case Failure::AxialRatio:
            return "axial ratio " + beyond(c.mu_N, *c.muLimit, 2) + " > " + fixed(*c.muLimit, 2) +
                   " " + axialRatioNote(c);
        case Failure::Slenderness:
            return "L/b " + beyond(c.slenderness, kMaxSlenderness, 1) + " > " +
                   fixed(kMaxSlenderness, 0);
        case Failure::OutOfPlane: {
            const ForcePair f = forcesBeyond(c.column.N, failingAxialCapacity(c));
            return "N " + f.N + " kN > Nu " + f.Nu + " kN" + (c.Nu ? "" : " with As_req") +
                   " (out of plane)";
        }
        case Failure::InPlane:
            return "capacity ratio " + beyond(c.capacity->ratio, 1, 2) + " < 1" +
                   (c.capacity->aboutCompressionSteel ? " (x < 2a_s)" : "");
        case Failure::NoBalance:
            return "no in-plane capacity: no x from 0 to h balances the moments";
    }
    return {};
}

std::string joinedFailures(const ColumnChecks& c, std::string_view separator,
                           FailureText text) {
    std::string joined;
    for (unsigned f = 0; f <= static_cast<unsigned>(kLastFailure); ++f) {
        const auto failure = static_cast<Failure>(f);
        if (!c.fails(failure)) continue;
        if (!joined.empty()) joined += separator;
        joined += text(c, failure);
    }
    return joined;
}

std::string checkText(const ColumnChecks& c) {
    return c.ok() ? std::string("ok") : joinedFailures(c, "; ", failureText);
}

}  // namespace korvane::checks
