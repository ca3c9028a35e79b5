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
#include <cstdint>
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

// The reading of `curve` at abscissa x, given `found`, the position of the
// first point for which "x > abscissa" is false (the lower bound of x; the
// size of the curve when there is none).
//
// A NaN x fails that test at every point, so like -inf and any x at or below
// the first abscissa it reads the first ordinate; an x past the last abscissa
// (+inf included) reads the last ordinate. At a held abscissa the
// interpolation weight is exactly 1 and the point's ordinate is returned
// exactly.
inline CurveReading CurveReadAt(double x, Curve curve,
                                std::size_t found) noexcept {
  if (found == curve.size()) {
    const CurvePoint& last = curve.back();
    return {x, last.x, last.y, last.x, last.y, CurveStretch::kHeldAtLast,
            last.y};
  }
  const CurvePoint& upper = curve[found];
  if (found == 0) {
    return {x,       upper.x, upper.y, upper.x, upper.y,
            CurveStretch::kHeldAtFirst, upper.y};
  }
  const CurvePoint& lower = curve[found - 1];
  const double t = (x - lower.x) / (upper.x - lower.x);
  return {x,       lower.x, lower.y, upper.x, upper.y, CurveStretch::kBetween,
          (1.0 - t) * lower.y + t * upper.y};
}

// The reading of `curve` at abscissa x, the lower bound found by bisection.
inline CurveReading CurveRead(double x, Curve curve) noexcept {
  // lower_bound stops at the first point whose abscissa is not below x, that
  // is where "x > abscissa" turns false. A NaN x compares false everywhere
  // and stops at the first point.
  const auto found = std::lower_bound(
      curve.begin(), curve.end(), x,
      [](const CurvePoint& point, double value) { return point.x < value; });
  return CurveReadAt(x, curve, static_cast<std::size_t>(found - curve.begin()));
}

// A curve of the library with an index that finds the lower bound in a
// bounded number of steps: its span [x_first, x_last] cut into kCurveBuckets
// equal buckets, and for each bucket a point position at or before the lower
// bound of every abscissa that falls in it. The search then walks forward
// from there, over the few points of one bucket. One more entry, for the
// bucket that starts at x_last, takes an abscissa at the very end of the span
// without a test for it: x <= x_last puts the bucket's position at 64 times
// (1 + a few ulps) at most.
inline constexpr std::size_t kCurveBuckets = 64;

struct IndexedCurve {
  Curve points;
  double x_first;           // the first and the last abscissa, held here so
  double x_last;            // that the end tests read no point
  double buckets_per_unit;  // kCurveBuckets / (x_last - x_first)
  std::array<std::uint8_t, kCurveBuckets + 1> start;
};

// The index of `points` (ascending, at most 255 of them). A bucket's start
// counts the points that lie below its lower edge less a hundredth of a
// bucket, a margin far beyond the rounding of the bucket's computation at
// run time, so that no point at or above a value of the bucket is skipped.
constexpr IndexedCurve Indexed(Curve points) noexcept {
  const double x_first = points.front().x;
  IndexedCurve curve{points, x_first, points.back().x, 0.0, {}};
  curve.buckets_per_unit =
      static_cast<double>(kCurveBuckets) / (curve.x_last - x_first);
  for (std::size_t b = 0; b < curve.start.size(); ++b) {
    const double edge =
        x_first + (static_cast<double>(b) - 0.01) / curve.buckets_per_unit;
    std::uint8_t below = 0;
    while (below < points.size() && points[below].x < edge) ++below;
    curve.start[b] = below;
  }
  return curve;
}

// Where an abscissa lies on the span of a family of indexed curves that
// share their first and last abscissae (and so their buckets): found once,
// then read on each curve of the family.
struct SpanPosition {
  enum class Where { kAtOrBelowFirst, kPastLast, kInside };
  Where where;
  std::size_t bucket;  // kInside only
};

// The two held ends are tested first, so that the search runs only strictly
// inside the span; `curve` is any curve of the family.
inline SpanPosition PositionOnSpan(double x, const IndexedCurve& curve) noexcept {
  // At or below the first abscissa, or NaN: the first point.
  if (!(curve.x_first < x)) return {SpanPosition::Where::kAtOrBelowFirst, 0};
  // Past the last abscissa: none.
  if (curve.x_last < x) return {SpanPosition::Where::kPastLast, 0};
  // The bucket is within [0, 64 (1 + a few ulps)]: a signed conversion
  // serves, without the range test an unsigned one brings.
  const double bucket = (x - curve.x_first) * curve.buckets_per_unit;
  return {SpanPosition::Where::kInside,
          static_cast<std::size_t>(static_cast<std::int32_t>(bucket))};
}

// The reading of `curve` at x, at `position` = PositionOnSpan(x, c) for a
// curve c of the same span and buckets: the same reading as
// CurveRead(x, curve).
inline CurveReading CurveReadAt(double x, const IndexedCurve& curve,
                                SpanPosition position) noexcept {
  const Curve points = curve.points;
  if (position.where == SpanPosition::Where::kAtOrBelowFirst) {
    return CurveReadAt(x, points, 0);
  }
  if (position.where == SpanPosition::Where::kPastLast) {
    return CurveReadAt(x, points, points.size());
  }
  // Strictly inside the span the search ends between a point below x and
  // a point not below it: at the last point at the latest, past the first.
  std::size_t found = curve.start[position.bucket];
  while (points[found].x < x) ++found;
  const CurvePoint& lower = points[found - 1];
  const CurvePoint& upper = points[found];
  const double t = (x - lower.x) / (upper.x - lower.x);
  return {x,       lower.x, lower.y, upper.x, upper.y, CurveStretch::kBetween,
          (1.0 - t) * lower.y + t * upper.y};
}

// The reading of an indexed curve, by the same rule as CurveRead.
inline CurveReading CurveRead(double x, const IndexedCurve& curve) noexcept {
  return CurveReadAt(x, curve, PositionOnSpan(x, curve));
}

// Whether all `curves` share the first and last abscissae of the first, and
// so its buckets (Indexed derives them from the two).
constexpr bool ShareSpan(std::span<const IndexedCurve> curves) noexcept {
  for (const IndexedCurve& c : curves) {
    if (c.x_first != curves.front().x_first ||
        c.x_last != curves.front().x_last) {
      return false;
    }
  }
  return true;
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
