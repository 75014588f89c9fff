// The schedule's texts through Windows' own converter, by way of UTF-16.
#include <windows.h>

#include <climits>
#include <string>

#include "text_encoding.h"

namespace korvane::sys {
namespace {

constexpr UINT kGb18030 = 54936;
constexpr UINT kCodePage936 = 936;

// GB18030 where the system has it, as Windows has; otherwise code page 936, GBK, which Excel
// writes and which every Chinese text of a schedule is in (Wine, for one, has no GB18030 table).
UINT chineseCodePage() {
    static const UINT codePage = IsValidCodePage(kGb18030) ? kGb18030 : kCodePage936;
    return codePage;
}

// The UTF-16 form of `text` in `codePage`, refusing any byte sequence that is not of it.
std::optional<std::wstring> toWide(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const auto length = static_cast<int>(text.size());
    const int size =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                            size) != size)
        return std::nullopt;
    return wide;
}

}  // namespace

bool isUtf8(std::string_view text) {
    return toWide(CP_UTF8, text).has_value();
}

std::optional<std::string> gb18030ToUtf8(std::string_view text) {
    const std::optional<std::wstring> wide = toWide(chineseCodePage(), text);
    if (!wide) return std::nullopt;
    if (wide->empty()) return std::string();
    const auto length = static_cast<int>(wide->size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide->data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide->data(), length, bytes.data(), size, nullptr,
                            nullptr) != size)
        return std::nullopt;
    return bytes;
}

}  // namespace korvane::sys
