// Excel's serial numbers count days from 1899-12-30 (or 1904-01-01), the fraction the time of
// day; the 1900 system's day 60 is 29 February 1900, a day that never was.
#include "cell_styles.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace korvane::xlsx {
namespace {

// The built-in number formats of dates and times: 14 to 22 and 45 to 47 everywhere, 27 to 36
// and 50 to 58 in the East Asian versions, whose dates are written such as 2026年12月31日.
constexpr std::pair<unsigned, unsigned> kBuiltInDateFormats[] = {
    {14, 22}, {27, 36}, {45, 47}, {50, 58}};
constexpr std::string_view kDateLetters = "yYmMdDhHsS";

constexpr std::chrono::sys_days kEpoch1900 =
    std::chrono::sys_days(std::chrono::year(1899) / std::chrono::December / 30);
constexpr std::chrono::sys_days kEpoch1904 =
    std::chrono::sys_days(std::chrono::year(1904) / std::chrono::January / 1);
// Before this serial number, the 1900 system counts the day that never was.
constexpr double kFirstMarch1900 = 61;
constexpr double kSecondsADay = 86400;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

std::optional<unsigned> unsignedValue(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

}  // namespace

bool isDateFormat(unsigned id, std::string_view code) {
    for (const auto& [first, last] : kBuiltInDateFormats)
        if (id >= first && id <= last) return true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            i = code.find('"', i + 1);
            if (i == std::string_view::npos) return false;
        } else if (c == '[') {
            // [h], [mm] and [ss] are elapsed times; [Red] or [$-804] say nothing of dates.
            const std::size_t close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // an escaped character, a space as wide as one, a fill
        } else if (c == ';') {
            return false;  // the first section decides
        } else if (kDateLetters.find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void StylesReader::start(std::string_view ns, std::string_view name,
                         const XmlAttributes& attributes) {
    if (!isSpreadsheetNamespace(ns)) return;
    if (name == "numFmt") {
        if (const auto id = unsignedValue(attributes.value("numFmtId")))
            m_codes.emplace_back(*id, std::string(attributes.value("formatCode").value_or("")));
    } else if (name == "cellXfs") {
        m_inCellFormats = true;
    } else if (name == "xf" && m_inCellFormats) {
        m_formatIds.push_back(unsignedValue(attributes.value("numFmtId")).value_or(0));
    }
}

void StylesReader::end(std::string_view ns, std::string_view name) {
    if (isSpreadsheetNamespace(ns) && name == "cellXfs") m_inCellFormats = false;
}

void StylesReader::finishFormats() {
    m_out->clear();
    for (const unsigned id : m_formatIds) {
        std::string_view code;
        for (const auto& [ownId, ownCode] : m_codes)
            if (ownId == id) code = ownCode;
        m_out->push_back(isDateFormat(id, code));
    }
}

std::string dateText(double serial, bool epoch1904) {
    if (!std::isfinite(serial) || serial < 0) return {};
    auto seconds = static_cast<long long>(std::llround(serial * kSecondsADay));
    const long long secondsADay = static_cast<long long>(kSecondsADay);
    long long days = seconds / secondsADay;
    seconds %= secondsADay;
    if (!epoch1904 && serial < kFirstMarch1900 && days > 0) ++days;
    const std::chrono::year_month_day date((epoch1904 ? kEpoch1904 : kEpoch1900) +
                                           std::chrono::days(days));
    const int year = static_cast<int>(date.year());
    if (year < kFirstYear || year > kLastYear) return {};
    char text[32];
    const int hour = static_cast<int>(seconds / 3600), minute = static_cast<int>(seconds / 60 % 60),
              second = static_cast<int>(seconds % 60);
    if (serial < 1 && !epoch1904) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    } else if (seconds == 0) {
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", year,
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    } else {
        std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", year,
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), hour,
                      minute, second);
    }
    return text;
}

}  // namespace korvane::xlsx
