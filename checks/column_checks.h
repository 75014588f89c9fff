// Detailing and capacity checks of a finished column design, clause by clause: minimum steel
// (8.5.1, 11.4.12), one layer of bars on each face at right angles to the bending plane and the
// side bars of a deep section (9.3.1), the total steel ratio (9.3.1), the axial compression ratio
// (11.4.16), the out-of-plane axial capacity (6.2.15) and the in-plane capacity of the chosen bars
// along the design eccentricity (6.2.17, 6.2.8, 6.2.14). They read a Column (column.h), which
// either design method gives through its adapter (column_of.h), and nothing else. All arithmetic
// is in double precision; the quantities that are shown are rounded to single precision once, by
// figures().
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bar_layouts.h"
#include "capacity.h"
#include "column.h"
#include "column_design.h"
#include "rules.h"

namespace korvane::checks {

// A row's own labels that the checks read.
struct RowLabels {
    std::optional<int> seismicGrade;  // 1 to 4; none for no seismic detailing
    Position position = Position::MiddleOrSide;
};

// A row's own label that the checks cannot read: the row is not checked.
enum class WrongLabel : std::uint8_t { SeismicGrade, Position };

// Why a column cannot be checked at all.
enum class Defect : std::uint8_t {
    NotFinite,     // a figure is not a finite number
    NotPositive,   // N, b, h, fc or fy is not above 0
    Negative,      // L is below 0
    OutsideRange,  // a_s outside 0 ≤ as < h/2, or ξb outside 0 < ξb < β1
    BeyondSingle,  // a figure of the checks is beyond the range of single precision
};

struct Unfit {
    Defect defect;
    std::string_view figure;  // its name: "b", "a_s", "As_min", ...
    double value = 0;
    std::string_view limitName = {};  // OutsideRange: "h/2" or "beta1"
    double limit = 0;
};

// What set the bars: the design's As or the minimum steel through As_req, or, when the lightest
// layer of As_req falls short, the capacity out of plane or in plane that a heavier layer meets.
enum class Governs : std::uint8_t { As, Minimum, OutOfPlane, InPlane };

// The failures, in the order the check text names them.
enum class Failure : std::uint8_t {
    NotCheckable,
    BarsDoNotFit,
    SteelRatio,
    AxialRatio,
    Slenderness,
    OutOfPlane,
    InPlane,
    NoBalance,
};
inline constexpr Failure kLastFailure = Failure::NoBalance;

// The longitudinal bars of each side face of a deep section (9.3.1).
struct SideBars {
    double count;  // on each side face, between the corner bars
    double diameter;
};

struct ColumnChecks {
    Column column;
    RowLabels labels;
    Structure structure = Structure::Frame;
    std::optional<Unfit> unfit;  // set alone, with NotCheckable

    double area = 0;             // A = b·h, mm²
    double rhoMin = 0;           // total minimum ratio
    bool seismicMinimum = false;  // rhoMin is that of table 11.4.12-1
    double As_min = 0;           // per face, mm²
    double As_req = 0;
    Governs governs = Governs::As;
    std::optional<BarChoice> bars;
    std::optional<SideBars> sideBars;
    std::optional<double> rho;          // 2·As_provided/A
    std::optional<double> rhoRequired;  // 2·As_req/A when no layer fits
    double mu_N = 0;                    // N_ratio/(fc·A)
    std::optional<double> muLimit;
    double slenderness = 0;             // L/b
    std::optional<double> phi;          // none beyond the table
    std::optional<double> Nu;           // out-of-plane axial capacity of the bars, N
    std::optional<double> NuRequired;   // the same of As_req when no layer fits
    std::optional<Capacity> capacity;
    std::uint8_t failures = 0;

    bool fails(Failure f) const { return (failures >> static_cast<unsigned>(f)) & 1u; }
    bool ok() const { return failures == 0; }
};

// The checks of the columns of one run: its bar diameters and structure, and the allowed counts of
// bars of the widths it has seen.
class Checker {
  public:
    explicit Checker(const CheckOptions& options);

    ColumnChecks check(const Column& column, const RowLabels& labels);
    // The same into `checks`, which must be fresh (value-initialized), saving a copy a row.
    void check(const Column& column, const RowLabels& labels, ColumnChecks& checks);
    // The same checks with the layer `bars`, of at least As_req, on each face in place of the
    // lightest that passes: a layer chosen for several load combinations of one column. None is
    // no layer that fits.
    ColumnChecks checkWith(const Column& column, const RowLabels& labels,
                           const std::optional<BarChoice>& bars);
    // The lightest allowed layer of the column's face of at least `area` mm² (more than `area`
    // when `strictly`), fewer bars on a tie; none when no allowed layer is that heavy.
    std::optional<BarChoice> layerOf(const Column& column, double area, bool strictly = false);

  private:
    // The checks that do not depend on the bars, into a fresh `c`; false, with the reason alone,
    // for a column that cannot be checked.
    bool prepare(ColumnChecks& c, const Column& column, const RowLabels& labels) const;
    void chooseLayer(ColumnChecks& c);
    // A figure beyond single precision makes the checked column unfit.
    static void finish(ColumnChecks& c);

    CheckOptions m_options;
    double m_sideBarDiameter;
    BarLayouts m_layouts;
};

ColumnChecks checkColumn(const Column& column, const CheckOptions& options,
                         const RowLabels& labels = {});
// The window's record, through columnOf().
ColumnChecks checkColumn(const ColumnDesign& record, const CheckOptions& options,
                         const RowLabels& labels = {});

// The first reason, if any, why `column` cannot be checked: a figure that is not finite (N, e, L,
// b, h, h0, a_s, fc, fy, fy_prime, fy_axial, alpha1, beta1, xi_b, As, in that order), N, b, h,
// fc or fy not above 0, L below 0, as outside 0 ≤ as < h/2, ξb outside 0 < ξb < β1.
std::optional<Unfit> unfitness(const Column& column);

// The out-of-plane axial capacity 0.9·φ·(fc·A′ + f′y·2As) of the area As on each face, with A′ =
// A less the steel above 3 % (6.2.15).
double axialCapacity(const ColumnChecks& c, double As);

// The output quantities, each rounded to single precision once.
struct CheckFigures {
    std::optional<float> As_min;
    std::optional<float> As_req;
    std::optional<float> barCount;
    std::optional<float> barDiameter;
    std::optional<float> As_provided;
    std::optional<float> sideBarCount;
    std::optional<float> sideBarDiameter;
    std::optional<float> rho;
    std::optional<float> mu_N;
    std::optional<float> phi;
    std::optional<float> Nu;
    std::optional<float> capacityRatio;
};
CheckFigures figures(const ColumnChecks& checks);

// "As" or "minimum", "out-of-plane" or "in-plane"; "" for a column that cannot be checked.
std::string_view governsName(const ColumnChecks& checks);

}  // namespace korvane::checks
