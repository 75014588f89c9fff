// The package's relationships: _rels/.rels names the workbook part, the workbook's own
// relationships name its sheets and shared strings, and workbook.xml gives the sheets' order and
// their names.
#include "workbook_package.h"

#include <map>

#include "xml_parser.h"

namespace korvane::xlsx {
namespace {

// The one part with a fixed name; the others are found from it by following relationships.
constexpr std::string_view kPackageRelationships = "_rels/.rels";

// Relationship types are URIs that differ between the transitional and the strict form of the
// format, but end alike.
constexpr std::string_view kOfficeDocumentType = "officeDocument";
constexpr std::string_view kWorksheetType = "worksheet";
constexpr std::string_view kSharedStringsType = "sharedStrings";
constexpr std::string_view kStylesType = "styles";
// The two ways XML Schema writes a true boolean.
constexpr std::string_view kTrueValues[] = {"1", "true"};
constexpr std::string_view kExternalMode = "External";
constexpr std::string_view kHiddenStates[] = {"hidden", "veryHidden"};

struct Relationship {
    std::string type;    // its last segment
    std::string target;  // the resolved part name
};

using Relationships = std::map<std::string, Relationship, std::less<>>;

std::string_view lastSegment(std::string_view uri) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
    return uri.substr(uri.rfind('/') + 1);
}

// Collects the relationships of one part by id, with targets already resolved to part names. It
// keeps only a view of `source`, which must outlive the reader.
class RelationshipsReader : public XmlHandler {
  public:
    RelationshipsReader(std::string_view source, Relationships& out)
        : m_source(source), m_out(&out) {}

    void start(std::string_view, std::string_view name, const XmlAttributes& attributes) override {
        if (name != "Relationship") return;
        const auto id = attributes.value("Id");
        const auto type = attributes.value("Type");
        const auto target = attributes.value("Target");
        // External targets are no parts of the package. An absent TargetMode is an empty optional,
        // which never equals the constant, so such a relationship is kept. If an id occurs twice,
        // the later one replaces the earlier.
        if (!id || !type || !target || attributes.value("TargetMode") == kExternalMode) return;
        (*m_out)[std::string(*id)] =
            Relationship{std::string(lastSegment(*type)), resolvePartName(m_source, *target)};
    }
    void end(std::string_view, std::string_view) override {}

  private:
    std::string_view m_source;
    Relationships* m_out;
};

// A <sheet> element as workbook.xml gives it: `relationship` is only an id, which
// readWorkbookParts looks up later.
struct SheetListing {
    std::string name;
    std::string relationship;
    bool hidden;
};

class WorkbookReader : public XmlHandler {
  public:
    explicit WorkbookReader(std::vector<SheetListing>& out) : m_out(&out) {}

    void start(std::string_view ns, std::string_view name,
               const XmlAttributes& attributes) override {
        // Elements of other namespaces are passed over, so a root named "workbook" from elsewhere
        // does not set m_isWorkbook.
        if (!isSpreadsheetNamespace(ns)) return;
        if (name == "workbook") m_isWorkbook = true;
        if (name == "workbookPr")
            for (std::string_view value : kTrueValues)
                m_epoch1904 |= attributes.value("date1904") == value;
        if (name != "sheet") return;
        const auto sheetName = attributes.value("name");
        // This id names the relationship that leads to the part; the sheetId attribute is not
        // used.
        const auto relationship = attributes.value("id");
        if (!sheetName || !relationship) return;
        // A sheet without a state is shown.
        const std::string_view state = attributes.value("state").value_or("");
        bool hidden = false;
        for (std::string_view hiddenState : kHiddenStates) hidden |= state == hiddenState;
        m_out->push_back(SheetListing{std::string(*sheetName), std::string(*relationship), hidden});
    }
    void end(std::string_view, std::string_view) override {}

    bool isWorkbook() const { return m_isWorkbook; }
    bool epoch1904() const { return m_epoch1904; }

  private:
    std::vector<SheetListing>* m_out;
    bool m_isWorkbook = false;
    bool m_epoch1904 = false;
};

// The relationships part of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(part.substr(0, nameStart)) + "_rels/" + std::string(part.substr(nameStart)) +
           ".rels";
}

// A missing relationships part is not an error but gives an empty map. For the package that ends
// in kNotAWorkbook, for the workbook in no worksheets.
std::variant<Relationships, Error> readRelationships(ZipArchive& zip, std::string_view source,
                                                     std::string_view part) {
    Relationships relationships;
    if (!zip.contains(part)) return relationships;
    RelationshipsReader reader(source, relationships);
    if (auto error = parsePart(zip, part, reader)) return *error;
    return relationships;
}

// The map is sorted by id, so if several relationships have this type, the one with the smallest
// id is taken.
std::optional<std::string> findOfficeDocument(const Relationships& relationships) {
    for (const auto& [id, relationship] : relationships)
        if (relationship.type == kOfficeDocumentType) return relationship.target;
    return std::nullopt;
}

}  // namespace

// Resolves a target as a relative path against the folder of `source`, or from the package's root
// if it begins with a slash. From "xl/workbook.xml", "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml", "../a.xml" gives "a.xml" and "/xl/styles.xml" gives "xl/styles.xml".
// The result has no leading slash. The segments are views into both arguments until they are
// joined.
std::string resolvePartName(std::string_view source, std::string_view target) {
    std::vector<std::string_view> segments;
    if (!target.starts_with('/')) {
        // For a source without a slash, such as the empty one that stands for the package itself,
        // npos + 1 is 0 and the folder is empty.
        std::string_view folder = source.substr(0, source.rfind('/') + 1);
        while (!folder.empty()) {
            // Always found, as `folder` ends with a slash for as long as it is not empty.
            const std::size_t slash = folder.find('/');
            segments.push_back(folder.substr(0, slash));
            folder.remove_prefix(slash + 1);
        }
    }
    for (std::string_view rest = target; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (segment == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    }
    std::string name;
    for (std::string_view segment : segments) {
        if (!name.empty()) name += '/';
        name += segment;
    }
    return name;
}

// Streams a part through the parser into `handler`, chunk by chunk. An error of the archive comes
// first, then a failure the handler reports, and only then the general message about XML, so that
// the most specific reason is given.
std::optional<Error> parsePart(ZipArchive& zip, std::string_view part, XmlHandler& handler) {
    XmlParser parser(handler);
    bool wellFormed = true;
    auto error = zip.read(
        part, [&](std::string_view chunk) { return wellFormed = parser.feed(chunk, false); });
    if (error) return error;
    // The empty last chunk tells the parser that the document is over; without it a part cut off
    // inside an element would pass as well formed.
    if (wellFormed) wellFormed = parser.feed({}, true);
    if (wellFormed) return std::nullopt;
    if (handler.failure()) return Error{*handler.failure()};
    return Error{
        {KORVANE_TEXT("xlsx", "the workbook is damaged: its part %1 is not well-formed XML: %2"),
         {std::string(part), parser.error()}}};
}

// Follows the chain from the package to the workbook part and on to that part's own relationships,
// each step needing the one before. A package that names no workbook part, names one that is
// absent, or names one without a <workbook> element gives kNotAWorkbook; other errors are passed
// on as they are.
std::variant<WorkbookParts, Error> readWorkbookParts(ZipArchive& zip) {
    auto package = readRelationships(zip, "", kPackageRelationships);
    if (auto* error = std::get_if<Error>(&package)) return *error;
    const auto workbookPart = findOfficeDocument(std::get<Relationships>(package));
    if (!workbookPart || !zip.contains(*workbookPart)) return Error{{kNotAWorkbook}};

    std::vector<SheetListing> listings;
    WorkbookReader workbook(listings);
    if (auto error = parsePart(zip, *workbookPart, workbook)) return *error;
    if (!workbook.isWorkbook()) return Error{{kNotAWorkbook}};

    // Targets here are relative to the workbook part's folder, so that part is the source.
    auto own = readRelationships(zip, *workbookPart, relationshipsOf(*workbookPart));
    if (auto* error = std::get_if<Error>(&own)) return *error;
    const Relationships& relationships = std::get<Relationships>(own);
    WorkbookParts parts;
    parts.epoch1904 = workbook.epoch1904();
    // Goes through the listings and not the map, which would lose the workbook's order: as text,
    // "rId10" sorts before "rId2".
    for (const SheetListing& listing : listings) {
        const auto found = relationships.find(listing.relationship);
        // Skips sheets whose id leads nowhere and sheets of other kinds, such as chart sheets.
        // Hidden worksheets are kept, with their flag.
        if (found == relationships.end() || found->second.type != kWorksheetType) continue;
        parts.worksheets.push_back(
            WorksheetEntry{listing.name, found->second.target, listing.hidden});
    }
    // These two are found by type, as no element of the workbook that is read here points to them.
    // A part that is not there leaves its field as it was; if there are several, the one with the
    // greatest id stays.
    for (const auto& [id, relationship] : relationships)
        if (relationship.type == kSharedStringsType)
            parts.sharedStrings = relationship.target;
        else if (relationship.type == kStylesType)
            parts.styles = relationship.target;
    return parts;
}

}  // namespace korvane::xlsx
