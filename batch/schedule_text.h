// The texts of a schedule as the tool shows them. The CSV output keeps a schedule's bytes, whatever
// their encoding; the sheet and the messages are UTF-8. A schedule saved as CSV by Excel on Chinese
// Windows is GBK: a schedule whose first texts are mostly not UTF-8 is read as GB18030, GBK's
// superset, through the system's converter.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::batch {

enum class TextEncoding { Utf8, Gb18030 };

// The encoding of a schedule from its header and the bytes read after it so far: GB18030 when
// more of their texts are not UTF-8 than are UTF-8 beyond ASCII. `ahead` may end inside a
// character.
TextEncoding schedulesEncoding(const std::vector<std::string_view>& header, std::string_view ahead);

// A schedule's text in UTF-8, for the sheet and the messages. A UTF-8 schedule's text that is not
// UTF-8 is taken as GB18030 too; bytes that are neither show as U+FFFD.
std::string displayText(std::string_view text, TextEncoding encoding);

// The first characters of `text` in at most `bytes` bytes, cut between two characters of its
// encoding, with "..." after them when any were cut.
std::string shortened(std::string_view text, TextEncoding encoding, std::size_t bytes);

// Whether `text` is only ASCII bytes, which every encoding here reads alike.
bool isAscii(std::string_view text);

// The mark that a UTF-8 schedule may start with, which its output then starts with too.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A row's fields and input texts in UTF-8, for the sheet.
class ShownRow {
  public:
    // The fields in UTF-8: `fields` itself when they are; valid until the next call.
    const std::vector<std::string_view>& fields(const std::vector<std::string_view>& fields,
                                                TextEncoding encoding);
    // Input texts as the sheet shows them: a text that is not ASCII is its field as given, of
    // `fieldOf`, which the last call of fields() showed.
    template <std::size_t n>
    std::array<std::string_view, n> texts(std::array<std::string_view, n> texts,
                                          const std::array<std::size_t, n>& fieldOf) const {
        for (std::size_t i = 0; i < n; ++i)
            if (!isAscii(texts[i])) texts[i] = (*m_shownFields)[fieldOf[i]];
        return texts;
    }

  private:
    std::vector<std::string> m_texts;
    std::vector<std::string_view> m_views;
    const std::vector<std::string_view>* m_shownFields = nullptr;
};

}  // namespace korvane::batch
