// The column that the checks read: its section, its materials and its design force, in working
// units (N, N·mm, mm, N/mm²) and in double precision, whichever design method gave them. Each
// method has its adapter in column_of.h; the checks know nothing else of the method.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "grades.h"

namespace korvane::checks {

// The strength class of the steel that sets the minimum steel ratios (8.5.1, 11.4.12).
using code2010::SteelClass;

// The design method that gave a column: the window's own, or GB 50010-2010 (2015 edition). The
// checks are the same; a sheet writes the symbols of the method.
enum class Method : std::uint8_t { Window, Code2010 };

struct Column {
    Method method = Method::Window;
    // The axial force of the design, compression above 0: the capacities are checked against it.
    double N = 0;
    // The axial force of the axial compression ratio (11.4.16): the load combination's own, before
    // any γRE of a seismic combination.
    double N_ratio = 0;
    // From the axial force to the centroid of the tension steel along the design eccentricity, mm.
    double e = 0;
    double L = 0;  // effective length, mm; with b it gives the stability factor out of plane
    double b = 0;  // width, at right angles to the bending plane, mm
    double h = 0;  // depth, in the bending plane, mm
    double h0 = 0;
    double a_s = 0;  // face to the centroid of a face's bars, both faces (a′s = as), mm
    double fc = 0;
    double fy = 0;        // tension steel
    double fy_prime = 0;  // f′y, compression steel in a member under bending
    double fy_axial = 0;  // f′y in axial compression, out of plane: 400 for 500 MPa steel (4.2.3)
    // The rectangular stress block (6.2.6) and the balanced relative depth (6.2.7); the steel's
    // stress passes zero at ξ = β1 (6.2.8).
    double alpha1 = 1;
    double beta1 = 0.8;
    double xi_b = 0;
    // fcu,k, the grade's number (60 for C60); none for concrete weaker than the lowest grade.
    std::optional<double> concreteGrade;
    SteelClass steelClass = SteelClass::Below400;
    double As = 0;  // the design's area of each face, mm²; below 0 when the section needs none
};

// Whether a column stands at a corner (corner and frame-supporting columns, table 11.4.12-1) or
// in the middle or on a side of its frame.
enum class Position : std::uint8_t { MiddleOrSide, Corner };

// How a schedule names the positions; an empty name is a middle or side column.
struct PositionName {
    std::string_view name;
    Position position;
};
inline constexpr PositionName kPositionNames[] = {
    {"middle", Position::MiddleOrSide},
    {"side", Position::MiddleOrSide},
    {"corner", Position::Corner},
};

// The structural system of the frame: a frame structure, or a frame in another system (frame–
// shear wall, frame–core tube, tube in tube) (tables 11.4.12-1 and 11.4.16).
enum class Structure : std::uint8_t { Frame, Other };

// The bar diameters, mm, that a face is given when no other list is asked for.
inline constexpr double kStandardBarDiameters[] = {12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40};

struct CheckOptions {
    std::vector<double> barDiameters{std::begin(kStandardBarDiameters),
                                     std::end(kStandardBarDiameters)};
    std::optional<int> seismicGrade;  // 1 to 4; none for a column without seismic detailing
    Position position = Position::MiddleOrSide;
    Structure structure = Structure::Frame;
};

}  // namespace korvane::checks
