// The catalogue of the language spoken, read by Qt's translator from the program's resources.
#include "language.h"

#include <QString>
#include <QTranslator>

#include <string_view>

namespace korvane::batch {
namespace {

// Where the build puts the compiled catalogue (batch/CMakeLists.txt).
constexpr const char* kChineseCatalogue = ":/korvane/i18n/korvane_zh_CN.qm";

// What may follow a language's code in a tag: the country, the encoding or the variant.
constexpr std::string_view kTagSeparators = "_-.@";

// The catalogue of the language spoken; none is loaded for English, the code's own language.
struct Catalogue {
    QTranslator translator;
    bool loaded = false;
};

Catalogue& catalogue() {
    static Catalogue spoken;
    return spoken;
}

// Whether `tag` names `language`: "zh", "zh_CN.UTF-8" and "zh-CN" name zh, "zhx" does not.
bool names(std::string_view tag, std::string_view language) {
    return tag.starts_with(language) &&
           (tag.size() == language.size() ||
            kTagSeparators.find(tag[language.size()]) != std::string_view::npos);
}

}  // namespace

Language languageFor(const std::vector<std::string>& preferred) {
    for (const std::string& tag : preferred) {
        if (names(tag, "zh")) return Language::Chinese;
        if (names(tag, "en") || names(tag, "C") || tag == "POSIX") return Language::English;
    }
    return Language::English;
}

void speak(Language language) {
    Catalogue& spoken = catalogue();
    spoken.loaded =
        language == Language::Chinese && spoken.translator.load(QString(kChineseCatalogue));
}

std::string say(Text text) {
    if (const Catalogue& spoken = catalogue(); spoken.loaded) {
        const QString translated = spoken.translator.translate(text.context, text.source);
        if (!translated.isEmpty()) return translated.toStdString();
    }
    return text.source;
}

std::string say(const Message& message) {
    std::string said = fill(say(message.text), message.values);
    for (const Text& sentence : message.more) said += say(sentence);
    return said;
}

}  // namespace korvane::batch
