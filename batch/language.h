// The language of korvane-batch's own words to its user: its help, usage errors and messages.
// English as the code writes it, or Chinese from the catalogue compiled into the program
// (batch/translations/korvane_zh_CN.ts). The CSV it writes stays English whatever the language,
// so that scripts read the same columns and words everywhere.
#pragma once

#include <string>
#include <vector>

#include "text.h"

namespace korvane::batch {

enum class Language { English, Chinese };

// The language of the first of the user's languages, best first (sys::userLanguages()), that the
// tool speaks: zh* is Chinese; en*, C and POSIX are English; others are passed over. English when
// none is left.
Language languageFor(const std::vector<std::string>& preferred);

// Speaks `language` from now on; call before any text is translated, from one thread.
void speak(Language language);

// A text, or a message with its values, in the language spoken.
std::string say(Text text);
std::string say(const Message& message);

}  // namespace korvane::batch
