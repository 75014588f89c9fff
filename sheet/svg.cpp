#include "svg.h"

#include <cmath>

namespace korvane::sheet {

double niceStep(double span, double divisions) {
    const double raw = span / divisions;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

double drawingScale(double size, double room) {
    const double least = size / room;
    for (double power = 1; power < 1e12; power *= 10)
        for (const double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 7.5})
            if (m * power >= least) return m * power;
    return least;
}

}  // namespace korvane::sheet
