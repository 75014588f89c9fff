#include "schedule_text.h"

#include <algorithm>
#include <optional>

#include "text_encoding.h"

namespace korvane::batch {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kCut = "...";

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the character that starts with `lead` in `encoding`.
std::size_t characterLength(std::string_view text, std::size_t at, TextEncoding encoding) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    if (encoding == TextEncoding::Utf8) {
        std::size_t n = 1;
        while (at + n < text.size() && n < 4 &&
               isContinuation(static_cast<unsigned char>(text[at + n])))
            ++n;
        return n;
    }
    // GB18030: a lead byte and a trail byte, or four bytes whose second is a digit.
    if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') return 4;
    return 2;
}

}  // namespace

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TextEncoding schedulesEncoding(const std::vector<std::string_view>& header,
                               std::string_view ahead) {
    // Texts are weighed one by one, since a schedule may be put together from files of both
    // encodings; a short GBK text, one or two characters, is UTF-8 by chance fairly often, so one
    // such is not enough to call a schedule UTF-8. Up to the last line end, so that no character
    // is cut at the end; the texts are cut at the separators and line ends, quotes or not.
    std::ptrdiff_t balance = 0;  // texts that are not UTF-8, less the UTF-8 ones that are not ASCII
    const auto weigh = [&](std::string_view text) {
        if (isAscii(text)) return;
        balance += sys::isUtf8(text) ? -1 : 1;
    };
    for (const std::string_view field : header) weigh(field);
    const std::size_t lf = ahead.rfind('\n');
    ahead = lf == std::string_view::npos ? std::string_view() : ahead.substr(0, lf);
    while (!ahead.empty()) {
        const std::size_t end = std::min(ahead.find_first_of(",;\n"), ahead.size());
        weigh(ahead.substr(0, end));
        ahead.remove_prefix(std::min(end + 1, ahead.size()));
    }
    return balance > 0 ? TextEncoding::Gb18030 : TextEncoding::Utf8;
}

std::string displayText(std::string_view text, TextEncoding encoding) {
    if (isAscii(text) || (encoding == TextEncoding::Utf8 && sys::isUtf8(text)))
        return std::string(text);
    if (std::optional<std::string> converted = sys::gb18030ToUtf8(text)) return *converted;
    std::string shown;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80)
            shown += c;
        else
            shown += kReplacement;
    }
    return shown;
}

const std::vector<std::string_view>& ShownRow::fields(const std::vector<std::string_view>& fields,
                                                      TextEncoding encoding) {
    const bool asGiven = std::all_of(fields.begin(), fields.end(), [&](std::string_view f) {
        return isAscii(f) || (encoding == TextEncoding::Utf8 && sys::isUtf8(f));
    });
    if (asGiven) return *(m_shownFields = &fields);
    m_texts.resize(fields.size());
    m_views.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        m_texts[i] = displayText(fields[i], encoding);
        m_views[i] = m_texts[i];
    }
    return *(m_shownFields = &m_views);
}

std::string shortened(std::string_view text, TextEncoding encoding, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = 0;
    for (std::size_t next; end < text.size(); end = next) {
        next = end + characterLength(text, end, encoding);
        if (next > bytes) break;
    }
    return std::string(text.substr(0, end)) + std::string(kCut);
}

}  // namespace korvane::batch
