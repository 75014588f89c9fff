// Code page 936 through Windows' own converter. Qt's encoders have no GBK on Windows when Qt is
// built without ICU, and the "Locale" encoder writes the ANSI code page, which is another one on
// most machines.
#include <windows.h>

#include <climits>

#include "code_page_936.h"

namespace korvane {

std::optional<QByteArray> toCodePage936(QStringView text) {
    if (text.isEmpty()) return QByteArray();
    if (text.size() > INT_MAX) return std::nullopt;  // beyond what one conversion call takes
    constexpr UINT kCodePage936 = 936;
    // No best fit: a character without its own code page 936 form must not become a look-alike,
    // and the used-default flag then reports it instead of a silent '?'.
    constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const auto length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(kCodePage936, kFlags, wide, length, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    if (WideCharToMultiByte(kCodePage936, kFlags, wide, length, bytes.data(), size, nullptr,
                            &usedDefault) != size ||
        usedDefault)
        return std::nullopt;
    return bytes;
}

}  // namespace korvane
