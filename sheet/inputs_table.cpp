#include "inputs_table.h"

#include <array>
#include <cstddef>

#include "calculation.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

constexpr std::string_view kStress = "N/mm²";
// An input or a grade left empty.
constexpr std::string_view kEmpty = "<span class=\"na\">（空）</span>";

// How the sheet shows each input, in the order of kInputs.
struct InputShown {
    Field field;
    std::string_view symbol;
    std::string_view name;
    std::string_view typedUnit;
    std::string_view workingUnit;
};

constexpr std::array<InputShown, kInputCount> kInputShown{{
    {&ColumnDesign::N, kN, "轴向压力设计值", "kN", "N"},
    {&ColumnDesign::M, kM, "弯矩设计值", "kN·m", "N·mm"},
    {&ColumnDesign::L, kL, "计算长度", "m", "mm"},
    {&ColumnDesign::b, kB, "截面宽度", "mm", "mm"},
    {&ColumnDesign::h, kH, "截面高度", "mm", "mm"},
    {&ColumnDesign::fc, kFc, "混凝土抗压强度设计值", kStress, kStress},
    {&ColumnDesign::fy, kFy, "钢筋抗拉压强度设计值", kStress, kStress},
    {&ColumnDesign::a_s, kAlphaS, "纵筋合力点至近边距离", "mm", "mm"},
    {&ColumnDesign::eps_u, kEpsU, "混凝土极限压应变", "", ""},
    {&ColumnDesign::Es, kEs, "钢筋弹性模量", kStress, kStress},
    {&ColumnDesign::zeta_b, kZetaB, "界限相对受压区高度", "", ""},
}};

constexpr bool inInputOrder() {
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (kInputShown[i].field != kInputs[i].field) return false;
    return true;
}
static_assert(inInputOrder(), "the sheet lists the inputs in the calculation's reading order");

}  // namespace

void inputsTable(Html& html, const SheetRow& row, bool working, const std::string_view* grade) {
    constexpr std::size_t kHalf = (kInputCount + 1) / 2;
    const auto cells = [&](std::size_t i) {
        if (i >= kInputCount && grade) {
            html << "<td></td><td class=\"s\">抗震等级</td><td class=\"n\">";
            if (grade->empty())
                html << kEmpty;
            else
                html.text(*grade);
            html << "</td><td class=\"n\">";
            if (row.checks)
                html << (row.checks->labels.seismicGrade ? gradeName(*row.checks->labels.seismicGrade)
                                                  : "不限轴压比");
            else if (row.wrongLabel == checks::WrongLabel::SeismicGrade)
                html << "<span class=\"ng\">" << kGradeRange << "</span>";
            html << "</td>";
            return;
        }
        if (i >= kInputCount) {
            html << "<td></td><td></td><td></td><td></td>";
            return;
        }
        const InputShown& in = kInputShown[i];
        html << "<td>" << in.symbol << "</td><td class=\"s\">" << in.name
             << "</td><td class=\"n\">";
        if (row.texts[i].empty())
            html << kEmpty;
        else
            html.text(row.texts[i]) << ' ' << in.typedUnit;
        html << "</td><td class=\"n\">";
        if (working) html.num(row.record.*in.field) << ' ' << in.workingUnit;
        html << "</td>";
    };
    html << "<table class=\"inputs\"><tr><th>符号</th><th>名称</th><th>输入值</th><th>计算值</th>"
            "<th>符号</th><th>名称</th><th>输入值</th><th>计算值</th></tr>";
    for (std::size_t i = 0; i < kHalf; ++i) {
        html << "<tr>";
        cells(i);
        cells(i + kHalf);
        html << "</tr>";
    }
    html << "</table>";
}

}  // namespace korvane::sheet
