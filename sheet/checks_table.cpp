#include "checks_table.h"

#include <optional>

#include "symbols.h"

namespace korvane::sheet {
namespace {

// Whether a check is met, or "—" for one that does not apply.
void verdict(Html& html, std::optional<bool> passes) {
    if (!passes)
        html << "<td class=\"na\">—</td>";
    else if (*passes)
        html << "<td class=\"ok\">满足</td>";
    else
        html << "<td class=\"ng\">不满足</td>";
}

}  // namespace

void checksTable(Html& html, const ColumnDesign& r, const checks::ColumnChecks& c) {
    using checks::Failure;
    const checks::CheckFigures f = checks::figures(c);
    html << "<table class=\"checks\"><tr><th>验算项目</th><th>条文</th><th>规定</th><th>计算</th>"
            "<th>结论</th></tr>";

    html << "<tr><td>最小配筋</td><td class=\"c\">8.5.1</td><td>" << kAsMin << " = max(0.2% " << kA
         << ", " << kRho << "<sub>min</sub>" << kA << "/2)，" << kRho << "<sub>min</sub> = ";
    html.num(c.rhoMin * 100) << "%</td><td>" << kA << " = ";
    html.num(c.area) << " mm²，" << kAsMin << " = ";
    html.num(f.As_min) << " mm²；" << kAsReq << " = max(" << kAs << ", " << kAsMin << ") = ";
    html.num(f.As_req) << " mm²（"
                       << (c.governs == checks::Governs::As ? "计算控制" : "最小配筋控制")
                       << "）</td>";
    verdict(html, std::nullopt);
    html << "</tr>";

    html << "<tr><td>纵筋选择（每侧一排）</td><td class=\"c\">9.3.1</td><td>"
            "沿 "
         << kB << " 边 " << kAlphaS << " 至 " << kB << " − " << kAlphaS
         << " 均布，净距 50 ≤ <i>s</i> − <i>d</i> ≤ 300 mm，面积最小者</td><td>";
    if (c.bars) {
        html << barsText(*c.bars) << "，" << kAsProv << " = ";
        html.num(*f.As_provided) << " mm² ≥ " << kAsReq << "，净距 ";
        html.num(c.bars->clearSpacing) << " mm";
    } else {
        html << checks::kBarsDoNotFitText << "（" << kNoLayer << "）";
    }
    html << "</td>";
    verdict(html, !c.fails(Failure::BarsDoNotFit));
    html << "</tr>";

    html << "<tr><td>全部纵筋配筋率</td><td class=\"c\">9.3.1</td><td>" << kRho << " = 2" << kAsProv
         << "/" << kA << " ≤ 5%</td><td>";
    if (f.rho) {
        html << kRho << " = ";
        html.num(*f.rho) << "（";
        html.percent(*c.rho) << "）";
    }
    html << "</td>";
    verdict(html, c.rho ? std::optional<bool>(!c.fails(Failure::SteelRatio)) : std::nullopt);
    html << "</tr>";

    html << "<tr><td>轴压比</td><td class=\"c\">11.4.16</td><td>" << kMuN << " = " << kN << "/("
         << kFc << kA << ")";
    if (c.muLimit) {
        html << " ≤ ";
        html.num(*c.muLimit) << "（抗震等级" << gradeName(*c.seismicGrade) << "，框架柱）";
    } else {
        html << "，未给抗震等级，不限";
    }
    html << "</td><td>" << kMuN << " = ";
    html.num(f.mu_N) << "</td>";
    verdict(html, c.muLimit ? std::optional<bool>(!c.fails(Failure::AxialRatio)) : std::nullopt);
    html << "</tr>";

    html << "<tr><td>稳定系数</td><td class=\"c\">6.2.15</td><td>" << kL << "/" << kB
         << " 查表，线性插值；" << kL << "/" << kB << " ≤ 50</td><td>" << kL << "/" << kB << " = ";
    html.num(c.slenderness);
    if (f.phi) {
        html << "，" << kPhi << " = ";
        html.num(*f.phi);
    } else {
        html << "，超出表的范围";
    }
    html << "</td>";
    verdict(html, !c.fails(Failure::Slenderness));
    html << "</tr>";

    html << "<tr><td>平面外轴心受压承载力</td><td class=\"c\">6.2.15</td><td>" << kNu << " = 0.9"
         << kPhi << "(" << kFc << kA << "′ + " << kFy << "·2" << kAsProv << ") ≥ " << kN << "；"
         << kRho << " &gt; 3% 时 " << kA << "′ = " << kA << " − 2" << kAsProv << "</td><td>";
    if (f.Nu) {
        html << kNu << " = ";
        html.num(*f.Nu) << " N " << (c.fails(Failure::OutOfPlane) ? "&lt;" : "≥") << " " << kN
                        << " = ";
        html.num(r.N) << " N";
    }
    html << "</td>";
    verdict(html, c.Nu ? std::optional<bool>(!c.fails(Failure::OutOfPlane)) : std::nullopt);
    html << "</tr>";

    html << "<tr><td>平面内偏心受压承载力</td><td class=\"c\">6.2.17<br>6.2.8</td><td>" << kAs
         << " = " << kAsPrime << " = " << kAsProv << "，" << kNu << "(" << kXi << ")·" << kE
         << " = " << kFc << kB << kX << "(" << kH0 << " − " << kX << "/2) + " << kFy << kAsPrime
         << "(" << kH0 << " − " << kAlphaS << ")，" << kNu << "/" << kN << " ≥ 1</td><td>";
    if (c.capacity) {
        html << kXi << " = ";
        html.num(c.capacity->xi) << "，" << kX << " = ";
        html.num(c.capacity->x) << " mm，" << kNu << " = ";
        html.num(c.capacity->Nu) << " N，" << kNu << "/" << kN << " = ";
        html.num(*f.capacityRatio);
    } else if (c.fails(Failure::NoBalance)) {
        html << "0 &lt; " << kX << " ≤ " << kH << " 内无平衡解";
    }
    html << "</td>";
    verdict(html, c.capacity                    ? std::optional<bool>(!c.fails(Failure::InPlane))
                  : c.fails(Failure::NoBalance) ? std::optional<bool>(false)
                                                : std::nullopt);
    html << "</tr>";

    html << "<tr><th colspan=\"2\">结论</th><td colspan=\"3\" class=\"" << (c.ok() ? "ok" : "ng")
         << "\">" << (c.ok() ? "全部满足（ok）" : "不满足：");
    if (!c.ok()) html.text(checks::checkText(c));
    html << "</td></tr></table>";
}

}  // namespace korvane::sheet
