/*
 * Writes the table of a column's checks row by row into one Html, ending with the verdict.
 * checksTable first settles whether the column can be checked: an unfit one gets a single row with
 * the reason, any other has its figures computed once and passed to the row functions that need
 * them. A row function opens its row with startRow, writes the rule, moves on to the figures' cell
 * itself and closes with endRow. Failures are taken from the checks' own record, not by comparing
 * the printed figures again.
 */
#include "checks_table.h"

#include <optional>
#include <string_view>

#include "check_text.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

using checks::Failure;

// The symbols of the design method's own notation: the window writes αs and ζb, the code as and ξb.
struct Notation {
    std::string_view a_s, a_sPrime, xi_b;
};

// The Code2010 method has its own primed symbol; the other notation writes αs for both, so a_s and
// a_sPrime then hold the same text.
Notation notationOf(const checks::Column& column) {
    if (column.method == checks::Method::Code2010) return {kA_s, kA_sPrime, kXiB};
    return {kAlphaS, kAlphaS, kZetaB};
}

// A row's name, clause and what the rule asks, up to the cell of the row's figures.
void startRow(Html& html, std::string_view name, std::string_view clause) {
    // Name and clause go in as raw markup, so a clause can carry a line break between several
    // numbers. The third cell is left open for the caller to close.
    html << "<tr><td>" << name << "</td><td class=\"c\">" << clause << "</td><td>";
}

// The end of the row's figures and whether the check is met, or "—" where it does not apply.
void endRow(Html& html, std::optional<bool> passes) {
    // An empty optional means a row without a verdict, which is not the same as false, so presence
    // is tested before the value.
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

std::string_view steelClassName(checks::SteelClass steel) {
    switch (steel) {
        case checks::SteelClass::Below400:
            return "400 MPa 级以下";
        case checks::SteelClass::Class400:
            return "400 MPa 级";
        case checks::SteelClass::Class500:
            return "500 MPa 级";
    }
    return "";
}

std::string_view structureName(checks::Structure structure) {
    return structure == checks::Structure::Frame ? "框架结构" : "其他结构中的框架";
}

// "C60 及以上" when the concrete adds to the minimum.
void concreteNote(Html& html, const checks::Column& column) {
    if (checks::highStrength(column.concreteGrade))
        html << "，C" << checks::fixed(*column.concreteGrade, 0) << " ≥ C60 加 0.10%";
}

// Takes the place of all the rule rows. The less-than sign in the rule is written as an entity
// because << does not escape, while the reason goes through text().
void unfitRow(Html& html, const checks::ColumnChecks& c) {
    startRow(html, "可验算性", "—");
    html << "各数为有限数，" << kN << "、" << kB << "、" << kH << "、" << kFc << "、" << kFy
         << " 大于 0，0 ≤ " << notationOf(c.column).a_s << " &lt; " << kH << "/2</td><td>";
    html.text(failureTextInChinese(c, Failure::NotCheckable));
    endRow(html, false);
}

// Shows how the required area arises and gives no verdict of its own. f.As_min and f.As_req are
// dereferenced untested, so figures() has to supply both for a column that is not unfit.
void minimumSteel(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    const checks::Column& column = c.column;
    startRow(html, "最小配筋", c.labels.seismicGrade ? "8.5.1<br>11.4.12" : "8.5.1");
    html << kAsMin << " = max(";
    percent(html, checks::kMinFaceSteelRatio)
        << " " << kA << ", " << kRhoMin << kTimes << kA << "/2)；" << kRhoMin << " 按表 8.5.1";
    if (c.labels.seismicGrade) html << "、表 11.4.12-1 取大";
    html << "</td><td>" << kRhoMin << " = ";
    percent(html, checks::minimumSteelRatio(column.steelClass, column.concreteGrade))
        << "（" << steelClassName(column.steelClass);
    concreteNote(html, column);
    html << "）";
    if (c.labels.seismicGrade) {
        html << "；";
        // For a corner position the note names the position in place of the structure.
        percent(html, checks::seismicMinimumSteelRatio(*c.labels.seismicGrade, c.labels.position,
                                                       c.structure, column.steelClass,
                                                       column.concreteGrade))
            << "（抗震" << gradeName(*c.labels.seismicGrade) << "，"
            << (c.labels.position == checks::Position::Corner ? "角柱、框支柱"
                                                              : structureName(c.structure))
            << "）";
    }
    html << "；" << kAsMin << " = ";
    html.num(*f.As_min) << " mm²；" << kAsReq << " = ";
    html.num(*f.As_req) << " mm²（"
                        << (c.governs == checks::Governs::Minimum ? "最小配筋控制" : "计算控制")
                        << "）";
    endRow(html, std::nullopt);
}

void barChoice(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "纵筋选择（每侧一排）", "9.3.1");
    html << "沿 " << kB << " 边均布，d ≥ ";
    html.num(checks::kMinMainBarDiameter) << "，中距 ≤ ";
    html.num(checks::kMaxCentreSpacing) << "，净距 ≥ ";
    html.num(checks::kMinClearSpacing) << " mm，取各项验算均满足的最小者</td><td>";
    if (c.bars) {
        html << barsText(*c.bars) << "，" << kAsProv << " = ";
        html.num(*f.As_provided) << " mm² ≥ " << kAsReq << "，中距 ";
        html.num(c.bars->centreSpacing) << "，净距 ";
        html.num(c.bars->clearSpacing) << " mm";
        // Explains a layer larger than As,req alone asks for: the smallest layer for that area did
        // not meet the capacity check named here.
        if (c.governs == checks::Governs::OutOfPlane || c.governs == checks::Governs::InPlane)
            html << "（" << kAsReq << " 的最小一排不满足"
                 << (c.governs == checks::Governs::OutOfPlane ? "平面外" : "平面内")
                 << "承载力，取更大者）";
    } else {
        html << kNoLayer;
    }
    endRow(html, !c.fails(Failure::BarsDoNotFit));
}

void sideBars(Html& html, const checks::ColumnChecks& c) {
    startRow(html, "侧面纵向构造钢筋", "9.3.1");
    html << kH << " ≥ ";
    html.num(checks::kSideBarsDepth) << " 时侧面设 d ≥ ";
    html.num(checks::kMinSideBarDiameter) << " 纵筋，间距 ≤ ";
    html.num(checks::kMaxSideBarSpacing) << " mm</td><td>";
    if (c.sideBars) {
        html << "每侧 " << barsText(*c.sideBars) << "，间距 ";
        // The side bars divide the distance between the two main layers into count + 1 equal
        // spaces: h = 800, a_s = 40 and two bars give (800 − 80) / 3 = 240 mm.
        html.num((c.column.h - 2 * c.column.a_s) / (c.sideBars->count + 1)) << " mm";
    } else {
        html << kH << " = ";
        html.num(c.column.h) << " mm，不需设置";
    }
    // Side bars that are present count as met; without them the rule does not apply and the row
    // gets a dash.
    endRow(html, c.sideBars ? std::optional<bool>(true) : std::nullopt);
}

// Prefers the ratio of the chosen bars and falls back on the one from As,req, labelled as such.
// With neither, the figures' cell stays empty and the verdict is a dash.
void steelRatio(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "全部纵筋配筋率", "9.3.1");
    html << kRho << " = 2" << kAsProv << "/" << kA << " ≤ ";
    percent(html, checks::kMaxSteelRatio) << "</td><td>";
    // c.rho is dereferenced on the strength of f.rho, so the two have to be set together. The
    // percentage in brackets has two places: 0.0125 reads 1.25%.
    if (f.rho) {
        html << kRho << " = ";
        html.num(*f.rho) << "（";
        html.percent(*c.rho) << "）";
    } else if (c.rhoRequired) {
        html << "按 " << kAsReq << "：" << kRho << " = 2" << kAsReq << "/" << kA << " = ";
        html.percent(*c.rhoRequired);
    }
    const bool shown = c.rho || c.rhoRequired;
    endRow(html, shown ? std::optional<bool>(!c.fails(Failure::SteelRatio)) : std::nullopt);
}

// The ratio is shown in any case; its limit and a verdict need c.muLimit, which has to go with a
// seismic grade, as the grade is dereferenced beside it.
void axialRatio(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "轴压比", "11.4.16");
    html << kMuN << " = " << kN << "/(" << kFc << kTimes << kA << ")";
    if (c.muLimit) {
        html << " ≤ " << kMuLimit << "（" << structureName(c.structure)
             << "；C65～C70 降低 0.05，C75～C80 降低 0.10）";
    } else {
        html << "，未给抗震等级，不限";
    }
    html << "</td><td>" << kMuN << " = ";
    html.num(*f.mu_N);
    if (c.muLimit) {
        html << "，" << kMuLimit << " = ";
        html.num(*c.muLimit) << "（抗震" << gradeName(*c.labels.seismicGrade);
        if (c.column.concreteGrade) html << "，C" << checks::fixed(*c.column.concreteGrade, 0);
        html << "）";
    }
    endRow(html, c.muLimit ? std::optional<bool>(!c.fails(Failure::AxialRatio)) : std::nullopt);
}

// The stability factor and the axial capacity out of the bending plane, one row: φ is a factor of
// the capacity's formula (6.2.15).
void outOfPlane(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    startRow(html, "平面外轴心受压承载力", "6.2.15<br>4.2.3");
    html << kPhi << " 按 " << kL << "/" << kB << " ≤ ";
    html.num(checks::kMaxSlenderness) << " 查表；" << kNu << " = ";
    html.num(checks::kAxialCapacityFactor)
        << kPhi << "(" << kFc << kTimes << kA << "′ + " << kFyPrime << "·2" << kAsProv << ") ≥ "
        << kN << "；" << kRho << " &gt; ";
    percent(html, checks::kDeductSteelRatio)
        << " 时 " << kA << "′ = " << kA << " − 2" << kAsProv << "；" << kFyPrime << " = ";
    html.num(c.column.fy_axial) << " N/mm²</td><td>" << kL << "/" << kB << " = ";
    html.num(c.slenderness);
    if (f.phi) {
        html << "，" << kPhi << " = ";
        html.num(*f.phi);
    } else {
        html << "，超出表的范围";
    }
    // f.Nu selects between the capacity with the chosen bars and the one from As,req. The label
    // below hangs on the same test, so it matches the number printed.
    const std::optional<double> nu = f.Nu ? c.Nu : c.NuRequired;
    if (nu) {
        html << "；";
        if (!f.Nu) html << "按 " << kAsReq << "：";
        html << kNu << " = ";
        // The sign follows the recorded failure, so it agrees with the verdict even where rounding
        // makes the two forces look equal.
        html.num(*nu) << " N " << (c.fails(Failure::OutOfPlane) ? "&lt;" : "≥") << " " << kN
                      << " = ";
        html.num(c.column.N) << " N";
    }
    // A column that is too slender fails even with no capacity to show: nu empty and slender true
    // gives false, while nu empty and slender false gives a dash.
    const bool slender = c.fails(Failure::Slenderness);
    endRow(html, nu || slender ? std::optional<bool>(!slender && !c.fails(Failure::OutOfPlane))
                               : std::nullopt);
}

void inPlane(Html& html, const checks::ColumnChecks& c, const checks::CheckFigures& f) {
    const Notation n = notationOf(c.column);
    startRow(html, "平面内偏心受压承载力", "6.2.17<br>6.2.8<br>6.2.14");
    html << kNu << kTimes << kE << " = " << kAlpha1 << kTimes << kFc << kTimes << kB << kTimes << kX
         << "(" << kH0 << " − " << kX << "/2) + " << kFyPrime << kTimes << kAsPrime << "(" << kH0
         << " − " << n.a_sPrime << ")，" << kSigmaS << " = " << kFy << "(" << kXi << " − " << kBeta1
         << ")/(" << n.xi_b << " − " << kBeta1 << ")；" << kX << " &lt; 2" << n.a_sPrime << " 时 "
         << kNu << kTimes << kEsPrime << " = " << kFy << kTimes << kAs << "(" << kH0 << " − "
         << n.a_sPrime << ")；" << kNu << "/" << kN << " ≥ 1</td><td>" << kAlpha1 << " = ";
    html.num(c.column.alpha1) << "，" << kBeta1 << " = ";
    html.num(c.column.beta1) << "；";
    if (c.capacity) {
        html << kXi << " = ";
        html.num(c.capacity->xi) << "，" << kX << " = ";
        html.num(c.capacity->x) << " mm";
        if (c.capacity->aboutCompressionSteel) html << " &lt; 2" << n.a_sPrime << "（按 6.2.14）";
        html << "，" << kNu << " = ";
        html.num(c.capacity->Nu) << " N，" << kNu << "/" << kN << " = ";
        html.num(*f.capacityRatio);
    } else if (c.fails(Failure::NoBalance)) {
        html << "0 &lt; " << kX << " ≤ " << kH << " 内无平衡解";
    }
    // A capacity is judged by the InPlane failure, and a recorded NoBalance fails the row by
    // itself. With neither, nothing was judged and the row gets a dash.
    endRow(html, c.capacity                    ? std::optional<bool>(!c.fails(Failure::InPlane))
                 : c.fails(Failure::NoBalance) ? std::optional<bool>(false)
                                               : std::nullopt);
}

// The spans of 2 and 3 fill the table's five columns. The joined failures can hold a bare ">", so
// they go through text() to be escaped.
void conclusion(Html& html, const checks::ColumnChecks& c) {
    html << "<tr><th colspan=\"2\">结论</th><td colspan=\"3\" class=\"" << (c.ok() ? "ok" : "ng")
         << "\">" << (c.ok() ? std::string(kAllMet) + "（ok）" : std::string("不满足："));
    if (!c.ok()) html.text(checkTextInChinese(c));
    html << "</td></tr>";
}

}  // namespace

void checksTable(Html& html, const checks::ColumnChecks& c) {
    html << "<table class=\"checks\"><tr><th>验算项目</th><th>条文</th><th>规定</th><th>计算</th>"
            "<th>结论</th></tr>";
    // The rule rows dereference figures that an unfit column need not have, so this test has to
    // come first.
    if (c.unfit) {
        unfitRow(html, c);
    } else {
        const checks::CheckFigures f = checks::figures(c);
        minimumSteel(html, c, f);
        barChoice(html, c, f);
        sideBars(html, c);
        steelRatio(html, c, f);
        axialRatio(html, c, f);
        outOfPlane(html, c, f);
        inPlane(html, c, f);
    }
    conclusion(html, c);
    html << "</table>";
}

}  // namespace korvane::sheet
