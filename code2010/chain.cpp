/*
 * Turns a finished Design into the ordered steps that show how its figures were found, each with
 * clause, formula, worked numbers, result and remark. Formulas are text with figure names in
 * braces, split into tokens, and the same tokens then give a step its list of inputs and its line
 * with values put in. Results are read from the Design through value() and not worked out from the
 * formula text, so a formula here has to be kept in step by hand with the calculation it
 * describes. The stages run in order of dependence, from loads and stress block through section,
 * moment and eccentricity to the steel. plainText() renders the tokens as a plain string.
 */
#include "chain.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "clauses.h"

namespace korvane::code2010 {

namespace {

// ---- formulas written as text with figures in braces: "{N}/({alpha1}{fc}{b})" ---------------

constexpr bool namesFigures(std::string_view text) {
    // A '}' met here has no opening brace, since the loop jumps past the closing one of each name
    // it accepts. "{N}/{b" fails for want of a closing brace, and a nested "{a{b}" fails because
    // "a{b" names no figure.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '}') return false;
        if (text[at] != '{') continue;
        const std::size_t end = text.find('}', at);
        if (end == std::string_view::npos || !figureNamed(text.substr(at + 1, end - at - 1)))
            return false;
        at = end;
    }
    return true;
}

// A formula or remark text as written in this file; a name in braces that is not a figure does
// not compile.
struct Markup {
    // Being consteval, the constructor must run during compilation, where reaching the throw is an
    // error. Text put together or chosen at run time therefore cannot become a Markup; it goes
    // through Say::text().
    consteval Markup(const char* literal) : text(literal) {
        if (!namesFigures(text)) throw "a name in braces is not a figure";
    }
    // A view of the literal, not a copy. Tokens cut from it go on pointing at the literal, which
    // lives as long as the program.
    std::string_view text;
};

// Splits checked text into views and figures: "{N}/({fc}{A})" gives N, "/(", fc, A, ")". Neither
// the closing brace nor the result of figureNamed() is tested here, so the text must have passed
// namesFigures().
void append(Tokens& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        if (open != 0) out.emplace_back(text.substr(0, open));
        if (open == std::string_view::npos) return;
        const std::size_t close = text.find('}', open);
        out.emplace_back(*figureNamed(text.substr(open + 1, close - open - 1)));
        text.remove_prefix(close + 1);
    }
}

Tokens tokens(Markup markup) {
    Tokens out;
    append(out, markup.text);
    return out;
}

// A remark put together from markup and numbers: Say() << "{x} = " << d.x << " < 2{a_s_prime}".
class Say {
  public:
    Say& operator<<(Markup markup) {
        append(m_tokens, markup.text);
        return *this;
    }
    Say& operator<<(double number) {
        m_tokens.emplace_back(number);
        return *this;
    }
    Say& operator<<(Figure figure) {
        m_tokens.emplace_back(figure);
        return *this;
    }
    // Text chosen while running, which names no figure.
    Say& text(std::string_view plain) {
        // Only a view is stored, so the characters must outlive the tokens; callers in this file
        // pass literals.
        m_tokens.emplace_back(plain);
        return *this;
    }
    bool empty() const { return m_tokens.empty(); }
    operator Tokens() const { return m_tokens; }
    // Moves the tokens out, so the Say is finished with afterwards. The conversion above copies
    // instead, which is what a chain like Say() << "..." uses, because operator<< returns an
    // lvalue.
    Tokens done() { return std::move(m_tokens); }

  private:
    Tokens m_tokens;
};

// ---- the formula with its figures' values ------------------------------------------------------

constexpr std::string_view kSquared = "²";

// Tells whether a multiplication sign is needed after this token. "²" takes more than one byte in
// UTF-8, so it is matched as a string and not as a last character.
bool endsOperand(const Token& token) {
    if (std::holds_alternative<double>(token)) return true;
    const auto* text = std::get_if<std::string_view>(&token);
    if (!text || text->empty()) return false;
    const char last = text->back();
    return (last >= '0' && last <= '9') || last == ')' || text->ends_with(kSquared);
}

bool startsOperand(const Token& token) {
    if (std::holds_alternative<double>(token)) return true;
    const auto* text = std::get_if<std::string_view>(&token);
    if (!text || text->empty()) return false;
    const char first = text->front();
    return (first >= '0' && first <= '9') || first == '(';
}

// The formula with each figure replaced by its value: a negative value in brackets, and a
// product written side by side in symbols ("α1fcb") written with "×" between numbers.
Tokens working(const Tokens& formula, const Design& d) {
    // With α1 = 1, fc = 14.3 and b = 400, "{alpha1}{fc}{b}" becomes "1 × 14.3 × 400"; without the
    // sign the digits would run together. A sign goes in only next to a replaced figure, so
    // "1300(" within one piece of text stays as written.
    Tokens out;
    bool lastWasValue = false;
    for (const Token& token : formula) {
        const auto* figure = std::get_if<Figure>(&token);
        const bool isValue = figure != nullptr;
        const Token piece = isValue ? Token(value(d, *figure)) : token;
        if ((isValue || lastWasValue) && !out.empty() && endsOperand(out.back()) &&
            startsOperand(piece))
            out.emplace_back(std::string_view(" × "));
        // The brackets keep a minus sign from following another operator directly. The closing one
        // also counts as the end of an operand, so a following factor still gets its "×".
        if (isValue && std::get<double>(piece) < 0) {
            out.emplace_back(std::string_view("("));
            out.push_back(piece);
            out.emplace_back(std::string_view(")"));
        } else {
            out.push_back(piece);
        }
        lastWasValue = isValue;
    }
    return out;
}

// Lists each figure once, in order of first appearance, however often the formula repeats it, as
// the steel formula does with x and h0.
std::vector<Entry> inputs(const Tokens& formula, const Design& d) {
    std::vector<Entry> out;
    for (const Token& token : formula) {
        const auto* figure = std::get_if<Figure>(&token);
        if (!figure) continue;
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const Entry& entry) { return entry.figure == *figure; });
        if (!seen) out.push_back({*figure, value(d, *figure)});
    }
    return out;
}

// ---- the steps ---------------------------------------------------------------------------------

using namespace clause;

struct Heading {
    StepId id;
    std::string_view clause;
    std::string_view title;
};

Step step(const Design& d, Heading heading, std::optional<Figure> figure, Tokens left,
          Tokens formula, Tokens remark) {
    Step out;
    out.id = heading.id;
    out.clause = heading.clause;
    out.title = heading.title;
    out.figure = figure;
    out.left = std::move(left);
    out.formula = std::move(formula);
    // Reads out.formula because the parameter has just been moved from. A formula without figures,
    // such as "0.75", has no inputs and gets no working, which would only repeat it.
    out.inputs = inputs(out.formula, d);
    if (!out.inputs.empty()) out.working = working(out.formula, d);
    // Steps that state loads or a judgement pass no figure and so carry neither result nor unit.
    if (figure) {
        out.result = value(d, *figure);
        out.unit = figureInfo(*figure).unit;
    }
    out.remark = std::move(remark);
    return out;
}

// A step that finds `figure` by `formula`.
Step finding(const Design& d, Heading heading, Figure figure, Markup formula, Tokens remark = {}) {
    return step(d, heading, figure, {figure}, tokens(formula), std::move(remark));
}

// "计算值 0.0035 > 0.0033，取 εcu = 0.0033" when the clause's bound changed the formula's value.
Tokens bounded(Figure figure, double formula, double taken, std::string_view relation) {
    // Exact comparison: no remark appears if the taken value is the formula's own. The relation is
    // supplied by the caller and not derived from the numbers, so it must suit the side on which
    // the figure is bounded.
    if (formula == taken) return {};
    Say say;
    say << "计算值 " << formula;
    say.text(relation) << taken << "，取 " << figure << " = " << taken;
    return say.done();
}

// ---- the stages of the chain -----------------------------------------------------------------

void seismicSteps(std::vector<Step>& out, const Design& d) {
    const Heading heading{StepId::GammaRE, "11.1.6", "承载力抗震调整系数（偏心受压柱）"};
    const bool low = lowAxialRatio(d.mu_N);
    Say remark;
    remark << "{N}/({fc}{A}) = " << d.mu_N;
    remark.text(low ? " < " : " ≥ ") << kLowAxialRatio;
    // Two calls instead of one with a chosen string, because Markup accepts only text known at
    // compile time.
    out.push_back(low ? finding(d, heading, Figure::gamma_RE, "0.75", remark.done())
                      : finding(d, heading, Figure::gamma_RE, "0.80", remark.done()));
}

// The loads the design takes, when they are not the given ones.
void loadSteps(std::vector<Step>& out, const Design& d) {
    // The sign is tested on the given M2, because the remark below sets it against the design's
    // own M1 and M2.
    const bool turned = std::signbit(d.given.M2);
    if (!d.seismic && !turned) return;
    Say remark;
    if (d.seismic) remark << "组合值乘以 {gamma_RE}";
    if (d.seismic && turned) remark << "，";
    if (turned) remark << "{M2} < 0，两端弯矩同时变号（两侧配筋相同）";
    remark << "：{N} = " << d.N << " N，{M1} = " << d.M1 << " N·mm，{M2} = " << d.M2 << " N·mm";
    out.push_back(step(d, {StepId::DesignLoads, d.seismic ? "11.1.6" : "", "设计内力"},
                       std::nullopt, {}, {}, remark.done()));
}

void stressBlockSteps(std::vector<Step>& out, const Design& d) {
    // For C30 the formula gives 0.0033 + 20 × 10⁻⁵ = 0.0035; bounded() then explains why the
    // result is the smaller 0.0033.
    out.push_back(finding(d, {StepId::EpsCu, "6.2.1", "正截面混凝土极限压应变"}, Figure::eps_cu,
                          "0.0033 − ({fcu_k} − 50) × 10⁻⁵",
                          bounded(Figure::eps_cu, d.eps_cu_formula, d.eps_cu, " > ")));
    const Heading alpha1{StepId::Alpha1, "6.2.6", "受压区混凝土矩形应力图的应力系数"};
    const Heading beta1{StepId::Beta1, "6.2.6", "受压区高度系数"};
    if (baseGrade(d.fcu_k)) {
        const Tokens remark = Say() << "C50 及以下";
        out.push_back(finding(d, alpha1, Figure::alpha1, "1.0", remark));
        out.push_back(finding(d, beta1, Figure::beta1, "0.8", remark));
    } else {
        // For C70, α1 = 1.0 − 0.06 × 20/30 = 0.96 and β1 = 0.8 − 0.04 = 0.76.
        const Tokens remark = Say() << "C50 与 C80 之间线性内插";
        out.push_back(finding(d, alpha1, Figure::alpha1, "1.0 − 0.06({fcu_k} − 50)/30", remark));
        out.push_back(finding(d, beta1, Figure::beta1, "0.8 − 0.06({fcu_k} − 50)/30", remark));
    }
    // Follows β1 and εcu because it uses both. With β1 = 0.8, fy = 300, Es = 200000 and εcu =
    // 0.0033 it is 0.8/(1 + 0.4545) = 0.55.
    out.push_back(finding(d, {StepId::XiB, "6.2.7", "相对界限受压区高度"}, Figure::xi_b,
                          "{beta1}/(1 + {fy}/({Es}{eps_cu}))"));
}

// For h = 600 and a_s = 35: h0 = 565, ea = max(20, 20) = 20 and i = 173.2. Later stages refer to
// these figures, so they are shown first.
void sectionSteps(std::vector<Step>& out, const Design& d) {
    out.push_back(finding(d, {StepId::H0, "", "截面有效高度"}, Figure::h0, "{h} − {a_s}"));
    out.push_back(finding(d, {StepId::A, "", "截面面积"}, Figure::A, "{b}{h}"));
    out.push_back(finding(d, {StepId::Ea, "6.2.5", "附加偏心距"}, Figure::ea, "max(20, {h}/30)"));
    out.push_back(finding(d, {StepId::I, "6.2.3", "截面回转半径"}, Figure::i, "{h}/√12"));
}

// The ratio M1/M2 taken when both moments are 0.
constexpr Markup kNoMoments = "{M1} = {M2} = 0，取 {M1}/{M2} = 1";

// One condition of 6.2.3 as "{M1}/{M2} = 1 > 0.9".
void condition(Say& say, Markup name, double figure, bool met, double limit) {
    // The sign follows the verdict passed in, not a fresh comparison of the printed numbers, which
    // are rounded: 0.9000001 over the limit reads "0.9 > 0.9".
    say << name << " = " << figure;
    say.text(met ? " ≤ " : " > ") << limit;
}

// With M1 = M2, L = 4200 and h = 600 the third condition reads 24.2487 > 22, as the limit is 34 −
// 12 × 1.
void secondOrderSteps(std::vector<Step>& out, const Design& d) {
    Say remark;
    condition(remark, "{M1}/{M2}", d.moment_ratio, momentRatioMet(d), kLimitRatio);
    remark << "；";
    condition(remark, "{N}/({fc}{A})", d.axial_ratio, axialRatioMet(d), kLimitRatio);
    remark << "；";
    condition(remark, "{L}/{i}", d.slenderness, slendernessMet(d), d.slenderness_limit);
    remark.text(d.secondOrder ? "：应考虑杆件自身挠曲的二阶效应（6.2.4）"
                              : "：可不考虑杆件自身挠曲的二阶效应");
    if (d.M2 == 0) remark << "（" << kNoMoments << "）";
    out.push_back(step(
        d, {StepId::SecondOrderTest, "6.2.3", "杆件自身挠曲二阶效应的判别"}, std::nullopt, {},
        tokens("{M1}/{M2} ≤ 0.9，{N}/({fc}{A}) ≤ 0.9，{L}/{i} ≤ 34 − 12{M1}/{M2}"), remark.done()));
    const Heading moment{StepId::M, d.secondOrder ? "6.2.4" : "6.2.3", "控制截面弯矩设计值"};
    if (!d.secondOrder) {
        // Without the second-order effect M is M2 itself, so the steps for Cm, ζc and ηns are left
        // out.
        out.push_back(finding(d, moment, Figure::M, "{M2}", Say() << "不考虑二阶效应"));
        return;
    }
    const Heading cm{StepId::Cm, "6.2.4", "构件端截面偏心距调节系数"};
    // The ratio is written out as 1 here, since putting the values into "{M1}/{M2}" would show
    // 0/0.
    if (d.M2 == 0)
        out.push_back(finding(d, cm, Figure::Cm, "0.7 + 0.3 × 1", Say() << kNoMoments));
    else
        out.push_back(finding(d, cm, Figure::Cm, "0.7 + 0.3{M1}/{M2}",
                              bounded(Figure::Cm, d.Cm_formula, d.Cm, " < ")));
    out.push_back(finding(d, {StepId::ZetaC, "6.2.4", "截面曲率修正系数"}, Figure::zeta_c,
                          "0.5{fc}{A}/{N}",
                          bounded(Figure::zeta_c, d.zeta_c_formula, d.zeta_c, " > ")));
    out.push_back(finding(d, {StepId::EtaNs, "6.2.4", "弯矩增大系数"}, Figure::eta_ns,
                          "1 + ({L}/{h})²{zeta_c}/(1300({M2}/{N} + {ea})/{h0})"));
    Tokens floor;
    // Below the floor, the product in the formula no longer gives the M shown as the result, and
    // this remark accounts for the difference.
    if (d.Cm_eta_ns < kMinCmEtaNs)
        floor = Say() << "{Cm}{eta_ns} = " << d.Cm_eta_ns << " < 1.0，取 1.0";
    out.push_back(finding(d, moment, Figure::M, "{Cm}{eta_ns}{M2}", std::move(floor)));
}

// With M = 300e6, N = 3e6, h = 600, a_s = 35 and ea = 20: e0 = 100, ei = 120 and e = 120 + 300 −
// 35 = 385.
void eccentricitySteps(std::vector<Step>& out, const Design& d) {
    out.push_back(
        finding(d, {StepId::E0, "6.2.17", "轴向压力对截面重心的偏心距"}, Figure::e0, "{M}/{N}"));
    out.push_back(finding(d, {StepId::Ei, "6.2.17", "初始偏心距"}, Figure::ei, "{e0} + {ea}"));
    out.push_back(finding(d, {StepId::E, "6.2.17", "轴向压力作用点至受拉钢筋合力点的距离"},
                          Figure::e, "{ei} + {h}/2 − {a_s}"));
}

// Built on the first call and shared after that; step() takes its tokens by value, so each step
// gets its own copy.
const Tokens& steelLeft() {
    static const Tokens left = tokens("{As} = {As_prime}");
    return left;
}

// x is first found as if the compression were of large eccentricity, and ξ then decides the type.
// N = 3e6, fc = 14.3, b = 400 and h0 = 565 give x = 524.5 and ξ = 0.928, well above a ξb of 0.55,
// so small eccentricity. The wording follows designCase, and the extra steps a case needs are
// added before the steel area that uses them.
void steelSteps(std::vector<Step>& out, const Design& d) {
    out.push_back(finding(d, {StepId::XLarge, "6.2.17", "受压区高度（按大偏心受压）"},
                          Figure::x_large, "{N}/({alpha1}{fc}{b})"));
    const bool small = d.designCase == DesignCase::Small;
    Say judged;
    judged << "{xi_large} = " << d.xi_large;
    judged.text(small ? " > " : " ≤ ");
    judged << "{xi_b} = " << d.xi_b;
    judged.text(small ? "：小偏心受压" : "：大偏心受压");
    out.push_back(finding(d, {StepId::XiLarge, "6.2.17", "相对受压区高度与偏心受压类型"},
                          Figure::xi_large, "{x_large}/{h0}", judged.done()));
    const Heading area{StepId::As, d.designCase == DesignCase::Large2as ? "6.2.14" : "6.2.17",
                       "每侧纵向钢筋面积"};
    Tokens formula;
    Say remark;
    switch (d.designCase) {
        case DesignCase::Large:
            // a_s stands for both covers, since the two sides carry the same steel.
            remark << "{x} = " << d.x << " ≥ 2{a_s_prime} = " << 2 * d.a_s;
            formula = tokens(
                "({N}{e} − {alpha1}{fc}{b}{x}({h0} − {x}/2))/({fy_prime}({h0} − {a_s_prime}))");
            break;
        case DesignCase::Large2as:
            out.push_back(finding(
                d, {StepId::EsPrime, "6.2.14", "轴向压力作用点至受压钢筋合力点的距离"},
                Figure::e_s_prime, "{ei} − {h}/2 + {a_s_prime}",
                Say() << "{x} = " << d.x << " < 2{a_s_prime} = " << 2 * d.a_s << "，按 6.2.14"));
            // With x under 2a′s the moments are taken about the compression steel, so the tension
            // steel's fy divides here and not f′y.
            formula = tokens("{N}{e_s_prime}/({fy}({h0} − {a_s_prime}))");
            break;
        case DesignCase::Small: {
            Say bound;
            // The bound h/h0 means a compression zone as deep as the section: with h = 600 and h0
            // = 565, ξ stops at 1.062 and x = ξh0 comes to 600.
            if (d.xi_formula != d.xi)
                bound << "计算值 " << d.xi_formula << " > {h}/{h0} = " << d.h / d.h0
                      << "，取 {xi} = {h}/{h0}";
            out.push_back(
                finding(d, {StepId::XiSmall, "6.2.17-8", "小偏心受压相对受压区高度（对称配筋）"},
                        Figure::xi,
                        "({N} − {xi_b}{alpha1}{fc}{b}{h0})/(({N}{e} − 0.43{alpha1}{fc}{b}{h0}²)/"
                        "(({beta1} − {xi_b})({h0} − {a_s_prime})) + {alpha1}{fc}{b}{h0}) + {xi_b}",
                        bound.done()));
            out.push_back(
                finding(d, {StepId::XSmall, "6.2.17", "受压区高度"}, Figure::x, "{xi}{h0}"));
            formula = tokens(
                "({N}{e} − {xi}(1 − 0.5{xi}){alpha1}{fc}{b}{h0}²)/({fy_prime}({h0} − "
                "{a_s_prime}))");
            break;
        }
    }
    // The negative area stays as the step's result. The separator is needed only after the remark
    // of the Large case; the other two put theirs on steps of their own.
    if (d.As < 0) {
        if (!remark.empty()) remark << "；";
        remark << "{As} < 0：计算不需配筋，按最小配筋率配置";
    }
    out.push_back(step(d, area, Figure::As, steelLeft(), std::move(formula), remark.done()));
}

}  // namespace

// The order matters to the reader: a formula's figures are given or have been found in an earlier
// step.
std::vector<Step> steps(const Design& d) {
    std::vector<Step> out;
    if (d.seismic) seismicSteps(out, d);
    loadSteps(out, d);
    stressBlockSteps(out, d);
    sectionSteps(out, d);
    secondOrderSteps(out, d);
    eccentricitySteps(out, d);
    steelSteps(out, d);
    return out;
}

// The prime goes before the subscript, so the compression strength reads "f′y".
std::string plainSymbol(Figure figure) {
    const Symbol& symbol = figureInfo(figure).symbol;
    std::string text(symbol.base);
    if (symbol.prime) text += "′";
    text += symbol.subscript;
    return text;
}

namespace {

// Six significant digits, whole numbers in full, without trailing zeros.
void appendNumber(std::string& out, double number) {
    // Must come first: the exponent of an infinity or a NaN cannot be converted to int.
    if (!std::isfinite(number)) {
        out += std::isnan(number) ? "nan" : (number < 0 ? "-inf" : "inf");
        return;
    }
    const double magnitude = std::fabs(number);
    const int digits = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    // 1234.5678 has exponent 3, so 2 decimals: "1234.57"; 0.0033 has exponent −3, so 8, cut back
    // to "0.0033". Zero has no logarithm and counts as exponent 0. The cap of 12 costs digits
    // below 1e-7.
    const int decimals = std::clamp(5 - digits, 0, 12);
    // Room for the largest double written in full, 309 digits and a sign, so the error code of
    // to_chars is not looked at.
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                   std::chars_format::fixed, decimals)
                         .ptr;
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    // Zeros are cut only after a decimal point; otherwise 3000000 would shrink to 3.
    if (text.find('.') != std::string_view::npos) {
        text = text.substr(0, text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    // A tiny negative such as −1e-15 rounds to "-0.000000000000" and is cut to "-0", which would
    // read as a sign without a value.
    if (text == "-0") text = "0";
    out += text;
}

}  // namespace

std::string plainText(const Tokens& tokens) {
    std::string out;
    for (const Token& token : tokens) {
        if (const auto* text = std::get_if<std::string_view>(&token))
            out += *text;
        else if (const auto* figure = std::get_if<Figure>(&token))
            out += plainSymbol(*figure);
        else
            appendNumber(out, std::get<double>(token));
    }
    return out;
}

}  // namespace korvane::code2010
