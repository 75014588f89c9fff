#include "governing.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "grades.h"

namespace korvane::batch {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The rows as read, kept until their columns are written: the whole schedule is read first, since
// a column's combinations may stand anywhere in it. The fields' bytes lie end to end, each row's
// from its start, with the ends of its fields after that start.
class RowStore {
  public:
    explicit RowStore(std::size_t width) : m_width(width) {}

    std::size_t add(const std::vector<std::string_view>& fields, std::int64_t line) {
        m_starts.push_back(m_bytes.size());
        m_lines.push_back(line);
        for (const std::string_view field : fields) {
            m_bytes += field;
            m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size() - m_starts.back()));
        }
        return m_lines.size() - 1;
    }

    std::int64_t line(std::size_t row) const { return m_lines[row]; }

    // The fields of `row`, valid until the next add().
    void fields(std::size_t row, std::vector<std::string_view>& out) const {
        out.clear();
        const char* const start = m_bytes.data() + m_starts[row];
        std::uint32_t begin = 0;
        for (std::size_t f = 0; f < m_width; ++f) {
            const std::uint32_t end = m_ends[row * m_width + f];
            out.emplace_back(start + begin, end - begin);
            begin = end;
        }
    }

  private:
    std::size_t m_width;
    std::string m_bytes;
    std::vector<std::uint64_t> m_starts;
    std::vector<std::uint32_t> m_ends;  // a record is at most 1 MiB
    std::vector<std::int64_t> m_lines;
};

// A row of one column read afresh: the fields and what its method gives the checks.
struct ReadRow {
    std::size_t row;
    std::vector<std::string_view> fields;
    std::variant<CheckedRow, std::string> read;
};

// The capacity the checked bars leave over the design force: the smaller of the in-plane ratio
// Nu/N and the out-of-plane Nu/N; none left for a column that cannot be checked or balanced.
double reserve(const checks::ColumnChecks& c) {
    if (c.unfit || !c.capacity) return 0;
    double least = c.capacity->ratio;
    if (c.Nu) least = std::min(least, *c.Nu / c.column.N);
    return least;
}

// What a combination needs alone: the area of its own lightest layer that passes every check, and
// more than any layer when none does.
double ownNeed(const checks::ColumnChecks& own) {
    return own.ok() && own.bars ? own.bars->area : kUnbounded;
}

// The governing combination fails with the column's layer, if any does; then needs the most steel
// alone; then leaves the least capacity over its force with the layer; then stands first.
std::size_t governingOf(const std::vector<Combination>& combinations) {
    const auto rank = [](const Combination& c) {
        return std::make_tuple(!c.layered.ok(), ownNeed(c.own), -reserve(c.layered), -c.line);
    };
    std::size_t governing = 0;
    for (std::size_t i = 1; i < combinations.size(); ++i)
        if (rank(combinations[i]) > rank(combinations[governing])) governing = i;
    return governing;
}

// Every combination checked with `bars`; true when all of them pass.
bool layAll(std::vector<Combination>& combinations, const std::optional<checks::BarChoice>& bars,
            checks::Checker& checker) {
    bool all = true;
    for (Combination& c : combinations) {
        c.layered = checker.checkWith(c.row.column, c.row.labels, bars);
        c.layered.governs = c.own.governs;
        all = all && c.layered.ok();
    }
    return all;
}

bool anyFails(const std::vector<Combination>& combinations, checks::Failure failure) {
    return std::any_of(combinations.begin(), combinations.end(),
                       [&](const Combination& c) { return c.layered.fails(failure); });
}

// Why a column's row is faulted, naming the line: the results file's text and, for a fault that
// is not the row's own, the sheet's (which gives a row's own fault in its own words).
struct ColumnFault {
    std::string text;
    std::string sheetText;
};

// The fault of a row, or that of a figure it does not share with the column's first calculated
// combination; none for a row that can be checked with the others.
std::optional<ColumnFault> faultOf(const ReadRow& row, const RowStore& store,
                                   const ReadRow*& first) {
    if (const auto* fault = std::get_if<std::string>(&row.read)) return ColumnFault{*fault, {}};
    const checks::Column& column = std::get<CheckedRow>(row.read).column;
    if (!first) {
        first = &row;
        return std::nullopt;
    }
    const checks::Column& shared = std::get<CheckedRow>(first->read).column;
    const std::int64_t line = store.line(row.row);
    const std::string firstLine = std::to_string(store.line(first->row));
    for (const SharedFigure& f : kSharedFigures)
        if (!(column.*f.figure == shared.*f.figure))
            return ColumnFault{
                onLine(line, std::string(f.name) + " differs from that of line " + firstLine +
                                 "; the combinations of a column share its section and "
                                 "materials"),
                onLineInChinese(line, std::string(f.name) + " 与第 " + firstLine +
                                          " 行不同，同一柱的各荷载组合应有相同的截面与材料")};
    return std::nullopt;
}

// Rows without a mark belong to no column: each stands alone, with its fault.
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

class GoverningRows : public RowLoop {
  public:
    GoverningRows(GroupedLayout layout, std::unique_ptr<CombinationRows> rows,
                  const checks::CheckOptions& options)
        : m_layout(layout),
          m_rows(std::move(rows)),
          m_checker(options),
          m_store(layout.schedule.width) {}

    void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
             const std::function<void(std::uint64_t rows)>& progress) override {
        readGroups(in);
        for (const std::vector<std::size_t>& group : m_groups) {
            writeColumn(out, group, result);
            if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
        }
    }

  private:
    void readGroups(csv::Reader& in) {
        std::vector<std::string_view> fields;
        std::unordered_map<std::string, std::size_t> groupOf;
        m_layout.schedule.prepare(in);
        while (in.next(fields)) {
            if (m_rows->skips(fields)) continue;
            const std::size_t row = m_store.add(fields, in.line());
            const std::string_view mark = code2010::trimmed(fields[m_layout.groupField]);
            if (mark.empty()) {
                m_groups.push_back({row, kNoColumn});
                continue;
            }
            const auto [at, added] = groupOf.try_emplace(std::string(mark), m_groups.size());
            if (added) m_groups.emplace_back();
            m_groups[at->second].push_back(row);
        }
    }

    std::vector<ReadRow> readColumn(const std::vector<std::size_t>& group) {
        std::vector<ReadRow> rows;
        for (const std::size_t row : group) {
            if (row == kNoColumn) {
                m_noColumn = true;
                break;
            }
            ReadRow& read = rows.emplace_back();
            read.row = row;
            m_store.fields(row, read.fields);
            read.read = m_rows->read(read.fields, m_store.line(row));
        }
        return rows;
    }

    void writeColumn(csv::Writer& out, const std::vector<std::size_t>& group,
                     ScheduleResult& result) {
        m_noColumn = false;
        const std::vector<ReadRow> rows = readColumn(group);
        const std::string count = std::to_string(rows.size());
        const ReadRow* first = nullptr;
        for (const ReadRow& row : rows) {
            const std::int64_t line = m_store.line(row.row);
            std::optional<ColumnFault> fault = faultOf(row, m_store, first);
            if (m_noColumn)
                fault = ColumnFault{onLine(line, std::string(m_layout.groupName) +
                                                     " is empty: the row names no column"),
                                    onLineInChinese(line, std::string(m_layout.groupName) +
                                                              " 为空，本行不属于任何柱")};
            if (!fault) continue;
            const std::string lineText = std::to_string(line);
            const std::string_view extra[] = {count, lineText};
            m_rows->writeFaulted(out, row.fields, line, fault->text, fault->sheetText, extra);
            ++result.faulted;
            return;
        }
        std::vector<std::int64_t> lines;
        std::vector<CheckedRow> checked;
        for (const ReadRow& row : rows) {
            lines.push_back(m_store.line(row.row));
            checked.push_back(std::get<CheckedRow>(row.read));
        }
        const ColumnChoice choice = chooseColumn(lines, checked, m_checker);
        const Combination& governing = choice.combinations[choice.governing];
        const std::string line = std::to_string(governing.line);
        const std::string_view extra[] = {count, line};
        std::vector<sheet::SheetCombination> shown;
        for (std::size_t i = 0; i < choice.combinations.size(); ++i) {
            const Combination& c = choice.combinations[i];
            shown.push_back({c.line, c.row.column.N, c.row.M,
                             c.own.ok() ? c.own.bars : std::nullopt, &c.layered,
                             i == choice.governing});
        }
        m_rows->write(out, rows[choice.governing].fields, governing.line, governing.layered, extra,
                      shown);
        if (!governing.layered.ok()) ++result.checkFailed;
    }

    GroupedLayout m_layout;
    std::unique_ptr<CombinationRows> m_rows;
    checks::Checker m_checker;
    RowStore m_store;
    // Each column's rows in schedule order; a row without a mark is a group of its own, marked.
    std::vector<std::vector<std::size_t>> m_groups;
    bool m_noColumn = false;  // the column being read is a row without a mark
};

}  // namespace

std::size_t governingField(const std::vector<std::string_view>& header,
                           const std::vector<std::size_t>& carried, std::string_view name,
                           std::int64_t line) {
    for (const std::size_t f : carried)
        if (header[f] == name) return f;
    throw csv::Error(line, {KORVANE_TEXT("batch",
                                         "the header has no column %1 for --governing, "
                                         "which names a carried column such as the column "
                                         "mark, not an input"),
                            {std::string(name)}});
}

std::unique_ptr<RowLoop> governingLoop(GroupedLayout layout, std::unique_ptr<CombinationRows> rows,
                                       const checks::CheckOptions& options) {
    return std::make_unique<GoverningRows>(layout, std::move(rows), options);
}

// The lightest layer that passes every check of every combination. A layer lighter than one
// combination's own lightest passing layer fails that combination, so the search starts at the
// heaviest of them and goes up by area until every combination passes, or the steel ratio stops
// it. When a combination fails alone no layer passes them all: the column takes the lightest
// layer of the largest As_req, with the failures of each combination, as a single row would.
ColumnChoice chooseColumn(std::span<const std::int64_t> lines, std::span<const CheckedRow> rows,
                          checks::Checker& checker) {
    ColumnChoice choice;
    bool eachPasses = true;
    double need = 0;
    double required = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Combination c{lines[i], rows[i], checker.check(rows[i].column, rows[i].labels), {}};
        eachPasses = eachPasses && c.own.ok();
        if (c.own.bars) need = std::max(need, c.own.bars->area);
        required = std::max(required, c.own.As_req);
        choice.combinations.push_back(std::move(c));
    }
    const checks::Column& column = rows.front().column;
    const std::optional<checks::BarChoice> first =
        checker.layerOf(column, eachPasses ? need : required);
    bool found = false;
    if (eachPasses && first) {
        for (std::optional<checks::BarChoice> tried = first; tried && !found;
             tried = checker.layerOf(column, tried->area, true)) {
            found = layAll(choice.combinations, tried, checker);
            if (found)
                choice.bars = tried;
            else if (anyFails(choice.combinations, checks::Failure::SteelRatio))
                break;
        }
    }
    if (!found) {
        choice.bars = first;
        layAll(choice.combinations, first, checker);
    }
    choice.governing = governingOf(choice.combinations);
    return choice;
}

}  // namespace korvane::batch
