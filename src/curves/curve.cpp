#include "curves/curve.h"

#include <limits>

namespace Tarvex::detail {

double CurveValue(double x, Curve curve) noexcept {
  return CurveRead(x, curve).value;
}

}  // namespace Tarvex::detail

Tarvex::CurveReading Tarvex::ReadCurve(std::span<const CurvePoint> points,
                                       double x) noexcept {
  // An empty span has no ordinate to hold: read as NaN between nothing.
  if (points.empty()) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {x, kNaN, kNaN, kNaN, kNaN, CurveStretch::kBetween, kNaN};
  }
  return detail::CurveRead(x, points);
}
