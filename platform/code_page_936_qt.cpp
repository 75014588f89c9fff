// Code page 936 through Qt's converter, which rests on ICU on the desktop systems other than
// Windows.
#include <QStringEncoder>

#include "code_page_936.h"

namespace korvane {

std::optional<QByteArray> toCodePage936(QStringView text) {
    QStringEncoder encoder("GBK");
    if (!encoder.isValid()) return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

}  // namespace korvane
