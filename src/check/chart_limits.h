// The ranges of the design charts, as the check reports them: read from the
// library's own curve data (lug_readings.h), never copied.
#ifndef TARVEX_SRC_CHECK_CHART_LIMITS_H
#define TARVEX_SRC_CHECK_CHART_LIMITS_H

#include <span>

#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

// The bearing chart is drawn for lugs with D/t up to 5; a thinner lug reads
// the factor of a thick one. (The chart states the limit; no curve holds it.)
inline constexpr double kGreatestDOverT = 5.0;

// The span of one curve: its first and last points and its greatest
// ordinate.
struct CurveSpan {
  CurvePoint first;
  CurvePoint last;
  double greatest;
};
CurveSpan SpanOf(std::span<const CurvePoint> points) noexcept;

// Every net-tension curve runs from 0:0 to a closing point at D/W 1; the
// greatest abscissa digitised before a closing point, over the whole grid.
// Beyond it every curve is the straight run to its closing point, not a
// reading.
double TensionGreatestDigitisedDOverW() noexcept;
// The greatest ordinate of the net-tension grid.
double TensionGreatestFactor() noexcept;

// The transverse curve that the basis of the allowable reads: the yield
// curve on the yield basis, else the ultimate one.
const DesignCurve& TransverseCurveOnBasis(double basis) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CHECK_CHART_LIMITS_H
