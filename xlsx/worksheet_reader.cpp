// From the bytes to the rows: what kind of file it is, which worksheet is meant, its shared
// strings, then its cells.
#include "worksheet_reader.h"

#include <fstream>
#include <system_error>

#include "cell_styles.h"
#include "sheet_parts.h"
#include "workbook_package.h"
#include "zip_archive.h"

namespace korvane::xlsx {
namespace {

// The first bytes of a compound document: a workbook of Excel 97-2003 (.xls), or an .xlsx that
// Excel has encrypted with a password.
constexpr std::string_view kCompoundDocumentMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kOpenDocumentMimetypePart = "mimetype";
// Compared as a prefix, so that what follows it, such as ".spreadsheet", does not matter.
constexpr std::string_view kOpenDocumentMimetype = "application/vnd.oasis.opendocument";

// What a zip archive that is no workbook may be, when it says so.
Error notAWorkbook(ZipArchive& zip) {
    std::string mimetype;
    if (zip.contains(kOpenDocumentMimetypePart))
        zip.read(kOpenDocumentMimetypePart, [&](std::string_view chunk) {
            mimetype += chunk;
            // Asks for more only while the text is shorter than the prefix; a large entry of this
            // name is not gathered whole.
            return mimetype.size() < kOpenDocumentMimetype.size();
        });
    if (mimetype.starts_with(kOpenDocumentMimetype))
        return Error{{KORVANE_TEXT("xlsx",
                                   "not an Excel workbook (.xlsx): an OpenDocument file "
                                   "(.ods); save it as an Excel workbook (.xlsx)")}};
    return Error{{kNotAWorkbook}};
}

bool sameName(std::string_view a, std::string_view b) {
    // Only A to Z are folded, by adding 32 ('A' 65 to 'a' 97). Bytes of other UTF-8 characters
    // must be equal: "Results" matches "RESULTS", but "Ä" does not match "ä".
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// For the error messages, in tab order, such as "Loads", "Notes" (hidden), each name in its
// quotes.
std::string namesOf(const std::vector<WorksheetEntry>& worksheets) {
    std::string names;
    for (const WorksheetEntry& entry : worksheets) {
        if (!names.empty()) names += ", ";
        names += "\"" + entry.name + "\"";
        if (entry.hidden) names += " (hidden)";
    }
    return names;
}

// The pointer returned is into `worksheets`, which must outlive it.
std::variant<const WorksheetEntry*, Error> chooseWorksheet(
    const std::vector<WorksheetEntry>& worksheets, std::optional<std::string_view> wanted) {
    // A worksheet asked for by name is taken even if hidden; hidden ones are passed over only when
    // none is named.
    for (const WorksheetEntry& entry : worksheets)
        if (wanted ? sameName(entry.name, *wanted) : !entry.hidden) return &entry;
    // Comes before the two messages below, which list the names and need at least one.
    if (worksheets.empty()) return Error{{KORVANE_TEXT("xlsx", "the workbook has no worksheet")}};
    if (!wanted)
        return Error{
            {KORVANE_TEXT("xlsx", "every worksheet of the workbook is hidden: name one of %1"),
             {namesOf(worksheets)}}};
    return Error{
        {KORVANE_TEXT("xlsx", "the workbook has no worksheet named \"%1\"; its worksheets are %2"),
         {std::string(*wanted), namesOf(worksheets)}}};
}

std::variant<Worksheet, Error> readFromZip(ZipArchive& zip, std::optional<std::string_view> wanted,
                                           const ReadLimits& limits) {
    auto parts = readWorkbookParts(zip);
    if (auto* error = std::get_if<Error>(&parts)) {
        // The error is recognised by its source text, so this rests on readWorkbookParts using
        // kNotAWorkbook itself. Only that error is looked into further; others, such as damage, go
        // on as they are.
        if (std::string_view(error->message.text.source) == kNotAWorkbook.source)
            return notAWorkbook(zip);
        return *error;
    }
    // A reference into `parts`, as `entry` below is in turn: `parts` must stay in place until the
    // cells are read.
    const WorkbookParts& workbook = std::get<WorkbookParts>(parts);
    auto chosen = chooseWorksheet(workbook.worksheets, wanted);
    if (auto* error = std::get_if<Error>(&chosen)) return *error;
    const WorksheetEntry& entry = *std::get<const WorksheetEntry*>(chosen);

    std::vector<std::string> sharedStrings;
    // Both this part and the styles are optional: when the workbook names none, or names one that
    // the archive lacks, the list stays empty and reading goes on.
    if (workbook.sharedStrings && zip.contains(*workbook.sharedStrings)) {
        SharedStringsReader reader(sharedStrings);
        // Read before the worksheet, whose cells hold shared texts only as indexes into this list.
        if (auto error = parsePart(zip, *workbook.sharedStrings, reader)) return *error;
    }
    CellStyles styles;
    // The same day number means dates 1462 days apart in the two date systems, so the cell reader
    // needs to know which one holds.
    styles.epoch1904 = workbook.epoch1904;
    if (workbook.styles && zip.contains(*workbook.styles)) {
        StylesReader reader(styles.dateStyles);
        if (auto error = parsePart(zip, *workbook.styles, reader)) return *error;
        // Called once the whole part has been parsed, and before the styles go to the cell reader.
        reader.finishFormats();
    }
    Worksheet worksheet{entry.name, {}};
    // Given the rows by reference: parsing the part below fills `worksheet`, which is returned
    // only if it succeeds.
    WorksheetPartReader reader(entry.name, sharedStrings, styles, limits.cells, worksheet.rows);
    if (auto error = parsePart(zip, entry.part, reader)) return *error;
    return worksheet;
}

}  // namespace

std::variant<Worksheet, Error> readWorksheet(std::string_view bytes,
                                             std::optional<std::string_view> worksheet,
                                             const ReadLimits& limits) {
    // Looked for first, as such a file is no zip archive and would otherwise get the less helpful
    // message below.
    if (bytes.starts_with(kCompoundDocumentMagic))
        return Error{{KORVANE_TEXT("xlsx",
                                   "not an Excel workbook (.xlsx): an Excel 97-2003 workbook "
                                   "(.xls) or an encrypted one; save it without a password "
                                   "as an Excel workbook (.xlsx)")}};
    auto zip = ZipArchive::open(bytes, limits.unpackedBytes);
    if (!zip)
        return Error{{KORVANE_TEXT("xlsx", "not an Excel workbook (.xlsx): not a zip archive")}};
    return readFromZip(*zip, worksheet, limits);
}

std::variant<Worksheet, Error> readWorksheetFile(const std::filesystem::path& path,
                                                 std::optional<std::string_view> worksheet,
                                                 const ReadLimits& limits) {
    std::error_code error;
    // The form with an error code does not throw, so that a missing file comes back as an Error
    // like the other failures.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return Error{{KORVANE_TEXT("xlsx", "cannot read the workbook: %1"), {error.message()}}};
    // Checked before the buffer is made, so that an oversized file costs no memory. A file of
    // exactly the limit, 1073741824 bytes by default, is still read.
    if (size > limits.unpackedBytes)
        return Error{{kLargerThanASchedule, {budgetText(limits.unpackedBytes)}}};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    // Fails when the file could not be opened as well as when it gives fewer bytes than its size
    // promised, so one check serves for both.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return Error{{kCannotReadWorkbook}};
    return readWorksheet(bytes, worksheet, limits);
}

}  // namespace korvane::xlsx
