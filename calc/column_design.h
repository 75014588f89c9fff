// The design record: every quantity of one column design, as single-precision values in working
// units (N, N·mm, mm, N/mm²). The calculation fills it, the report reads it; it is plain data and
// offers no behaviour beyond the bounds-checked input echo.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

namespace korvane {

// A copy of the eleven inputs in report order, addressed 1 to 11 (there is no element 0).
class InputEcho {
  public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 11;

    float& operator[](int index) { return m_values[slot(index)]; }
    const float& operator[](int index) const { return m_values[slot(index)]; }

  private:
    static std::size_t slot(int index) {
        if (index < kFirst || index > kLast)
            throw std::out_of_range("inputEcho index " + std::to_string(index) +
                                    " outside 1 to 11");
        return static_cast<std::size_t>(index - kFirst);
    }

    std::array<float, kLast - kFirst + 1> m_values{};
};

struct ColumnDesign {
    float N = 0;       // design axial force, N
    float Nb = 0;      // balanced axial capacity, N (see written() in calculation.h)
    float M = 0;       // design bending moment, N·mm
    float b = 0;       // section width, mm
    float h = 0;       // section depth, mm
    float a_s = 0;     // cover to the centroid of a face's bars, mm
    float L = 0;       // effective length, mm
    float fc = 0;      // concrete design strength, N/mm²
    float fy = 0;      // steel design strength, N/mm²
    float Es = 0;      // steel modulus, N/mm²
    float eps_u = 0;   // ultimate concrete strain
    float h0 = 0;      // effective depth, mm
    float As = 0;      // required steel area per face, mm² (As = As')
    float ei = 0;      // initial eccentricity, mm
    float e = 0;       // axial force to tension steel centroid, mm
    float e0 = 0;      // load eccentricity, mm
    float eta = 0;     // eccentricity magnification factor
    float ea = 0;      // additional eccentricity, mm
    float zeta1 = 0;   // curvature factor
    float zeta2 = 0;   // slenderness factor
    float zeta_b = 0;  // balanced relative depth of the compression zone
    float zeta = 0;    // relative depth of the compression zone
    InputEcho inputEcho;
};

using Field = float ColumnDesign::*;

// Each of the 22 quantities once, in declared order, for code that walks the record (the batch
// output, tests) and for every table that names a quantity by its field. `name` is the field's
// own name, which the batch tool and the fault texts use; `symbol` is the engineering symbol in
// UTF-8, as the report and the window write it.
struct FieldInfo {
    const char* name;
    const char* symbol;
    Field member;
};

inline constexpr std::array<FieldInfo, 22> kFields{{
    {"N", "N", &ColumnDesign::N},
    {"Nb", "Nb", &ColumnDesign::Nb},
    {"M", "M", &ColumnDesign::M},
    {"b", "b", &ColumnDesign::b},
    {"h", "h", &ColumnDesign::h},
    {"a_s", "αs", &ColumnDesign::a_s},
    {"L", "L", &ColumnDesign::L},
    {"fc", "fc", &ColumnDesign::fc},
    {"fy", "fy", &ColumnDesign::fy},
    {"Es", "Es", &ColumnDesign::Es},
    {"eps_u", "εu", &ColumnDesign::eps_u},
    {"h0", "h0", &ColumnDesign::h0},
    {"As", "As", &ColumnDesign::As},
    {"ei", "ei", &ColumnDesign::ei},
    {"e", "e", &ColumnDesign::e},
    {"e0", "e0", &ColumnDesign::e0},
    {"eta", "η", &ColumnDesign::eta},
    {"ea", "ea", &ColumnDesign::ea},
    {"zeta1", "ζ1", &ColumnDesign::zeta1},
    {"zeta2", "ζ2", &ColumnDesign::zeta2},
    {"zeta_b", "ζb", &ColumnDesign::zeta_b},
    {"zeta", "ζ", &ColumnDesign::zeta},
}};

// The description of a field. Only ever called with a member of ColumnDesign, all of which are
// listed above; in a constant expression any other would not compile.
constexpr const FieldInfo& fieldInfo(Field member) {
    std::size_t i = 0;
    while (kFields[i].member != member) ++i;
    return kFields[i];
}

}  // namespace korvane
