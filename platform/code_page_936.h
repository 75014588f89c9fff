// Text to code page 936 (GBK) bytes, through a real converter: the system's own on Windows, Qt's
// (ICU) elsewhere. Both refuse a character without a code page 936 form rather than put '?' for it.
#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

namespace korvane {

// The code page 936 bytes of `text`, without a byte-order mark; nullopt when a character has no
// code page 936 form or no converter is available.
std::optional<QByteArray> toCodePage936(QStringView text);

}  // namespace korvane
