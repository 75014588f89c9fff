// expat behind a small interface: a part's XML fed in chunks, its elements handed on by their
// local names, with their namespace apart, so that a prefix ("x:row") changes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text.h"

namespace korvane::xlsx {

// An element's attributes as expat gives them: name, value, name, value, ..., null.
class XmlAttributes {
  public:
    explicit XmlAttributes(const char** pairs) : m_pairs(pairs) {}
    // The value of the attribute with this local name, whatever its namespace.
    std::optional<std::string_view> value(std::string_view localName) const;

  private:
    const char** m_pairs;
};

// What a part's reader does with its elements. Either handler may call fail(), which stops the
// parsing with that message.
class XmlHandler {
  public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) = 0;
    virtual void end(std::string_view ns, std::string_view name) = 0;
    // Character data, in pieces of any size.
    virtual void text(std::string_view) {}

    void fail(Message message) { m_failure = std::move(message); }
    const std::optional<Message>& failure() const { return m_failure; }

  private:
    std::optional<Message> m_failure;
};

// One XML text. A document type declaration is refused: no part of a workbook has one, and it is
// where entity expansion would start.
class XmlParser {
  public:
    explicit XmlParser(XmlHandler& handler);
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // The next chunk, `last` for the end of the XML. False once the XML is found
    // malformed or the handler has failed; error() then says why.
    bool feed(std::string_view chunk, bool last);
    std::string error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Whether a namespace is that of the workbook's own elements, in either of its two forms (the
// transitional one that Excel writes and the strict one).
bool isSpreadsheetNamespace(std::string_view ns);

}  // namespace korvane::xlsx
