// The schedule's texts through iconv, which the C library carries with its GB18030 tables.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "text_encoding.h"

namespace korvane::sys {
namespace {

// One conversion descriptor a thread and a pair of encodings, opened on first use: opening one
// loads the tables, which costs far more than a cell's conversion.
class Converter {
  public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The whole of `text` converted, or nullopt at the first sequence that is not of the source
    // encoding, a truncated one at the end included.
    std::optional<std::string> convert(std::string_view text) {
        if (!valid()) return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // the initial shift state
        std::string out(text.size() * 2 + 16, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        std::size_t done = 0;
        for (;;) {
            char* at = out.data() + done;
            std::size_t outLeft = out.size() - done;
            const std::size_t r = iconv(m_cd, &in, &inLeft, &at, &outLeft);
            done = out.size() - outLeft;
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno != E2BIG) return std::nullopt;
            out.resize(out.size() * 2);
        }
        out.resize(done);
        return out;
    }

  private:
    iconv_t m_cd;
};

}  // namespace

bool isUtf8(std::string_view text) {
    thread_local Converter check("UTF-8", "UTF-8");
    return check.convert(text).has_value();
}

std::optional<std::string> gb18030ToUtf8(std::string_view text) {
    thread_local Converter toUtf8("UTF-8", "GB18030");
    return toUtf8.convert(text);
}

}  // namespace korvane::sys
