/*
 * Writes bars as count, bar sign and diameter, both public overloads going through one helper.
 */
#include "symbols.h"

#include "check_text.h"
#include "html.h"

namespace korvane::sheet {

namespace {

std::string barsText(double count, double diameter) {
    std::string text;
    // Html writes straight into `text`, with the number format it gives elsewhere.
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

}  // namespace korvane::sheet
