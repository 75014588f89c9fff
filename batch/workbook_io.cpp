// The workbook reader and writer of xlsx/ on the CSV pipeline's two ends.
#include "workbook_io.h"

#include <algorithm>
#include <span>

#include "check_text.h"
#include "fd_streams.h"
#include "language.h"
#include "schedule.h"
#include "workbook_writer.h"
#include "worksheet_reader.h"
#include "zip_archive.h"

namespace korvane::batch {
namespace {

constexpr std::string_view kWorkbookEndings[] = {".xlsx", ".xlsm"};
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

// The units row of a results workbook: the working units of the output's own columns, by name.
// The carried columns come before the first column N, which no schedule can carry (it is an
// input), and get none.
struct ColumnUnit {
    std::string_view name;
    std::string_view unit;
};
constexpr std::string_view kForce = "N";
constexpr std::string_view kMoment = "N·mm";
constexpr std::string_view kLength = "mm";
constexpr std::string_view kStress = "N/mm²";
constexpr std::string_view kArea = "mm²";
constexpr ColumnUnit kUnits[] = {
    {"N", kForce},     {"Nb", kForce},    {"Nu", kForce},         {"M", kMoment},
    {"M1", kMoment},   {"M2", kMoment},   {"b", kLength},         {"h", kLength},
    {"a_s", kLength},  {"L", kLength},    {"h0", kLength},        {"ei", kLength},
    {"e", kLength},    {"e0", kLength},   {"ea", kLength},        {"x", kLength},
    {"fc", kStress},   {"fy", kStress},   {"Es", kStress},        {"As", kArea},
    {"As_min", kArea}, {"As_req", kArea}, {"As_provided", kArea}, {"bar_diameter", kLength},
};
constexpr std::string_view kFirstOwnColumn = "N";

std::string_view unitOf(std::string_view name) {
    for (const ColumnUnit& entry : kUnits)
        if (entry.name == name) return entry.unit;
    return {};
}

std::optional<std::size_t> indexOf(const std::vector<std::string_view>& header,
                                   std::string_view name) {
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) return std::nullopt;
    return static_cast<std::size_t>(found - header.begin());
}

// Only the tail is compared, with A to Z folded and other bytes left alone. The length test comes
// first because stepping back past the start of a shorter text would be invalid.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(),
                      text.end() - static_cast<std::ptrdiff_t>(ending.size()), [](char a, char b) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

// The whole file, or why not.
std::variant<std::string, xlsx::Error> readAll(int fd, std::uint64_t limit) {
    std::string bytes;
    for (;;) {
        // Each pass grows the string by a whole chunk, reads into the new part and cuts it back to
        // what came. With full reads, a file of 100000 bytes goes to 65536, then 100000, and a
        // read of 0 ends it. The limit is tested after every chunk, so an endless input is dropped
        // at most one chunk past it.
        const std::size_t old = bytes.size();
        bytes.resize(old + kReadChunk);
        const std::ptrdiff_t got = sys::readSome(fd, bytes.data() + old, kReadChunk);
        if (got < 0) return xlsx::Error{{xlsx::kCannotReadWorkbook}};
        bytes.resize(old + static_cast<std::size_t>(got));
        if (got == 0) return bytes;
        if (bytes.size() > limit)
            return xlsx::Error{{xlsx::kLargerThanASchedule, {xlsx::budgetText(limit)}}};
    }
}

}  // namespace

bool namesWorkbook(std::string_view name) {
    return std::any_of(std::begin(kWorkbookEndings), std::end(kWorkbookEndings),
                       [&](std::string_view ending) { return endsWithIgnoringCase(name, ending); });
}

std::variant<WorkbookSchedule, std::string> WorkbookSchedule::read(
    int fd, std::optional<std::string_view> worksheet) {
    const xlsx::ReadLimits limits;
    auto bytes = readAll(fd, limits.unpackedBytes);
    if (auto* error = std::get_if<xlsx::Error>(&bytes)) return say(error->message);
    auto read = xlsx::readWorksheet(std::get<std::string>(bytes), worksheet, limits);
    if (auto* error = std::get_if<xlsx::Error>(&read)) return say(error->message);
    const auto& rows = std::get<xlsx::Worksheet>(read).rows;

    // Rows that stop short of the widest one are filled out with empty cells, as a CSV schedule
    // saved by a spreadsheet has them.
    std::size_t width = 0;
    for (const auto& cells : rows) width = std::max(width, cells.size());
    WorkbookSchedule schedule;
    csv::StringSink sink(schedule.m_csv);
    csv::Writer writer(sink);
    std::int64_t shift = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        // A row without cells gets no filling, since empty fields would put separators on a line
        // that has to stay empty.
        if (!cells.empty())
            for (std::size_t c = 0; c < width; ++c) {
                const std::string_view cell = c < cells.size() ? cells[c] : std::string_view();
                writer.field(cell);
                shift += std::count(cell.begin(), cell.end(), '\n');
            }
        writer.endRow();
        const auto nextLine = static_cast<std::int64_t>(r) + 2 + shift;
        if (schedule.m_shifts.empty() ? shift != 0 : schedule.m_shifts.back().second != shift)
            schedule.m_shifts.emplace_back(nextLine, shift);
    }
    // The flush has to come before the return, which moves m_csv out of the schedule that the sink
    // writes to.
    writer.flush();
    return schedule;
}

std::int64_t WorkbookSchedule::rowOf(std::int64_t line) const {
    std::int64_t shift = 0;
    for (const auto& [from, by] : m_shifts)
        if (from <= line) shift = by;
    return line - shift;
}

// Gives 0 once the view is used up. The view owns nothing, so the string behind it must outlive
// the source.
std::size_t MemorySource::read(char* dest, std::size_t capacity) {
    const std::size_t count = std::min(capacity, m_rest.size());
    std::copy_n(m_rest.data(), count, dest);
    m_rest.remove_prefix(count);
    return count;
}

// Defaulted here, where WorkbookWriter is a complete type, which the unique_ptr needs in order to
// destroy it; the header only declares the class.
WorkbookResults::WorkbookResults() = default;
WorkbookResults::~WorkbookResults() = default;

// The bytes may be cut anywhere, so they collect in m_pending, and only the part up to the end
// that csv::lastRecordEnd gives is taken; the rest waits for the next call or for finish.
void WorkbookResults::write(const char* bytes, std::size_t size) {
    m_pending.append(bytes, size);
    takeRecords(csv::lastRecordEnd(m_pending));
}

void WorkbookResults::takeRecords(std::size_t end) {
    if (end == 0) return;
    // The reader works on the bytes of m_pending themselves, so they are erased only after the
    // loop. Each batch gets a new reader, and m_line makes it count on from where the last one
    // stopped.
    csv::Reader reader(std::span<char>(m_pending.data(), end), m_line);
    std::vector<std::string_view> fields;
    while (reader.next(fields)) {
        if (!m_writer)
            startWorkbook(fields);
        else
            addRow(fields);
    }
    m_line = reader.nextLine();
    m_pending.erase(0, end);
}

void WorkbookResults::startWorkbook(const std::vector<std::string_view>& header) {
    const std::optional<std::size_t> firstOwn = indexOf(header, kFirstOwnColumn);
    // The tool's own columns, after the carried ones, which may have any name.
    const auto ownColumn = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto from = header.begin() + static_cast<std::ptrdiff_t>(firstOwn.value_or(0));
        const auto found = std::find(from, header.end(), name);
        if (found == header.end()) return std::nullopt;
        return static_cast<std::size_t>(found - header.begin());
    };
    // These indexes are places in the incoming record. They must be set before cellsOf is called,
    // which moves the verdict by them.
    m_fault = ownColumn(kFaultColumn);
    m_check = ownColumn(kCheckColumn);
    m_verdict = m_check ? ownColumn(kChineseCheckColumn) : std::nullopt;
    std::vector<xlsx::Column> columns;
    const std::vector<std::string_view>& shown = cellsOf(header);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The verdict lies among the own columns both before and after its move, so firstOwn still
        // divides the columns in the worksheet's order.
        const bool own = firstOwn && i >= *firstOwn;
        columns.push_back({std::string(shown[i]), std::string(own ? unitOf(shown[i]) : "")});
    }
    auto created = xlsx::WorkbookWriter::create(std::move(columns));
    if (auto* error = std::get_if<xlsx::Error>(&created)) throw OutputError(say(error->message));
    m_writer = std::move(std::get<std::unique_ptr<xlsx::WorkbookWriter>>(created));
}

const std::vector<std::string_view>& WorkbookResults::cellsOf(
    const std::vector<std::string_view>& fields) {
    // The verdict, in UTF-8 already, leaves its place at the end for the one after the check.
    m_cells.assign(fields.begin(), fields.end());
    // With the check at 5 and the verdict at 8 of nine fields, field 8 is taken out, the other
    // eight are converted, and the verdict goes in at 6, which moves fields 6 and 7 to 7 and 8.
    if (m_verdict && *m_verdict < m_cells.size())
        m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(*m_verdict));
    const std::vector<std::string_view>& shown = m_shown.fields(m_cells, m_encoding);
    if (&shown != &m_cells) m_cells = shown;
    if (m_verdict && *m_verdict < fields.size())
        m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(*m_check) + 1,
                       fields[*m_verdict]);
    return m_cells;
}

void WorkbookResults::addRow(const std::vector<std::string_view>& fields) {
    const std::vector<std::string_view>& cells = cellsOf(fields);
    std::vector<xlsx::MarkedCell> marks;
    if (m_fault && *m_fault < fields.size() && !fields[*m_fault].empty())
        marks.push_back({*m_fault, xlsx::Mark::kFault});
    if (m_check && *m_check < fields.size()) {
        const std::string_view check = fields[*m_check];
        if (!check.empty() && check != checks::kAllPassedText) {
            marks.push_back({*m_check, xlsx::Mark::kFailedCheck});
            // cellsOf has put the verdict right after the check, so the two cells are filled
            // together.
            if (m_verdict) marks.push_back({*m_check + 1, xlsx::Mark::kFailedCheck});
        }
    }
    if (auto error = m_writer->addRow(cells, marks)) throw OutputError(say(error->message));
}

void WorkbookResults::finish(int fd) {
    // Whatever is left is taken, including a last record without a line end. A header alone is
    // enough for a workbook; if not even that came, there is no writer and the call throws.
    takeRecords(m_pending.size());
    if (!m_writer) throw OutputError(say(KORVANE_TEXT("batch", "no results to write")));
    FdSink file(fd);
    if (auto error = m_writer->finish(file)) throw OutputError(say(error->message));
}

}  // namespace korvane::batch
