#include "checks_table.h"

#include <optional>
#include <string_view>

#include "symbols.h"

namespace korvane::sheet {
namespace {

using checks::Failure;

// A row's name, clause and what the rule asks, up to the cell of the row's figures.
void startRow(Html& html, std::string_view name, std::string_view clause) {
    html << "<tr><td>" << name << "</td><td class=\"c\">" << clause << "</td><td>";
}

// The end of the row's figures and whether the check is met, or "—" where it does not apply.
void endRow(Html& html, std::optional<bool> passes) {
    html << "</td>";
    if (!passes)
        html << "<td class=\"na\">—</td>";
    else if (*passes)
        html << "<td class=\"ok\">满足</td>";
    else
        html << "<td class=\"ng\">不满足</td>";
    html << "</tr>";
}

// A ratio of the checks as the rules write it, in per cent.
Html& percent(Html& html, double ratio) {
    return html.num(ratio * 100) << "%";
}

void minimumSteel(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "最小配筋", "8.5.1");
    html << kAsMin << " = max(";
    percent(html, checks::kMinFaceSteelRatio)
        << " " << kA << ", " << kRhoMin << kTimes << kA << "/2)，" << kRhoMin << " = ";
    percent(html, c.rhoMin) << "</td><td>" << kA << " = ";
    html.num(c.area) << " mm²，" << kAsMin << " = ";
    html.num(f.As_min) << " mm²；" << kAsReq << " = max(" << kAs << ", " << kAsMin << ") = ";
    html.num(f.As_req) << " mm²（"
                       << (c.governs == checks::Governs::As ? "计算控制" : "最小配筋控制") << "）";
    endRow(html, std::nullopt);
}

void barChoice(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "纵筋选择（每侧一排）", "9.3.1");
    html << "沿 " << kB << " 边 " << kAlphaS << " 至 " << kB << " − " << kAlphaS << " 均布，净距 ";
    html.num(checks::kMinClearSpacing) << " ≤ s − d ≤ ";
    html.num(checks::kMaxClearSpacing) << " mm，面积最小者</td><td>";
    if (c.bars) {
        html << barsText(*c.bars) << "，" << kAsProv << " = ";
        html.num(*f.As_provided) << " mm² ≥ " << kAsReq << "，净距 ";
        html.num(c.bars->clearSpacing) << " mm";
    } else {
        html << checks::kBarsDoNotFitText << "（" << kNoLayer << "）";
    }
    endRow(html, !c.fails(Failure::BarsDoNotFit));
}

void steelRatio(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "全部纵筋配筋率", "9.3.1");
    html << kRho << " = 2" << kAsProv << "/" << kA << " ≤ ";
    percent(html, checks::kMaxSteelRatio) << "</td><td>";
    if (f.rho) {
        html << kRho << " = ";
        html.num(*f.rho) << "（";
        html.percent(*c.rho) << "）";
    }
    endRow(html, c.rho ? std::optional<bool>(!c.fails(Failure::SteelRatio)) : std::nullopt);
}

void axialRatio(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "轴压比", "11.4.16");
    html << kMuN << " = " << kN << "/(" << kFc << kTimes << kA << ")";
    if (c.muLimit) {
        html << " ≤ ";
        html.num(*c.muLimit) << "（抗震等级" << gradeName(*c.seismicGrade) << "，框架柱）";
    } else {
        html << "，未给抗震等级，不限";
    }
    html << "</td><td>" << kMuN << " = ";
    html.num(f.mu_N);
    endRow(html, c.muLimit ? std::optional<bool>(!c.fails(Failure::AxialRatio)) : std::nullopt);
}

void stability(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "稳定系数", "6.2.15");
    html << kL << "/" << kB << " 查表，线性插值；" << kL << "/" << kB << " ≤ ";
    html.num(checks::kMaxSlenderness) << "</td><td>" << kL << "/" << kB << " = ";
    html.num(c.slenderness);
    if (f.phi) {
        html << "，" << kPhi << " = ";
        html.num(*f.phi);
    } else {
        html << "，超出表的范围";
    }
    endRow(html, !c.fails(Failure::Slenderness));
}

void outOfPlane(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c,
                const checks::CheckFigures& f) {
    startRow(html, "平面外轴心受压承载力", "6.2.15");
    html << kNu << " = ";
    html.num(checks::kAxialCapacityFactor)
        << kPhi << "(" << kFc << kTimes << kA << "′ + " << kFy << "·2" << kAsProv << ") ≥ " << kN
        << "；" << kRho << " &gt; ";
    percent(html, checks::kDeductSteelRatio)
        << " 时 " << kA << "′ = " << kA << " − 2" << kAsProv << "</td><td>";
    if (f.Nu) {
        html << kNu << " = ";
        html.num(*f.Nu) << " N " << (c.fails(Failure::OutOfPlane) ? "&lt;" : "≥") << " " << kN
                        << " = ";
        html.num(r.N) << " N";
    }
    endRow(html, c.Nu ? std::optional<bool>(!c.fails(Failure::OutOfPlane)) : std::nullopt);
}

void inPlane(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "平面内偏心受压承载力", "6.2.17\n6.2.8");
    html << kAs << " = " << kAsPrime << " = " << kAsProv << "，" << kNu << "(" << kXi << ")·" << kE
         << " = " << kFc << kTimes << kB << kTimes << kX << "(" << kH0 << " − " << kX << "/2) + "
         << kFy << kTimes << kAsPrime << "(" << kH0 << " − " << kAlphaS << ")，" << kNu << "/" << kN
         << " ≥ 1</td><td>";
    if (c.capacity) {
        html << kXi << " = ";
        html.num(c.capacity->xi) << "，" << kX << " = ";
        html.num(c.capacity->x) << " mm，" << kNu << " = ";
        html.num(c.capacity->Nu) << " N，" << kNu << "/" << kN << " = ";
        html.num(*f.capacityRatio);
    } else if (c.fails(Failure::NoBalance)) {
        html << "0 &lt; " << kX << " ≤ " << kH << " 内无平衡解";
    }
    endRow(html, c.capacity                    ? std::optional<bool>(!c.fails(Failure::InPlane))
                 : c.fails(Failure::NoBalance) ? std::optional<bool>(false)
                                               : std::nullopt);
}

void conclusion(Html& html, const checks::ColumnChecks& c) {
    html << "<tr><th colspan=\"2\">结论</th><td colspan=\"3\" class=\"" << (c.ok() ? "ok" : "ng")
         << "\">" << (c.ok() ? "全部满足（ok）" : "不满足：");
    if (!c.ok()) html.text(checks::checkText(c));
    html << "</td></tr>";
}

}  // namespace

void checksTable(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c) {
    const checks::CheckFigures f = checks::figures(c);
    html << "<table class=\"checks\"><tr><th>验算项目</th><th>条文</th><th>规定</th><th>计算</th>"
            "<th>结论</th></tr>";
    minimumSteel(html, c, f);
    barChoice(html, c, f);
    steelRatio(html, c, f);
    axialRatio(html, c, f);
    stability(html, c, f);
    outOfPlane(html, r, c, f);
    inPlane(html, c, f);
    conclusion(html, c);
    html << "</table>";
}

}  // namespace korvane::sheet
