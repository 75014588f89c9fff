#include "symbols.h"

#include <array>

#include "check_text.h"
#include "html.h"

namespace korvane::sheet {

namespace {

std::string barsText(double count, double diameter) {
    std::string text;
    Html html(text);
    html.num(count) << checks::kBarSign;
    html.num(diameter);
    return text;
}

}  // namespace

std::string barsText(const checks::BarChoice& bars) {
    return barsText(bars.count, bars.diameter);
}

std::string barsText(const checks::SideBars& bars) {
    return barsText(bars.count, bars.diameter);
}

std::string_view gradeName(int grade) {
    static constexpr std::array<std::string_view, 4> kNames{"一级", "二级", "三级", "四级"};
    return kNames.at(static_cast<std::size_t>(grade - 1));
}

}  // namespace korvane::sheet
