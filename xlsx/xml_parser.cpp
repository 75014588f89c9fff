// expat reports names as "namespace local" with the separator below, which no URI holds.
#include "xml_parser.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace korvane::xlsx {
namespace {

constexpr char kSeparator = ' ';
constexpr std::string_view kDoctypeRefused = "a document type declaration, which is not read";
constexpr std::string_view kSpreadsheetNamespaces[] = {
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "http://purl.oclc.org/ooxml/spreadsheetml/main",
};

struct QualifiedName {
    std::string_view ns;
    std::string_view local;
};

QualifiedName split(const char* name) {
    const std::string_view full(name);
    const std::size_t cut = full.rfind(kSeparator);
    if (cut == std::string_view::npos) return {{}, full};
    return {full.substr(0, cut), full.substr(cut + 1)};
}

}  // namespace

std::optional<std::string_view> XmlAttributes::value(std::string_view localName) const {
    for (const char** pair = m_pairs; pair[0]; pair += 2)
        if (split(pair[0]).local == localName) return std::string_view(pair[1]);
    return std::nullopt;
}

bool isSpreadsheetNamespace(std::string_view ns) {
    for (std::string_view known : kSpreadsheetNamespaces)
        if (ns == known) return true;
    return false;
}

struct XmlParser::Impl {
    XML_Parser parser;
    XmlHandler* handler;
    std::optional<std::string> refusal;  // the parser's own reason to stop

    void stopIfFailed() {
        if (handler->failure()) XML_StopParser(parser, XML_FALSE);
    }

    static Impl& of(void* data) { return *static_cast<Impl*>(data); }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        Impl& self = of(data);
        const QualifiedName qualified = split(name);
        self.handler->start(qualified.ns, qualified.local, XmlAttributes(attributes));
        self.stopIfFailed();
    }

    static void XMLCALL onEnd(void* data, const XML_Char* name) {
        Impl& self = of(data);
        const QualifiedName qualified = split(name);
        self.handler->end(qualified.ns, qualified.local);
        self.stopIfFailed();
    }

    static void XMLCALL onText(void* data, const XML_Char* text, int length) {
        Impl& self = of(data);
        self.handler->text(std::string_view(text, static_cast<std::size_t>(length)));
        self.stopIfFailed();
    }

    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int) {
        Impl& self = of(data);
        self.refusal = std::string(kDoctypeRefused);
        XML_StopParser(self.parser, XML_FALSE);
    }
};

XmlParser::XmlParser(XmlHandler& handler) : m_impl(new Impl{nullptr, &handler, std::nullopt}) {
    m_impl->parser = XML_ParserCreateNS(nullptr, kSeparator);
    XML_SetUserData(m_impl->parser, m_impl.get());
    XML_SetElementHandler(m_impl->parser, Impl::onStart, Impl::onEnd);
    XML_SetCharacterDataHandler(m_impl->parser, Impl::onText);
    XML_SetStartDoctypeDeclHandler(m_impl->parser, Impl::onDoctype);
}

XmlParser::~XmlParser() {
    XML_ParserFree(m_impl->parser);
}

bool XmlParser::feed(std::string_view chunk, bool last) {
    // expat takes an int count: a chunk beyond that goes in parts.
    while (chunk.size() > static_cast<std::size_t>(INT_MAX)) {
        if (!feed(chunk.substr(0, INT_MAX), false)) return false;
        chunk.remove_prefix(INT_MAX);
    }
    const auto status = XML_Parse(m_impl->parser, chunk.data(), static_cast<int>(chunk.size()),
                                  last ? XML_TRUE : XML_FALSE);
    return status == XML_STATUS_OK && !m_impl->handler->failure();
}

std::string XmlParser::error() const {
    if (m_impl->handler->failure()) return m_impl->handler->failure()->english();
    const std::string where = "line " + std::to_string(XML_GetCurrentLineNumber(m_impl->parser));
    if (m_impl->refusal) return *m_impl->refusal + " (" + where + ")";
    return std::string(XML_ErrorString(XML_GetErrorCode(m_impl->parser))) + " (" + where + ")";
}

}  // namespace korvane::xlsx
