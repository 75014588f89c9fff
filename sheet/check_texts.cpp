/*
 * Words the outcome of a column's checks, a label the checks do not read and a fault of the
 * calculation as Chinese sentences. checkTextInChinese gives the all-met text or hands
 * failureTextInChinese to joinedFailures as the wording of a single failure. That function picks
 * the figures by the failure and leaves the longer wording to unfitText and axialRatioNote.
 * Several optionals of the checks are dereferenced there without a test, so the failure asked for
 * has to be one the checks hold.
 */
#include "check_texts.h"

#include "check_text.h"
#include "symbols.h"

namespace korvane::sheet {
namespace {

using checks::Failure;

// The value is printed where it explains the defect; a figure that is not finite or is beyond
// single precision gets words alone. limitName and limit are read for OutsideRange only.
std::string unfitText(const checks::Unfit& u) {
    std::string text = "无法验算：";
    text += u.figure;
    switch (u.defect) {
        case checks::Defect::NotFinite:
            return text + " 不是有限数";
        case checks::Defect::NotPositive:
            return text + " = " + checks::shortest(u.value) + " 不大于 0";
        case checks::Defect::Negative:
            return text + " = " + checks::shortest(u.value) + " 小于 0";
        case checks::Defect::OutsideRange:
            return text + " = " + checks::shortest(u.value) + " 不在 0 至 " +
                   std::string(u.limitName) + "（" + checks::shortest(u.limit) + "）之间";
        case checks::Defect::BeyondSingle:
            return text + " 超出单精度数的范围";
    }
    return text;
}

// "（抗震一级）", with the structure when it is not a frame structure and the concrete when it
// lowers the limit: "（抗震二级，其他结构，C70 降低 0.05）".
std::string axialRatioNote(const checks::ColumnChecks& c) {
    // The grade is dereferenced untested, which relies on an axial ratio failure going with a
    // seismic grade.
    std::string note = "（抗震";
    note += gradeName(*c.labels.seismicGrade);
    if (c.structure == checks::Structure::Other) note += "，其他结构";
    // A positive reduction has to imply a given concrete grade, as the branch dereferences it.
    const double reduction = checks::axialRatioReduction(c.column.concreteGrade);
    if (reduction > 0)
        note += "，C" + checks::fixed(*c.column.concreteGrade, 0) + " 降低 " +
                checks::fixed(reduction, 2);
    return note + "）";
}

}  // namespace

std::string failureTextInChinese(const checks::ColumnChecks& c, Failure failure) {
    switch (failure) {
        case Failure::NotCheckable:
            return unfitText(*c.unfit);
        case Failure::BarsDoNotFit:
            return std::string(kNoLayer);
        case Failure::SteelRatio:
            // Without c.rho the ratio comes from the required area, and the text says so. Value
            // and limit are both scaled to per cent: 0.053 against 0.05 reads 5.3% > 5%.
            return std::string(c.rho ? "" : "按 As,req ") + "配筋率 ρ = " +
                   checks::beyond(checks::failingSteelRatio(c) * 100, checks::kMaxSteelRatio * 100,
                                  1) +
                   "% > " + checks::fixed(checks::kMaxSteelRatio * 100, 0) + "%";
        case Failure::AxialRatio:
            return "轴压比 " + checks::beyond(c.mu_N, *c.muLimit, 2) + " > " +
                   checks::fixed(*c.muLimit, 2) + axialRatioNote(c);
        case Failure::Slenderness:
            return "L/b = " + checks::beyond(c.slenderness, checks::kMaxSlenderness, 1) + " > " +
                   checks::fixed(checks::kMaxSlenderness, 0);
        case Failure::OutOfPlane: {
            const checks::ForcePair f = checks::forcesBeyond(c.column.N,
                                                             checks::failingAxialCapacity(c));
            return "平面外 N = " + f.N + " kN > Nu = " + f.Nu + " kN" + (c.Nu ? "" : "（按 As,req）");
        }
        case Failure::InPlane:
            return "平面内承载力 Nu/N = " + checks::beyond(c.capacity->ratio, 1, 2) + " < 1" +
                   (c.capacity->aboutCompressionSteel ? "（x < 2a′s，按 6.2.14）" : "");
        case Failure::NoBalance:
            return "平面内承载力：0 < x ≤ h 内无平衡解";
    }
    return {};
}

std::string checkTextInChinese(const checks::ColumnChecks& c) {
    return c.ok() ? std::string(kAllMet) : checks::joinedFailures(c, "；", failureTextInChinese);
}

std::string wrongLabelInChinese(checks::WrongLabel label) {
    if (label == checks::WrongLabel::SeismicGrade) return "抗震等级" + std::string(kGradeRange);
    std::string text = "柱位置应为";
    // Each name brings its own "、", so the closing word for an empty position completes the list:
    // names A and B give "A、B、空".
    for (const checks::PositionName& named : checks::kPositionNames) {
        text += named.name;
        text += "、";
    }
    return text + "空";
}

std::string describeInChinese(const CalcFault& fault) {
    std::string text(quantityName(fault.quantity));
    text += " 处";
    switch (fault.kind) {
        case FaultKind::InvalidOperation:
            return text + "出现无效运算";
        case FaultKind::DivisionByZero:
            return text + "除以零";
        case FaultKind::Overflow:
            return text + "溢出";
    }
    return text + "出错";
}

}  // namespace korvane::sheet
