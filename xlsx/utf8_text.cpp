// A strict decoder: no overlong forms, no surrogates, nothing beyond U+10FFFF.
#include "utf8_text.h"

#include <optional>

namespace korvane::xlsx {
namespace {

// A decoded character and the number of bytes it took, 1 to 4.
struct Decoded {
    std::uint32_t point;
    std::size_t size;
};

// The character at the start of `text`, if a well-formed one is there.
std::optional<Decoded> decodeAt(std::string_view text) {
    // char may be signed, and a byte from 0x80 up would then compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so `text` must not be empty; both callers loop only while it
    // is not.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t size = 0;
    std::uint32_t point = 0;
    // The smallest code point that needs `size` bytes; anything below it is an overlong form.
    std::uint32_t least = 0;
    // 0xC0 and 0xC1 are left out since they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2, point = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3, point = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4, point = lead & 0x07u, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < size) return std::nullopt;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each further byte adds six bits: E6 9F B1 goes from 0x6 to 0x19F to 0x67F1, which is 柱.
        point = (point << 6) | (byte(i) & 0x3Fu);
    }
    // The lead byte alone does not rule these out: E0 80 80 is overlong, ED A0 80 is the surrogate
    // U+D800, and F4 90 80 80 is 0x110000.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    return Decoded{point, size};
}

bool isWide(std::uint32_t point) {
    return (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
           (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
           (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
           (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x20000 && point <= 0x3FFFD);
}

}  // namespace

void appendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        // U+FFFD takes this branch and becomes EF BF BD.
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::string wellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto decoded = decodeAt(text);
        if (decoded && decoded->point != 0) {
            out.append(text.substr(0, decoded->size));
            text.remove_prefix(decoded->size);
        } else {
            // Only one byte is given up when decoding fails, so a good character right after a
            // stray byte is kept. A NUL decodes well, with size 1, but is replaced too.
            appendUtf8(out, kReplacementCharacter);
            text.remove_prefix(decoded ? decoded->size : 1);
        }
    }
    return out;
}

// A byte that cannot be decoded counts 1, as does the U+FFFD that wellFormedUtf8 would put there.
// "柱 2" is 2 + 1 + 1 = 4 wide.
std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    while (!text.empty()) {
        const auto decoded = decodeAt(text);
        const std::size_t size = decoded ? decoded->size : 1;
        width += decoded && isWide(decoded->point) ? std::size_t{2} : std::size_t{1};
        text.remove_prefix(size);
    }
    return width;
}

}  // namespace korvane::xlsx
