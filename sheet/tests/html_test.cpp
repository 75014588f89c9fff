// The text the sheet carries from a schedule, escaped: markup, bytes that are not UTF-8, control
// characters and the characters that set the direction of the text after them.
#include "html.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvane::sheet {
namespace {

constexpr std::string_view kShown = "\xEF\xBF\xBD";  // U+FFFD

std::string escaped(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

// Each character that sets the direction, at both ends of its ranges, is shown as U+FFFD and
// nothing else changes; its neighbours on either side of each range are kept.
TEST(EscapedText, ShowsNoDirectionControl) {
    const struct {
        const char* what;
        std::string_view text;
        bool shown;
    } cases[] = {
        {"U+061B Arabic semicolon", "\u061B", false},
        {"U+061C Arabic letter mark", "\u061C", true},
        {"U+061D", "\u061D", false},
        {"U+200D zero-width joiner", "\u200D", false},
        {"U+200E left-to-right mark", "\u200E", true},
        {"U+200F right-to-left mark", "\u200F", true},
        {"U+2010 hyphen", "\u2010", false},
        {"U+2029 paragraph separator", "\u2029", false},
        {"U+202A left-to-right embedding", "\u202A", true},
        {"U+202C pop directional formatting", "\u202C", true},
        {"U+202E right-to-left override", "\u202E", true},
        {"U+202F narrow no-break space", "\u202F", false},
        {"U+2065", "\xE2\x81\xA5", false},
        {"U+2066 left-to-right isolate", "\u2066", true},
        {"U+2068 first strong isolate", "\u2068", true},
        {"U+2069 pop directional isolate", "\u2069", true},
        {"U+206A", "\u206A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = joined({"x", c.text, "evil"});
        EXPECT_EQ(escaped(text), c.shown ? joined({"x", kShown, "evil"}) : text);
    }
}

// A mark that turns the rest of its heading around, and one that closes an isolate of the
// page's own, come out with every direction character shown and the markup escaped.
TEST(EscapedText, CarriedTextsKeepTheirOrder) {
    EXPECT_EQ(escaped("C1\u202E<b>\u2069A\u200F"),
              joined({"C1", kShown, "&lt;b&gt;", kShown, "A", kShown}));
    EXPECT_EQ(escaped("柱\u2067一\u2069"), joined({"柱", kShown, "一", kShown}));
}

}  // namespace
}  // namespace korvane::sheet
