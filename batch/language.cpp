// The catalogue of the language spoken, read by Qt's translator from the program's resources.
#include "language.h"

#include <QString>
#include <QTranslator>

#include <string_view>

namespace korvane::batch {
namespace {

// Where the build puts the compiled catalogue (batch/CMakeLists.txt).
constexpr const char* kChineseCatalogue = ":/korvane/i18n/korvane_zh_CN.qm";

QTranslator& translator() {
    static QTranslator catalogue;
    return catalogue;
}

bool loaded = false;

bool startsWith(std::string_view tag, std::string_view language) {
    return tag.substr(0, language.size()) == language &&
           (tag.size() == language.size() || tag[language.size()] == '_' ||
            tag[language.size()] == '-' || tag[language.size()] == '.' ||
            tag[language.size()] == '@');
}

}  // namespace

Language languageFor(const std::vector<std::string>& preferred) {
    for (const std::string& tag : preferred) {
        if (startsWith(tag, "zh")) return Language::Chinese;
        if (startsWith(tag, "en") || startsWith(tag, "C") || tag == "POSIX")
            return Language::English;
    }
    return Language::English;
}

void speak(Language language) {
    loaded = language == Language::Chinese && translator().load(QString(kChineseCatalogue));
}

std::string say(Text text) {
    if (loaded) {
        const QString translated = translator().translate(text.context, text.source);
        if (!translated.isEmpty()) return translated.toStdString();
    }
    return text.source;
}

std::string say(const Message& message) {
    return fill(say(message.text), message.values);
}

}  // namespace korvane::batch
