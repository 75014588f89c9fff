/*
 * Writes a column's inputs as a table of two halves side by side, each value as typed and, if
 * asked for, as the calculation holds it. kInputShown supplies the names and units, and one index
 * runs through it and row.texts alike, which is why its order is held to that of kInputs at
 * compile time. The seismic grade, which is not among those inputs, takes the cell left over at
 * the end.
 */
#include "inputs_table.h"

#include <array>
#include <cstddef>
#include <string>

#include "calculation.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

constexpr std::string_view kStress = "N/mm²";
// An input or a grade left empty.
constexpr std::string_view kEmpty = "<span class=\"na\">（空）</span>";

// How the sheet shows each input, in the order of kInputs: its name, and the units it is typed in
// and worked in.
struct InputShown {
    Field field;
    std::string_view name;
    std::string_view typedUnit;
    std::string_view workingUnit;
};

constexpr std::array<InputShown, kInputCount> kInputShown{{
    {&ColumnDesign::N, "轴向压力设计值", "kN", "N"},
    {&ColumnDesign::M, "弯矩设计值", "kN·m", "N·mm"},
    {&ColumnDesign::L, "计算长度", "m", "mm"},
    {&ColumnDesign::b, "截面宽度", "mm", "mm"},
    {&ColumnDesign::h, "截面高度", "mm", "mm"},
    {&ColumnDesign::fc, "混凝土抗压强度设计值", kStress, kStress},
    {&ColumnDesign::fy, "钢筋抗拉压强度设计值", kStress, kStress},
    {&ColumnDesign::a_s, "纵筋合力点至近边距离", "mm", "mm"},
    {&ColumnDesign::eps_u, "混凝土极限压应变", "", ""},
    {&ColumnDesign::Es, "钢筋弹性模量", kStress, kStress},
    {&ColumnDesign::zeta_b, "界限相对受压区高度", "", ""},
}};

constexpr bool inInputOrder() {
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (kInputShown[i].field != kInputs[i].field) return false;
    return true;
}
static_assert(inInputOrder(), "the sheet lists the inputs in the calculation's reading order");

// A value's unit after it, if it has one.
void unit(Html& html, std::string_view unit) {
    if (!unit.empty()) html << ' ' << unit;
}

}  // namespace

// A null grade leaves the spare cells blank, while an empty one is shown as an input left empty.
// Without `working` the record is not read and the typed values stand alone.
void inputsTable(Html& html, const SheetRow& row, bool working, const std::string_view* grade) {
    // Rounded up so that the left half holds the odd input. Eleven inputs give 6 rows pairing 0
    // with 6 up to 5 with 11, and index 11 is the grade's place. An even count would leave no such
    // place.
    constexpr std::size_t kHalf = (kInputCount + 1) / 2;
    const auto cells = [&](std::size_t i) {
        if (i >= kInputCount && grade) {
            html << "<td>抗震等级</td><td>";
            if (grade->empty())
                html << kEmpty;
            else
                html.text(*grade);
            // After the grade as typed comes how it was read: its name, or that no axial ratio
            // limit applies. A row without checks shows the accepted range, but only if the grade
            // is the label at fault.
            if (row.checks)
                html << "，"
                     << (row.checks->labels.seismicGrade
                             ? gradeName(*row.checks->labels.seismicGrade)
                             : "不限轴压比");
            else if (row.wrongLabel == checks::WrongLabel::SeismicGrade)
                html << "，<span class=\"ng\">" << kGradeRange << "</span>";
            html << "</td>";
            return;
        }
        if (i >= kInputCount) {
            html << "<td colspan=\"2\"></td>";
            return;
        }
        const InputShown& in = kInputShown[i];
        html << "<td>" << in.name << ' ' << symbolOf(in.field) << "</td><td>";
        if (row.texts[i].empty()) {
            html << kEmpty << "</td>";
            return;
        }
        // The value as typed, then as the calculation works with it when that reads otherwise:
        // "3000 kN = 3000000 N", but "400 mm" alone.
        std::string typed, worked;
        // Both forms are built apart, units included, so that they can be compared as text.
        // "400.0" typed for a width differs from "400" and is shown with both.
        Html typedHtml(typed), workedHtml(worked);
        unit(typedHtml.text(row.texts[i]), in.typedUnit);
        html << typed;
        if (working) {
            unit(workedHtml.num(row.record.*in.field), in.workingUnit);
            if (worked != typed) html << " = " << worked;
        }
        html << "</td>";
    };
    html << "<table class=\"inputs\"><tr><th>名称与符号</th><th>输入值 = 计算值</th>"
            "<th>名称与符号</th><th>输入值 = 计算值</th></tr>";
    for (std::size_t i = 0; i < kHalf; ++i) {
        html << "<tr>";
        cells(i);
        cells(i + kHalf);
        html << "</tr>";
    }
    html << "</table>";
}

}  // namespace korvane::sheet
