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

// A row as read, kept until its column is written: the whole schedule is read first, since a
// column's combinations may stand anywhere in it.
struct StoredRow {
    std::int64_t line;
    std::vector<std::string> fields;
    std::variant<CheckedRow, std::string> read;
};

// The rows of one column, in schedule order.
struct Group {
    std::vector<StoredRow> rows;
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

// The text of a row's own fault, or that of a figure it does not share with the column's first
// calculated combination; none for a row that can be checked with the others.
std::optional<std::string> faultOf(const StoredRow& row, const StoredRow*& first) {
    if (const auto* fault = std::get_if<std::string>(&row.read)) return *fault;
    const checks::Column& column = std::get<CheckedRow>(row.read).column;
    if (!first) {
        first = &row;
        return std::nullopt;
    }
    const checks::Column& shared = std::get<CheckedRow>(first->read).column;
    for (const SharedFigure& f : kSharedFigures)
        if (!(column.*f.figure == shared.*f.figure))
            return std::string(f.name) + " differs from that of line " +
                   std::to_string(first->line) +
                   "; the combinations of a column share its section and materials";
    return std::nullopt;
}

std::vector<std::string_view> viewsOf(const std::vector<std::string>& fields) {
    return {fields.begin(), fields.end()};
}

class GoverningRows : public RowLoop {
  public:
    GoverningRows(GroupedLayout layout, std::unique_ptr<CombinationRows> rows,
                  const checks::CheckOptions& options)
        : m_layout(layout), m_rows(std::move(rows)), m_checker(options) {}

    void run(csv::Reader& in, csv::Writer& out, ScheduleResult& result,
             const std::function<void(std::uint64_t rows)>& progress) override {
        readGroups(in);
        for (const Group& group : m_groups) {
            writeColumn(out, group, result);
            if (++result.rows % kProgressInterval == 0 && progress) progress(result.rows);
        }
    }

  private:
    void readGroups(csv::Reader& in) {
        std::vector<std::string_view> fields;
        std::unordered_map<std::string, std::size_t> groupOf;
        in.requireFieldCount(m_layout.width);
        while (in.next(fields)) {
            StoredRow row{in.line(), {fields.begin(), fields.end()}, m_rows->read(fields)};
            const std::string_view mark = code2010::trimmed(fields[m_layout.groupField]);
            // A row without a mark belongs to no column: it stands alone, with its fault.
            if (mark.empty()) {
                row.read = std::string(m_layout.groupName) + " is empty: the row names no column";
                m_groups.emplace_back().rows.push_back(std::move(row));
                continue;
            }
            const auto [at, added] = groupOf.try_emplace(std::string(mark), m_groups.size());
            if (added) m_groups.emplace_back();
            m_groups[at->second].rows.push_back(std::move(row));
        }
    }

    void writeColumn(csv::Writer& out, const Group& group, ScheduleResult& result) {
        const std::string count = std::to_string(group.rows.size());
        const StoredRow* first = nullptr;
        for (const StoredRow& row : group.rows)
            if (std::optional<std::string> fault = faultOf(row, first)) {
                const std::string line = std::to_string(row.line);
                const std::string_view extra[] = {count, line};
                m_rows->writeFaulted(out, viewsOf(row.fields), "line " + line + ": " + *fault,
                                     extra);
                ++result.faulted;
                return;
            }
        std::vector<std::int64_t> lines;
        std::vector<CheckedRow> rows;
        for (const StoredRow& row : group.rows) {
            lines.push_back(row.line);
            rows.push_back(std::get<CheckedRow>(row.read));
        }
        const ColumnChoice choice = chooseColumn(lines, rows, m_checker);
        const Combination& governing = choice.combinations[choice.governing];
        const std::string line = std::to_string(governing.line);
        const std::string_view extra[] = {count, line};
        m_rows->write(out, viewsOf(group.rows[choice.governing].fields), governing.layered, extra);
        if (!governing.layered.ok()) ++result.checkFailed;
    }

    GroupedLayout m_layout;
    std::unique_ptr<CombinationRows> m_rows;
    checks::Checker m_checker;
    std::vector<Group> m_groups;
};

}  // namespace

std::size_t governingField(const std::vector<std::string_view>& header,
                           const std::vector<std::size_t>& carried, std::string_view name,
                           std::int64_t line) {
    for (const std::size_t f : carried)
        if (header[f] == name) return f;
    throw csv::Error(line, "the header has no column " + std::string(name) +
                               " for --governing, which names a carried column such as the "
                               "column mark, not an input");
}

std::unique_ptr<RowLoop> governingLoop(GroupedLayout layout,
                                       std::unique_ptr<CombinationRows> rows,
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
            if (found) choice.bars = tried;
            else if (anyFails(choice.combinations, checks::Failure::SteelRatio)) break;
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
