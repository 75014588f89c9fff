// Short texts read as one 64-bit word: the usual content of an input box, a plain decimal of at
// most eight characters such as "3000" or "14.3", read with a few word operations and no branch on
// its digits, to the same bits as the lenient rule (lenient_number.h) gives. The technique is the
// well-known SWAR digit parse (SIMD within a register): check every byte at once, then combine
// adjacent digits in lanes by multiplication. Its invariant: a word of at most eight digits, the
// first lowest, holds a value below 10^8 < 2^53 that each multiplication step builds in lanes that
// never carry into each other (shortDigits says why).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lenient_number.h"

namespace korvane::fast {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;

// The 64-bit byte patterns of the short-text reading. They are defined out of line so that each use
// is a memory operand, a load, for which a calculation has ports to spare; as immediates they
// would cost an ALU instruction at each of the eleven readings, and the first readings, which the
// whole calculation waits for, compete for the ALUs.
struct ShortTextPatterns {
    std::uint64_t zeros;      // '0' in every byte
    std::uint64_t above9;     // 0x76 in every byte, which carries a byte above 9 into its top bit
    std::uint64_t topBits;    // 0x80 in every byte
    std::uint64_t evenBytes;  // 0x00FF00FF00FF00FF
    std::uint64_t pairs;      // 10·2^8 + 1: each digit times ten plus the next
    std::uint64_t lowLanes;   // 0x0000FFFF0000FFFF
    std::uint64_t halves;     // 10^4·2^32 + 1: the first four digits times 10^4 plus the last four
};
extern const ShortTextPatterns kShortTextPatterns;

// A text of one to eight characters as one word: each byte xor '0', so that a digit holds its
// value, in the top bytes with the last character highest, and zeros below, which read as leading
// zeros. Together with the size it gives back the text.
inline std::uint64_t shortTextWord(const char* p, std::size_t size) {
    // Shifting by 64 - 8·size puts the text on top, and by none for size 8: -8·size mod 64, which
    // is the count that the shift instruction takes of it.
    const unsigned toTop = (0u - 8u * static_cast<unsigned>(size)) & 63u;
    std::uint64_t word;
#if !defined(KORVANE_PORTABLE) && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    // An unaligned load that stays within one 4 KiB page cannot fault, whatever lies around the
    // text, and the bytes that are not the text's are shifted out. Near the end of a page the
    // eight bytes that end with the text are loaded instead; they start less than eight bytes
    // before it, in its first page. Each load is an instruction of its own, because as a C++
    // access it would read outside the object, which the language leaves undefined; its operand
    // names all eight bytes, so that every store to the text is done before it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    if ((reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - 8) {
        asm("movq %1, %0" : "=r"(word) : "m"(*reinterpret_cast<const char(*)[8]>(p)));
        return (word ^ kShortTextPatterns.zeros) << toTop;
    }
    const std::uintptr_t last8 = reinterpret_cast<std::uintptr_t>(p) + size - 8;
    asm("movq %1, %0" : "=r"(word) : "m"(*reinterpret_cast<const char(*)[8]>(last8)));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return (word ^ kShortTextPatterns.zeros) >> toTop << toTop;
#else
    word = 0;
    for (std::size_t i = 0; i < size; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(p[i] ^ '0')} << (8 * i);
    return word << toTop;
#endif
}

// The usual content of a box is a short plain decimal such as "3000" or "14.3": digits and at most
// one period, nothing to skip, no sign. Its eight bytes are at most eight digits: an integer below
// 2^53, exact as a double, which one division by an exact power of ten turns into the correctly
// rounded value. Reading one is split in two: its digits, with integer operations alone, and then
// its value.
struct ShortDigits {
    std::uint64_t mantissa = 0;
    unsigned fractionDigits = 0;
    bool plain = false;  // false for any other text, which is read by readNotShort
};

// The digits of a text from its word (shortTextWord), with a few word operations and no branch on
// the digits themselves.
inline ShortDigits shortDigits(std::uint64_t word) {
    // A byte above 9 gets its top bit set: it has that bit already, or adding 0x76 sets it. Such a
    // byte at or above 0x8A also carries into its neighbour, which may then be marked wrongly, but
    // it is marked itself: the marks of a text of digits and one period are exact, and any other
    // text has a mark on a byte that is not its period.
    const std::uint64_t marks =
        ((word + kShortTextPatterns.above9) | word) & kShortTextPatterns.topBits;
    unsigned fractionDigits = 0;
    if (marks != 0) {
        if ((marks & (marks - 1)) != 0) return {};
        const int bit = std::countr_zero(marks);  // the top bit of the marked byte
        if (((word >> (bit - 7)) & 0xFF) != ('.' ^ '0')) return {};
        // The period goes: the bytes below it move up one, leaving a leading zero.
        const std::uint64_t throughPoint = marks + marks - 1;
        word = (word & ~throughPoint) | ((word << 8) & throughPoint);
        fractionDigits = 7 - static_cast<unsigned>(bit >> 3);
    }
    // Eight digits, the first lowest, to their value: adjacent digits into two-digit numbers,
    // those into four-digit ones in 16-bit lanes, and the two halves into one. No step carries
    // between lanes: 10·9 + 9 < 2^8 and 100·99 + 99 < 2^16.
    word = (word * kShortTextPatterns.pairs) >> 8;
    word = ((word & kShortTextPatterns.evenBytes) * (100 * 65536 + 1)) >> 16;
    const std::uint64_t mantissa =
        ((word & kShortTextPatterns.lowLanes) * kShortTextPatterns.halves) >> 32;
    return {mantissa, fractionDigits, true};
}

inline ShortDigits shortDigits(std::string_view text) {
    if (text.size() - 1 >= 8) return {};
    return shortDigits(shortTextWord(text.data(), text.size()));
}

// The value of a text whose digits were taken: the first floating-point operations of its reading.
inline double valueOf(const ShortDigits& digits, std::string_view text) {
    if (!digits.plain) return lenient::readNotShort(text);
    // Below 2^27, so the signed conversion, which needs no test of the top bit, is exact.
    double value = static_cast<double>(static_cast<std::int64_t>(digits.mantissa));
    if (digits.fractionDigits != 0) value /= lenient::kPowersOfTen[digits.fractionDigits];
    return value;
}

// The lenient reading of any text, short ones as one word. Inline, so that the eleven readings of a
// calculation overlap with its arithmetic.
inline double readLenientInline(std::string_view text) {
    return valueOf(shortDigits(text), text);
}

}  // namespace korvane::fast
