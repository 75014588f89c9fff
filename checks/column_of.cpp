#include "column_of.h"

#include <cstddef>

namespace korvane::checks {
namespace {

// The first steel of a strength class in table 4.2.3-1: its fy is the lowest design strength of
// the class, and its f′y in axial compression that of the class.
constexpr const code2010::SteelGrade& firstOfClass(SteelClass steelClass) {
    for (const code2010::SteelGrade& grade : code2010::kSteelGrades)
        if (grade.strengthClass == steelClass) return grade;
    return code2010::kSteelGrades.front();
}

// The window's stress block: the rectangle of fc over the depth x, the steel's stress passing
// zero at ξ = 0.8, whatever the concrete.
constexpr double kWindowAlpha1 = 1.0;
constexpr double kWindowBeta1 = 0.8;

// The section, the length and the eccentricity, named alike by both methods' records.
template <class Record>
Column sharedFigures(const Record& r) {
    Column c;
    c.e = r.e;
    c.L = r.L;
    c.b = r.b;
    c.h = r.h;
    c.h0 = r.h0;
    c.a_s = r.a_s;
    c.fc = r.fc;
    c.As = r.As;
    return c;
}

}  // namespace

std::optional<double> concreteGradeOf(float fc) {
    // The grades rise with their fc: the count of those that fc reaches is the grade's place,
    // counted without a branch, since a schedule's strengths come in any order.
    std::size_t reached = 0;
    for (const code2010::ConcreteGrade& g : code2010::kConcreteGrades)
        reached += static_cast<std::size_t>(static_cast<float>(g.fc) <= fc);
    if (reached == 0) return std::nullopt;
    return code2010::kConcreteGrades[reached - 1].fcu_k;
}

SteelClass steelClassOf(double fy) {
    constexpr double k400 = firstOfClass(SteelClass::Class400).fy;
    constexpr double k500 = firstOfClass(SteelClass::Class500).fy;
    return fy < k400 ? SteelClass::Below400 : fy < k500 ? SteelClass::Class400 : SteelClass::Class500;
}

Column columnOf(const ColumnDesign& record) {
    Column c = sharedFigures(record);
    c.N = c.N_ratio = record.N;
    c.fy = c.fy_prime = record.fy;
    c.steelClass = steelClassOf(record.fy);
    // The class's own f′y of axial compression where it is below fy: 400 for 500 MPa steel.
    constexpr double k500Axial = firstOfClass(SteelClass::Class500).fy_axial;
    c.fy_axial = c.steelClass == SteelClass::Class500 ? k500Axial : c.fy;
    c.alpha1 = kWindowAlpha1;
    c.beta1 = kWindowBeta1;
    c.xi_b = record.zeta_b;
    c.concreteGrade = concreteGradeOf(record.fc);
    return c;
}

Column columnOf(const code2010::Design& d) {
    Column c = sharedFigures(d);
    c.method = Method::Code2010;
    c.N = d.N;
    c.N_ratio = d.given.N;
    c.fy = d.fy;
    c.fy_prime = d.fy_prime;
    c.fy_axial = d.steel.fy_axial;
    c.alpha1 = d.alpha1;
    c.beta1 = d.beta1;
    c.xi_b = d.xi_b;
    c.concreteGrade = d.concrete.fcu_k;
    c.steelClass = d.steel.strengthClass;
    return c;
}

}  // namespace korvane::checks
