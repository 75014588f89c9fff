#include "short_text.h"

namespace korvane {

double readLenient(std::string_view text) {
    return fast::readLenientInline(text);
}

}  // namespace korvane
