/*
 * Words a column's check results in Chinese. A verdict is the fault text if there is one,
 * otherwise the text of the checks, or of the unreadable label when there are no checks. The text
 * of the checks comes from handing failureTextInChinese to joinedFailures, which calls it once for
 * each failure that is set, in enum order. Figures go through the formatters shared with the
 * English texts, so both show the same digits.
 */
#include "check_texts_zh.h"

#include <array>

#include "check_text.h"
#include "rules.h"

namespace korvane::checks {
namespace {

std::string unfitText(const Unfit& u) {
    std::string text = "无法验算：";
    text += u.figure;
    switch (u.defect) {
        case Defect::NotFinite:
            return text + " 不是有限数";
        case Defect::NotPositive:
            return text + " = " + shortest(u.value) + " 不大于 0";
        case Defect::Negative:
            return text + " = " + shortest(u.value) + " 小于 0";
        case Defect::OutsideRange:
            return text + " = " + shortest(u.value) + " 不在 0 至 " +
                   std::string(u.limitName) + "（" + shortest(u.limit) + "）之间";
        case Defect::BeyondSingle:
            return text + " 超出单精度数的范围";
    }
    return text;
}

// "（抗震一级）", with the structure when it is not a frame structure and the concrete when it
// lowers the limit: "（抗震二级，其他结构，C70 降低 0.05）".
std::string axialRatioNote(const ColumnChecks& c) {
    std::string note = "（抗震";
    note += gradeName(*c.labels.seismicGrade);
    if (c.structure == Structure::Other) note += "，其他结构";
    const double reduction = axialRatioReduction(c.column.concreteGrade);
    // The concrete grade is dereferenced only under a positive reduction.
    if (reduction > 0)
        note += "，C" + fixed(*c.column.concreteGrade, 0) + " 降低 " +
                fixed(reduction, 2);
    return note + "）";
}

}  // namespace

// Grade 1 reads index 0; a grade outside 1 to 4, 0 included, makes at() throw std::out_of_range.
std::string_view gradeName(int grade) {
    static constexpr std::array<std::string_view, 4> kNames{"一级", "二级", "三级", "四级"};
    return kNames.at(static_cast<std::size_t>(grade - 1));
}

// `failure` must be one that `c` has: the optionals behind its figures are dereferenced unchecked.
std::string failureTextInChinese(const ColumnChecks& c, Failure failure) {
    switch (failure) {
        case Failure::NotCheckable:
            return unfitText(*c.unfit);
        case Failure::BarsDoNotFit:
            return std::string(kNoLayer);
        case Failure::SteelRatio:
            // The prefix tests c.rho just as failingSteelRatio does, so words and figure speak of
            // the same steel. Against a limit of 5%, 5.04% would round to 5.0, so beyond writes
            // 5.04.
            return std::string(c.rho ? "" : "按 As,req ") + "配筋率 ρ = " +
                   beyond(failingSteelRatio(c) * 100, kMaxSteelRatio * 100,
                                  1) +
                   "% > " + fixed(kMaxSteelRatio * 100, 0) + "%";
        case Failure::AxialRatio:
            return "轴压比 " + beyond(c.mu_N, *c.muLimit, 2) + " > " +
                   fixed(*c.muLimit, 2) + axialRatioNote(c);
        case Failure::Slenderness:
            return "L/b = " + beyond(c.slenderness, kMaxSlenderness, 1) + " > " +
                   fixed(kMaxSlenderness, 0);
        case Failure::OutOfPlane: {
            // Takes newtons and returns kN texts with equal decimals: 3000400 and 2999700 both
            // round to 3000, so they read 3000.4 and 2999.7.
            const ForcePair f = forcesBeyond(c.column.N,
                                                             failingAxialCapacity(c));
            return "平面外 N = " + f.N + " kN > Nu = " + f.Nu + " kN" + (c.Nu ? "" : "（按 As,req）");
        }
        case Failure::InPlane:
            // Here the ratio falls short, so beyond adds places until the text reads below 1:
            // 0.996 stays 0.996, not 1.00.
            return "平面内承载力 Nu/N = " + beyond(c.capacity->ratio, 1, 2) + " < 1" +
                   (c.capacity->aboutCompressionSteel ? "（x < 2a′s，按 6.2.14）" : "");
        case Failure::NoBalance:
            return "平面内承载力：0 < x ≤ h 内无平衡解";
    }
    return {};
}

std::string checkTextInChinese(const ColumnChecks& c) {
    return c.ok() ? std::string(kAllMet) : joinedFailures(c, "；", failureTextInChinese);
}

std::string wrongLabelInChinese(WrongLabel label) {
    if (label == WrongLabel::SeismicGrade) return "抗震等级" + std::string(kGradeRange);
    // Each name brings its own "、", the last one leading into "空".
    std::string text = "柱位置应为";
    for (const PositionName& named : kPositionNames) {
        text += named.name;
        text += "、";
    }
    return text + "空";
}

// A fault wins even when `c` is given; with no fault and a null `c`, `wrongLabel` must hold a
// value.
std::string verdictInChinese(const ColumnChecks* c, std::optional<WrongLabel> wrongLabel,
                             std::string_view fault) {
    if (!fault.empty()) return std::string(kInterrupted) + std::string(fault);
    return c ? checkTextInChinese(*c) : wrongLabelInChinese(*wrongLabel);
}

}  // namespace korvane::checks
