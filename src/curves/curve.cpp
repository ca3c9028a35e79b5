#include "curves/curve.h"

#include <algorithm>

namespace Tarvex::detail {

double CurveValue(double x, Curve curve) noexcept {
  // lower_bound stops at the first point whose abscissa is not below x, that
  // is where "x > abscissa" turns false. A NaN x compares false everywhere
  // and stops at the first point.
  const auto found = std::lower_bound(
      curve.begin(), curve.end(), x,
      [](const CurvePoint& point, double value) { return point.x < value; });
  if (found == curve.end()) return curve.back().y;
  if (found == curve.begin()) return found->y;
  const CurvePoint& upper = *found;
  const CurvePoint& lower = *(found - 1);
  const double t = (x - lower.x) / (upper.x - lower.x);
  return (1.0 - t) * lower.y + t * upper.y;
}

}  // namespace Tarvex::detail
