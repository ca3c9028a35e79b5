// A digitised design curve and the one rule by which a value is read from it.
//
// A curve is a constant table of points with strictly ascending abscissae.
// Between neighbouring points it is the straight line through them; beyond
// either end it is held at the end ordinate (no extrapolation). The tables are
// compile-time data, checked by the build to be non-empty and strictly
// ascending, so a lookup never allocates and never fails.
#ifndef TARVEX_SRC_CURVES_CURVE_H
#define TARVEX_SRC_CURVES_CURVE_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

// One digitised point: abscissa x, ordinate y (the public type).
using CurvePoint = Tarvex::CurvePoint;

// A read-only view of one curve's points, ascending in x.
using Curve = std::span<const CurvePoint>;

// True when the points are non-empty and their abscissae ascend strictly; the
// curve data headers static_assert this for every table.
constexpr bool IsStrictlyAscending(Curve points) noexcept {
  if (points.empty()) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!(points[i - 1].x < points[i].x)) return false;
  }
  return true;
}

// The reading of `curve` at abscissa x: the ordinate and the points it was
// taken between.
//
// The point found is the first one for which "x > abscissa" is false (the
// lower bound of x). A NaN x fails that test at every point, so like -inf and
// any x at or below the first abscissa it reads the first ordinate; an x past
// the last abscissa (+inf included) reads the last ordinate. At a held
// abscissa the interpolation weight is exactly 1 and the point's ordinate is
// returned exactly.
inline CurveReading CurveRead(double x, Curve curve) noexcept {
  // lower_bound stops at the first point whose abscissa is not below x, that
  // is where "x > abscissa" turns false. A NaN x compares false everywhere
  // and stops at the first point.
  const auto found = std::lower_bound(
      curve.begin(), curve.end(), x,
      [](const CurvePoint& point, double value) { return point.x < value; });
  if (found == curve.end()) {
    const CurvePoint& last = curve.back();
    return {x, last.x, last.y, last.x, last.y, CurveStretch::kHeldAtLast,
            last.y};
  }
  if (found == curve.begin()) {
    return {x,       found->x, found->y, found->x, found->y,
            CurveStretch::kHeldAtFirst, found->y};
  }
  const CurvePoint& upper = *found;
  const CurvePoint& lower = *(found - 1);
  const double t = (x - lower.x) / (upper.x - lower.x);
  return {x,       lower.x, lower.y, upper.x, upper.y, CurveStretch::kBetween,
          (1.0 - t) * lower.y + t * upper.y};
}

// The ordinate of `curve` at abscissa x, by the same rule.
double CurveValue(double x, Curve curve) noexcept;

// The straight line through (x0, y0) and (x1, y1), evaluated at x and
// extended beyond the two points: y1 - ((x1 - x) * (y1 - y0)) / (x1 - x0),
// in that order. At x = x1 the result is y1 exactly.
constexpr double LinearBetween(double x1, double x0, double y1, double y0,
                               double x) noexcept {
  return y1 - ((x1 - x) * (y1 - y0)) / (x1 - x0);
}

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_CURVE_H
