// The texts that the tools show a person, as data: each is written in English where it is used and
// marked with KORVANE_TEXT, so that Qt's lupdate collects it into the catalogue of translations
// (batch/translations/) and the batch tool can show it in the user's language. A value inside a
// text is a place holder, %1 to %9, filled in after the text is translated, since a translation
// may put the values in another order. Plain C++: the calculation's libraries use it without Qt.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// One text of the catalogue: the context groups the texts of one part of the program, and the
// English source is what the program shows when it has no translation.
struct Text {
    const char* context;
    const char* source;
};

// A text with the values of its place holders, first value for %1, and the texts that follow it,
// each translated on its own.
struct Message {
    Text text;
    std::vector<std::string> values;
    std::vector<Text> more;

    Message(Text t, std::initializer_list<std::string> v = {}) : text(t), values(v) {}
    Message(Text t, std::vector<std::string> v) : text(t), values(std::move(v)) {}
    // The English, with the values in place.
    std::string english() const;
};

// `pattern` with %1 to %9 replaced by values[0] to values[8]; a place holder without a value, and
// a % before anything but 1 to 9, stay as written.
std::string fill(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace korvane

// Marks a text for the catalogue; lupdate reads it as Qt's QT_TRANSLATE_NOOP (see
// docs/building.md, "Messages in the user's language").
#define KORVANE_TEXT(context, source) (::korvane::Text{context, source})
