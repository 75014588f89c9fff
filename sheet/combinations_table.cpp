/*
 * Writes a table with one row for each load combination, then a note on how the governing one is
 * picked, with the same mark in both.
 */
#include "combinations_table.h"

#include "symbols.h"

namespace korvane::sheet {

namespace {

// The mark of the governing combination, in its row and in the note below the table.
constexpr std::string_view kGoverningMark = "控制";

}  // namespace

void combinationsTable(Html& html, std::span<const SheetCombination> combinations) {
    html << "<h3>荷载组合</h3><table><tr><th>行</th><th>" << kN << " (kN)</th><th>" << kN << kEta
         << kEi << " (kN·m)</th><th>单独配筋</th><th>" << kNu << "/" << kN
         << "</th><th>验算结果</th><th></th></tr>";
    for (const SheetCombination& c : combinations) {
        html << "<tr><td class=\"n\">";
        html.whole(static_cast<std::uint64_t>(c.line)) << "</td><td class=\"n\">";
        // Forces are held in N and N·mm and shown in kN and kN·m: 3000000 N reads 3000, and
        // 450000000 N·mm reads 450.
        html.num(c.N / 1e3) << "</td><td class=\"n\">";
        html.num(c.M / 1e6) << "</td><td>";
        if (c.alone)
            html << barsText(*c.alone);
        else
            html << kNoLayer;
        html << "</td><td class=\"n\">";
        // c.checks is dereferenced untested, so each combination has to carry its checks; a
        // missing capacity just leaves the cell empty.
        if (c.checks->capacity) html.num(c.checks->capacity->ratio);
        html << "</td><td class=\"" << (c.checks->ok() ? "ok" : "ng") << "\">";
        html.text(checkTextInChinese(*c.checks))
            << "</td><td>" << (c.governing ? kGoverningMark : "") << "</td></tr>";
    }
    html << "</table><p>各组合均按本柱的同一配筋验算；" << kGoverningMark
         << "组合为配筋验算不满足者，否则为单独配筋最多者，其次为承载力富余最小者。</p>";
}

}  // namespace korvane::sheet
