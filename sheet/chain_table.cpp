#include "chain_table.h"

#include <optional>
#include <string>

#include "symbols.h"

namespace korvane::sheet {
namespace {

// One step of the chain: its symbol and name, the formula, the figures put into it, the value and
// its unit. The formula and the figures are markup.
void chainRow(Html& html, std::string_view symbol, std::string_view name,
              const std::string& formula, const std::string& figures, std::optional<float> value,
              std::string_view unit) {
    // Figures that put numbers into the formula follow it; a remark on a branch follows a
    // comma.
    const bool substituted = figures.starts_with("=");
    html << "<tr><td class=\"f\">" << symbol << "</td><td class=\"s\">" << name << "</td><td>"
         << formula << (substituted ? " " : "，") << figures << "</td><td class=\"n\">";
    if (value) html.num(*value);
    html << "</td><td>" << unit << "</td></tr>";
}

}  // namespace

void chainTable(Html& html, const ColumnDesign& r, DesignCase designCase) {
    std::string formula, figures;
    Html f(formula), g(figures);
    const auto reset = [&] {
        formula.clear();
        figures.clear();
    };
    html << "<table class=\"chain\"><tr><th>符号</th><th>名称</th><th>公式与代入数值</th>"
            "<th>结果</th><th>单位</th></tr>";

    reset();
    f << kH0 << " = " << kH << " − " << kAlphaS;
    g << "= ";
    g.num(r.h) << " − ";
    g.num(r.a_s);
    chainRow(html, kH0, "截面有效高度", formula, figures, r.h0, "mm");

    reset();
    f << kE0 << " = " << kM << " / " << kN;
    g << "= ";
    g.num(r.M) << " / ";
    g.num(r.N);
    chainRow(html, kE0, "荷载偏心距", formula, figures, r.e0, "mm");

    reset();
    const float q = static_cast<float>(static_cast<double>(r.h0) / 30);
    f << kEa << " = max(20, " << kH0 << "/30)";
    g << kH0 << "/30 = ";
    g.num(q) << (q > 20 ? " &gt; 20" : " ≤ 20，取 20");
    chainRow(html, kEa, "附加偏心距", formula, figures, r.ea, "mm");

    reset();
    f << kEi << " = " << kE0 << " + " << kEa;
    g << "= ";
    g.num(r.e0) << " + ";
    g.num(r.ea);
    chainRow(html, kEi, "初始偏心距", formula, figures, r.ei, "mm");

    reset();
    const double t = static_cast<double>(r.ei) * 2.7 / r.h0 + 0.2;
    f << kZeta1 << " = 0.2 + 2.7 " << kEi << "/" << kH0 << " ≤ 1";
    g << "= 0.2 + 2.7 × ";
    g.num(r.ei) << " / ";
    g.num(r.h0) << (t > 1 ? " &gt; 1，取 1" : "");
    chainRow(html, kZeta1, "曲率修正系数", formula, figures, r.zeta1, "");

    const double p = static_cast<double>(r.L) / r.h;
    const float ratio = static_cast<float>(p);
    reset();
    f << kL << "/" << kH << " ≥ 15 时 " << kZeta2 << " = 1.15 − 0.01 " << kL << "/" << kH;
    g << kL << "/" << kH << " = ";
    g.num(ratio);
    if (ratio < 15) {
        g << " &lt; 15，取 1";
    } else {
        g << "，= 1.15 − 0.01 × ";
        g.num(r.L) << " / ";
        g.num(r.h);
    }
    chainRow(html, kZeta2, "长细比修正系数", formula, figures, r.zeta2, "");

    reset();
    f << kL << "/" << kH << " ≥ 8 时 " << kEta << " = 1 + (" << kL << "/" << kH << ")² " << kZeta1
      << kZeta2 << kH0 << " / (1400 " << kEi << ")";
    if (ratio < 8) {
        g << kL << "/" << kH << " = ";
        g.num(ratio) << " &lt; 8，取 1";
    } else {
        g << "= 1 + (";
        g.num(r.L) << "/";
        g.num(r.h) << ")² × ";
        g.num(r.zeta1) << " × ";
        g.num(r.zeta2) << " × ";
        g.num(r.h0) << " / (1400 × ";
        g.num(r.ei) << ")";
    }
    chainRow(html, kEta, "偏心距增大系数", formula, figures, r.eta, "");

    reset();
    f << kE << " = " << kEta << kEi << " + " << kH << "/2 − " << kAlphaS;
    g << "= ";
    g.num(r.eta) << " × ";
    g.num(r.ei) << " + ";
    g.num(r.h) << "/2 − ";
    g.num(r.a_s);
    chainRow(html, kE, "轴力至受拉筋合力点距离", formula, figures, r.e, "mm");

    // The first ζ, which the small-eccentricity case replaces in the record, formed as the
    // calculation forms it.
    const float zeta0 =
        static_cast<float>(static_cast<double>(r.N) / ((static_cast<double>(r.b) * r.fc) * r.h0));
    reset();
    f << kZeta << " = " << kN << " / (" << kFc << kB << kH0 << ")";
    g << "= ";
    g.num(r.N) << " / (";
    g.num(r.fc) << " × ";
    g.num(r.b) << " × ";
    g.num(r.h0) << ")";
    chainRow(html, kZeta, "相对受压区高度", formula, figures, zeta0, "");

    reset();
    if (designCase == DesignCase::Large) {
        f << kZeta << " &lt; " << kZetaB;
        g.num(zeta0) << " &lt; ";
        g.num(r.zeta_b) << "：大偏心受压";
    } else {
        f << kZeta << " ≥ " << kZetaB << " 时比较 " << kN << " 与 " << kNb << " = " << kFc << kB
          << kH0 << kZetaB;
        g.num(zeta0) << " ≥ ";
        g.num(r.zeta_b) << "，" << kNb << " = ";
        g.num(r.Nb) << (designCase == DesignCase::Small ? " ≤ " : " &gt; ");
        g.num(r.N) << (designCase == DesignCase::Small ? "：小偏心受压" : "：按大偏心受压");
    }
    html << "<tr><td class=\"f\">判别</td><td class=\"s\">偏心受压类型</td><td colspan=\"3\">"
         << formula << "：" << figures << "</td></tr>";

    if (designCase == DesignCase::Small) {
        reset();
        f << kZeta << " = " << kZetaB << " + (" << kN << " − " << kFc << kB << kH0 << kZetaB
          << ") / ((" << kN << kE << " − 0.45 " << kFc << kB << kH0 << "²) / ((0.8 − " << kZetaB
          << ")(" << kH0 << " − " << kAlphaS << ")) + " << kFc << kB << kH0 << ")";
        g << "= ";
        g.num(r.zeta_b) << " + (";
        g.num(r.N) << " − ";
        g.num(r.fc) << " × ";
        g.num(r.b) << " × ";
        g.num(r.h0) << " × ";
        g.num(r.zeta_b) << ") / ((";
        g.num(r.N) << " × ";
        g.num(r.e) << " − 0.45 × ";
        g.num(r.fc) << " × ";
        g.num(r.b) << " × ";
        g.num(r.h0) << "²) / ((0.8 − ";
        g.num(r.zeta_b) << ") × (";
        g.num(r.h0) << " − ";
        g.num(r.a_s) << ")) + ";
        g.num(r.fc) << " × ";
        g.num(r.b) << " × ";
        g.num(r.h0) << ")";
        chainRow(html, kZeta, "小偏心相对受压区高度", formula, figures, r.zeta, "");
    }

    reset();
    f << kAs << " = " << kAsPrime << " = (" << kN << kE << " − " << kFc << kB << kH0 << "² "
      << kZeta << "(1 − 0.5" << kZeta << ")) / (" << kFy << "(" << kH0 << " − " << kAlphaS << "))";
    g << "= (";
    g.num(r.N) << " × ";
    g.num(r.e) << " − ";
    g.num(r.fc) << " × ";
    g.num(r.b) << " × ";
    g.num(r.h0) << "² × ";
    g.num(r.zeta) << " × (1 − 0.5 × ";
    g.num(r.zeta) << ")) / (";
    g.num(r.fy) << " × (";
    g.num(r.h0) << " − ";
    g.num(r.a_s) << "))";
    chainRow(html, kAs, "每侧所需纵筋面积", formula, figures, r.As, "mm²");
    html << "</table>";
}

std::string_view caseName(DesignCase designCase) {
    switch (designCase) {
        case DesignCase::Large:
            return "大偏心受压";
        case DesignCase::LargeAfterCheck:
            return "大偏心受压（经 Nb 复核）";
        case DesignCase::Small:
            break;
    }
    return "小偏心受压";
}

}  // namespace korvane::sheet
