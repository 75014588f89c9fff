#include "check_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "number_text.h"

namespace korvane::checks {
namespace {

constexpr double kKilo = 1000;
constexpr int kMostDecimals = 12;

// The longest figure a fixed text can hold: every digit of the largest double, a point, the
// decimals and a sign.
constexpr std::size_t kFixedMax = 309 + 1 + kMostDecimals + 1;

// The powers of ten up to 10^kMostDecimals, each exact in double.
constexpr std::array<double, kMostDecimals + 1> kTens = [] {
    std::array<double, kMostDecimals + 1> tens{};
    double ten = 1;
    for (double& t : tens) {
        t = ten;
        ten *= 10;
    }
    return tens;
}();

// The fixed text of a value whose decimals give fewer than 2^40 units: its scaled value, rounded
// once, lies within 2^-13 of the exact one, so that unless the two straddle a half the nearest
// whole number of units is that of the exact value, the one std::to_chars prints.
constexpr double kFastLimit = 1099511627776.0;  // 2^40
constexpr double kHalfMargin = 1.0 / 1024;

// Writes the text and sets `shown` to the double it reads back as: the whole units over the power
// of ten, both exact, divided with one rounding, as reading the decimal text rounds it.
char* fastFixed(char* out, double value, int decimals, double& shown) {
    const double scaled = std::fabs(value) * kTens[static_cast<std::size_t>(decimals)];
    if (!(scaled < kFastLimit)) return nullptr;
    const double units = std::nearbyint(scaled);
    if (std::fabs(std::fabs(scaled - units) - 0.5) < kHalfMargin) return nullptr;
    shown = std::copysign(units / kTens[static_cast<std::size_t>(decimals)], value);
    auto whole = static_cast<std::uint64_t>(units);
    char digits[32];
    char* d = digits + sizeof digits;
    for (int i = 0; i < decimals; ++i) {
        *--d = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (decimals > 0) *--d = '.';
    do {
        *--d = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (std::signbit(value)) *out++ = '-';
    return std::copy(d, digits + sizeof digits, out);
}

double readBack(const char* first, const char* last) {
    double value = 0;
    std::from_chars(first, last, value);
    return value;
}

// The fixed text of `value` and the double it reads back as.
char* writeFixedShown(char* out, double value, int decimals, double& shown) {
    if (char* end = fastFixed(out, value, decimals, shown)) return end;
    char* const end = writeFixed(out, value, decimals);
    shown = readBack(out, end);
    return end;
}

// A text written into a buffer that the caller sized: the check texts of a results row are made
// in the row itself.
class TextOut {
  public:
    explicit TextOut(char* at) : m_at(at) {}

    TextOut& operator<<(std::string_view text) {
        m_at = std::copy(text.begin(), text.end(), m_at);
        return *this;
    }
    TextOut& fixed(double value, int decimals) {
        m_at = writeFixed(m_at, value, decimals);
        return *this;
    }
    TextOut& beyond(double value, double limit, int decimals) {
        m_at = writeBeyond(m_at, value, limit, decimals);
        return *this;
    }
    TextOut& shortest(double value) {
        m_at = writeNumberText(m_at, static_cast<float>(value));
        return *this;
    }
    char* end() const { return m_at; }

  private:
    char* m_at;
};

void unfitText(TextOut& out, const Unfit& u) {
    out << "not checkable: " << u.figure;
    switch (u.defect) {
        case Defect::NotFinite:
            out << " is not a finite number";
            return;
        case Defect::NotPositive:
            out << " ";
            out.shortest(u.value) << " is not above 0";
            return;
        case Defect::Negative:
            out << " ";
            out.shortest(u.value) << " is below 0";
            return;
        case Defect::OutsideRange:
            out << " ";
            out.shortest(u.value) << " is outside 0 to " << u.limitName << " (";
            out.shortest(u.limit) << ")";
            return;
        case Defect::BeyondSingle:
            out << " is beyond the range of single precision";
            return;
    }
}

// "(grade 1)", with the structure when it is not a frame structure and the concrete when it
// lowers the limit: "(grade 2 other structure C70)".
void axialRatioNote(TextOut& out, const ColumnChecks& c) {
    out << "(grade ";
    out.fixed(*c.labels.seismicGrade, 0);
    if (c.structure == Structure::Other) out << " other structure";
    if (axialRatioReduction(c.column.concreteGrade) > 0) {
        out << " C";
        out.fixed(*c.column.concreteGrade, 0);
    }
    out << ")";
}

// The axial force and the capacity it passes, in kN, to as many places as show N above Nu.
void forcesText(TextOut& out, double N, double Nu) {
    char n[kFixedMax], nu[kFixedMax];
    const double kN = N / kKilo, kNu = Nu / kKilo;
    char* nEnd = nullptr;
    char* nuEnd = nullptr;
    for (int d = 0; d <= kMostDecimals; ++d) {
        double shownN = 0, shownNu = 0;
        nEnd = writeFixedShown(n, kN, d, shownN);
        nuEnd = writeFixedShown(nu, kNu, d, shownNu);
        if (shownN > shownNu) break;
    }
    out << "N " << std::string_view(n, static_cast<std::size_t>(nEnd - n)) << " kN > Nu "
        << std::string_view(nu, static_cast<std::size_t>(nuEnd - nu)) << " kN";
}

void failure(TextOut& out, const ColumnChecks& c, Failure f) {
    switch (f) {
        case Failure::NotCheckable:
            unfitText(out, *c.unfit);
            return;
        case Failure::BarsDoNotFit:
            out << kBarsDoNotFitText;
            return;
        case Failure::SteelRatio:
            out << (c.rho ? "" : "As_req gives ") << "rho ";
            out.beyond(failingSteelRatio(c) * 100, kMaxSteelRatio * 100, 1) << "% > ";
            out.fixed(kMaxSteelRatio * 100, 0) << "%";
            return;
        case Failure::AxialRatio:
            out << "axial ratio ";
            out.beyond(c.mu_N, *c.muLimit, 2) << " > ";
            out.fixed(*c.muLimit, 2) << " ";
            axialRatioNote(out, c);
            return;
        case Failure::Slenderness:
            out << "L/b ";
            out.beyond(c.slenderness, kMaxSlenderness, 1) << " > ";
            out.fixed(kMaxSlenderness, 0);
            return;
        case Failure::OutOfPlane:
            forcesText(out, c.column.N, failingAxialCapacity(c));
            out << (c.Nu ? "" : " with As_req") << " (out of plane)";
            return;
        case Failure::InPlane:
            out << "capacity ratio ";
            out.beyond(c.capacity->ratio, 1, 2) << " < 1"
                                                << (c.capacity->aboutCompressionSteel ? " (x < 2a_s)"
                                                                                      : "");
            return;
        case Failure::NoBalance:
            out << "no in-plane capacity: no x from 0 to h balances the moments";
            return;
    }
}

std::string textOf(char* (*write)(char*, const ColumnChecks&), const ColumnChecks& c) {
    std::string text(kCheckTextMax, '\0');
    text.resize(static_cast<std::size_t>(write(text.data(), c) - text.data()));
    return text;
}

}  // namespace

char* writeFixed(char* out, double value, int decimals) {
    double shown = 0;
    if (char* end = fastFixed(out, value, decimals, shown)) return end;
    const auto written =
        std::to_chars(out, out + kFixedMax, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc{}) {
        *out = '?';
        return out + 1;
    }
    return written.ptr;
}

char* writeBeyond(char* out, double value, double limit, int decimals) {
    char* end = out;
    for (int d = decimals; d <= kMostDecimals; ++d) {
        double shown = 0;
        end = writeFixedShown(out, value, d, shown);
        if (value > limit ? shown > limit : shown < limit) break;
    }
    return end;
}

std::string fixed(double value, int decimals) {
    char text[kFixedMax];
    return std::string(text, writeFixed(text, value, decimals));
}

std::string beyond(double value, double limit, int decimals) {
    char text[kFixedMax];
    return std::string(text, writeBeyond(text, value, limit, decimals));
}

std::string shortest(double value) {
    return numberText(static_cast<float>(value));
}

ForcePair forcesBeyond(double N, double Nu) {
    char text[2 * kFixedMax + 16];
    TextOut out(text);
    forcesText(out, N, Nu);
    // "N 3000.0 kN > Nu 2999.7 kN": the two figures between the words.
    const std::string_view whole(text, static_cast<std::size_t>(out.end() - text));
    const std::size_t nEnd = whole.find(" kN");
    const std::size_t nuStart = whole.find("Nu ") + 3;
    return {std::string(whole.substr(2, nEnd - 2)),
            std::string(whole.substr(nuStart, whole.size() - 3 - nuStart))};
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

char* writeFailureText(char* out, const ColumnChecks& c, Failure f) {
    TextOut text(out);
    failure(text, c, f);
    return text.end();
}

std::string failureText(const ColumnChecks& c, Failure f) {
    std::string text(kCheckTextMax, '\0');
    text.resize(static_cast<std::size_t>(writeFailureText(text.data(), c, f) - text.data()));
    return text;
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

char* writeCheckText(char* out, const ColumnChecks& c) {
    TextOut text(out);
    if (c.ok()) return (text << kAllPassedText).end();
    bool first = true;
    for (unsigned f = 0; f <= static_cast<unsigned>(kLastFailure); ++f) {
        const auto each = static_cast<Failure>(f);
        if (!c.fails(each)) continue;
        if (!first) text << "; ";
        first = false;
        failure(text, c, each);
    }
    return text.end();
}

std::string checkText(const ColumnChecks& c) {
    return textOf(writeCheckText, c);
}

}  // namespace korvane::checks
