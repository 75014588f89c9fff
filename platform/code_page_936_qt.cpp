// Code page 936 through Qt's converter, which rests on ICU on the desktop systems other than
// Windows.
#include <QStringEncoder>

#include "code_page_936.h"

namespace korvane {

std::optional<QByteArray> toCodePage936(QStringView text) {
    // Opening the converter by name costs more than a whole report's conversion, so each thread
    // opens its own once and keeps it. Stateless: every text is converted whole, a lone surrogate
    // at its end refused rather than held back for the next one. A converter that has met a
    // character without a code page 936 form keeps saying so, so it is dropped and opened afresh.
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder) encoder.emplace("GBK", QStringConverter::Flag::Stateless);
    if (!encoder->isValid()) return std::nullopt;
    QByteArray bytes = encoder->encode(text);
    if (encoder->hasError()) {
        encoder.reset();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace korvane
