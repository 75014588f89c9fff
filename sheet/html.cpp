#include "html.h"

#include <array>

namespace korvane::sheet {
namespace {

// The characters that set the direction of the text after them: the embeddings, overrides and
// isolates with their ends (U+202A to U+202E, U+2066 to U+2069) and the marks (U+200E, U+200F,
// U+061C). The sheet shows none of them, so that no text it carries can turn the text beyond
// its own cell around.
struct Range {
    char32_t first, last;
};
constexpr std::array<Range, 4> kDirectionControls{{
    {0x061C, 0x061C},
    {0x200E, 0x200F},
    {0x202A, 0x202E},
    {0x2066, 0x2069},
}};

// The code point of a valid sequence of two or three bytes.
char32_t codePoint(const unsigned char* p, std::size_t length) {
    if (length == 2) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
}

bool setsDirection(const unsigned char* p, std::size_t length) {
    if (length > 3) return false;
    const char32_t c = codePoint(p, length);
    for (const Range& range : kDirectionControls)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                        out += kReplacement;
                    else
                        out += static_cast<char>(c);
            }
            ++p;
            continue;
        }
        // The length of the sequence and the range of its second byte, which rules out overlong
        // forms, surrogates and values beyond U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        }
        bool valid = length > 0 && static_cast<std::size_t>(end - p) >= length && p[1] >= low &&
                     p[1] <= high;
        for (std::size_t i = 2; valid && i < length; ++i) valid = p[i] >= 0x80 && p[i] <= 0xBF;
        if (!valid) {
            out += kReplacement;
            ++p;
            continue;
        }
        if (setsDirection(p, length)) {
            out += kReplacement;
            p += length;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), length);
        p += length;
    }
}

}  // namespace korvane::sheet
