#include "symbols.h"

#include <array>

#include "html.h"

namespace korvane::sheet {

std::string barsText(const checks::BarChoice& bars) {
    std::string text;
    Html html(text);
    html.num(bars.count) << "Φ";
    html.num(bars.diameter);
    return text;
}

std::string_view gradeName(int grade) {
    static constexpr std::array<std::string_view, 4> kNames{"一级", "二级", "三级", "四级"};
    return kNames.at(static_cast<std::size_t>(grade - 1));
}

}  // namespace korvane::sheet
