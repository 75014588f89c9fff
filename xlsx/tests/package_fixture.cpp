/*
 * Builds whole workbooks in memory for the tests to read. workbookOf writes each part's XML as
 * text into a list of entry names and contents, and hands that list to zipOf, which has minizip
 * write an archive to a temporary file, reads its bytes back and removes the file. worksheetXml
 * wraps rows into a worksheet that workbookOf can take. The texts are joined in as they are, with
 * no escaping, so a case may hold malformed XML, and a name with markup characters must come
 * already escaped.
 */
#include "package_fixture.h"

#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace korvane::xlsx::test {
namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// `type` is only the last segment of the type's URI, put after kRelationships, and `target` is
// relative to the folder of the part that owns the relationship: the package names
// "xl/workbook.xml", the workbook "worksheets/sheet1.xml".
std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationships + "/" + type +
           "\" Target=\"" + target + "\"/>";
}

}  // namespace

std::string zipOf(const Parts& parts) {
    // Random, since the tests run in processes of their own side by side.
    std::random_device random;
    const auto path =
        std::filesystem::temp_directory_path() /
        ("korvane-xlsx-test-" + std::to_string(random()) + "-" + std::to_string(random()) + ".zip");
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("cannot make " + path.string());
    for (const auto& [name, contents] : parts) {
        zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, contents.data(), static_cast<unsigned>(contents.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, so the file must not be read before this.
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as the declaration of
    // a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the removal, since Windows does not remove a file that is still open.
    in.close();
    std::filesystem::remove(path);
    return bytes;
}

std::string worksheetXml(const std::string& sheetData) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + kMain +
           "\"><sheetData>" + sheetData + "</sheetData></worksheet>";
}

std::string workbookOf(const std::vector<std::string>& names,
                       const std::vector<std::string>& worksheets, const std::string& sharedStrings,
                       const std::string& styles, const std::string& workbookProperties) {
    Parts parts;
    parts.emplace_back("_rels/.rels",
                       std::string("<Relationships xmlns=\"") + kPackageRelationships + "\">" +
                           relationship("rId1", "officeDocument", "xl/workbook.xml") +
                           "</Relationships>");
    std::string sheets, rels;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The same id goes into the <sheet> element and into the relationship, which ties the name
        // to its part: names[0] gets rId1 and sheet1.xml. `worksheets` needs at least as many
        // entries as `names`.
        const std::string id = "rId" + std::to_string(i + 1);
        sheets += "<sheet name=\"" + names[i] + "\" sheetId=\"" + std::to_string(i + 1) +
                  "\" r:id=\"" + id + "\"/>";
        rels += relationship(id, "worksheet", "worksheets/sheet" + std::to_string(i + 1) + ".xml");
        parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", worksheets[i]);
    }
    if (!sharedStrings.empty()) {
        rels += relationship("rIdS", "sharedStrings", "sharedStrings.xml");
        parts.emplace_back("xl/sharedStrings.xml",
                           std::string("<sst xmlns=\"") + kMain + "\">" + sharedStrings + "</sst>");
    }
    if (!styles.empty()) {
        rels += relationship("rIdT", "styles", "styles.xml");
        parts.emplace_back("xl/styles.xml", std::string("<styleSheet xmlns=\"") + kMain + "\">" +
                                                styles + "</styleSheet>");
    }
    // The prefix r has to be declared here, as each <sheet> carries its relationship as r:id.
    parts.emplace_back("xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain +
                                              "\" xmlns:r=\"" + kRelationships + "\">" +
                                              workbookProperties + "<sheets>" + sheets +
                                              "</sheets></workbook>");
    parts.emplace_back("xl/_rels/workbook.xml.rels", std::string("<Relationships xmlns=\"") +
                                                         kPackageRelationships + "\">" + rels +
                                                         "</Relationships>");
    return zipOf(parts);
}

}  // namespace korvane::xlsx::test
