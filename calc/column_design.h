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
    float Nb = 0;      // balanced axial capacity, N (written only by the small-eccentricity check)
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

// The 22 quantities in declared order, for code that walks the record (the batch output, tests).
struct FieldInfo {
    const char* name;
    float ColumnDesign::*member;
};

inline constexpr std::array<FieldInfo, 22> kFields{{
    {"N", &ColumnDesign::N},           {"Nb", &ColumnDesign::Nb},
    {"M", &ColumnDesign::M},           {"b", &ColumnDesign::b},
    {"h", &ColumnDesign::h},           {"a_s", &ColumnDesign::a_s},
    {"L", &ColumnDesign::L},           {"fc", &ColumnDesign::fc},
    {"fy", &ColumnDesign::fy},         {"Es", &ColumnDesign::Es},
    {"eps_u", &ColumnDesign::eps_u},   {"h0", &ColumnDesign::h0},
    {"As", &ColumnDesign::As},         {"ei", &ColumnDesign::ei},
    {"e", &ColumnDesign::e},           {"e0", &ColumnDesign::e0},
    {"eta", &ColumnDesign::eta},       {"ea", &ColumnDesign::ea},
    {"zeta1", &ColumnDesign::zeta1},   {"zeta2", &ColumnDesign::zeta2},
    {"zeta_b", &ColumnDesign::zeta_b}, {"zeta", &ColumnDesign::zeta},
}};

}  // namespace korvane
