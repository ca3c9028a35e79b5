#include "curves/curve.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "curves/bearing_curve.h"
#include "curves/tension_curves.h"
#include "curves/transverse_curves.h"
#include "test_util.h"

namespace {

using Tarvex::detail::Curve;
using Tarvex::detail::CurvePoint;
using Tarvex::detail::CurveValue;
using Tarvex::detail::IsStrictlyAscending;
using Tarvex::detail::LinearBetween;
using tarvex_test::kInf;
using tarvex_test::kNaN;

constexpr std::array<CurvePoint, 3> kThreePoints{{{1, 10}, {2, 20}, {3, 40}}};

TEST(CurveValue, ReadsPiecewiseLinearAndHoldsBothEnds) {
  struct Row {
    double x;
    double expected;
    const char* what;
  };
  const Row rows[] = {
      {0.5, 10, "below the first abscissa: first ordinate"},
      {1, 10, "on the first point"},
      {1.5, 15, "between the first two points"},
      {2, 20, "on an inner point, exactly"},
      {2.5, 30, "between the last two points"},
      {3, 40, "on the last point"},
      {7, 40, "beyond the last abscissa: last ordinate"},
      {kInf, 40, "+inf reads the last ordinate"},
      {-kInf, 10, "-inf reads the first ordinate"},
      {kNaN, 10, "NaN fails every comparison: first ordinate"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CurveValue(row.x, kThreePoints), row.expected) << row.what;
  }
  // Off the grid the weight t and the blend are formed in a fixed order.
  const double t = (2.385 - 2.0) / (3.0 - 2.0);
  EXPECT_EQ(CurveValue(2.385, kThreePoints), (1.0 - t) * 20.0 + t * 40.0);
}

TEST(CurveValue, HeldAbscissaGivesItsOrdinateExactly) {
  // Ordinates with no short binary form: t = 1 must return y exactly, not
  // 0 * yp + 1 * yk rounded through another path.
  constexpr std::array<CurvePoint, 3> points{
      {{0.1, 0.3}, {0.7, 0.123456789012345}, {1.3, 2.0 / 3.0}}};
  EXPECT_EQ(CurveValue(0.7, points), 0.123456789012345);
  EXPECT_EQ(CurveValue(1.3, points), 2.0 / 3.0);
}

TEST(CurveValue, SinglePointCurveIsConstant) {
  constexpr std::array<CurvePoint, 1> one{{{2.385, 0.75}}};
  for (double x : {-kInf, -1.0, 2.385, 3.0, kInf, kNaN}) {
    EXPECT_EQ(CurveValue(x, one), 0.75) << x;
  }
}

TEST(CurveValue, AscendingCheckRejectsBadTables) {
  static_assert(IsStrictlyAscending(kThreePoints));
  constexpr std::array<CurvePoint, 3> repeated{{{1, 10}, {1, 99}, {3, 40}}};
  constexpr std::array<CurvePoint, 3> unordered{{{3, 40}, {1, 10}, {2, 20}}};
  static_assert(!IsStrictlyAscending(repeated));
  static_assert(!IsStrictlyAscending(unordered));
  static_assert(!IsStrictlyAscending(Curve{}));
}

TEST(LinearBetween, LineThroughTwoPointsExtendedBeyondThem) {
  struct Row {
    double x;
    double expected;
  };
  const Row rows[] = {{1.5, 4}, {2, 5}, {1, 3}, {3, 7}, {0, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(LinearBetween(2, 1, 5, 3, row.x), row.expected) << row.x;
  }
  // The order of evaluation is y1 - ((x1 - x) * (y1 - y0)) / (x1 - x0).
  const double x1 = 1.0, x0 = 0.8, y1 = 0.6243876, y0 = 0.7558263, x = 0.9;
  EXPECT_EQ(LinearBetween(x1, x0, y1, y0, x),
            y1 - ((x1 - x) * (y1 - y0)) / (x1 - x0));
  EXPECT_EQ(LinearBetween(x1, x0, y1, y0, x1), y1);
}

}  // namespace

namespace {

// Every abscissa of `points` and the doubles either side of it, half-way
// between points, outside the span, the non-finite values and a dense sweep
// of the span.
std::vector<double> Abscissae(Curve points) {
  std::vector<double> xs = {kNaN, -kNaN, kInf, -kInf, 0.0, -0.0, 1e300};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i].x;
    xs.insert(xs.end(), {x, std::nextafter(x, kInf), std::nextafter(x, -kInf)});
    if (i + 1 < points.size()) xs.push_back((x + points[i + 1].x) / 2.0);
  }
  const double lo = points.front().x;
  const double hi = points.back().x;
  for (int k = -100; k <= 10100; ++k) {
    xs.push_back(lo + (hi - lo) * k / 10000.0);
  }
  return xs;
}

::testing::AssertionResult SameReading(const Tarvex::CurveReading& actual,
                                       const Tarvex::CurveReading& expected) {
  if (actual.stretch != expected.stretch) {
    return ::testing::AssertionFailure() << "other stretch";
  }
  for (const auto& [a, e] : {std::pair{actual.x0, expected.x0},
                             std::pair{actual.x1, expected.x1},
                             std::pair{actual.value, expected.value}}) {
    if (!tarvex_test::SameBits(a, e)) return tarvex_test::SameBits(a, e);
  }
  return ::testing::AssertionSuccess();
}

// The indexed search of the library's curves finds the lower bound that
// bisection finds, so both read the same bits, at every abscissa of
// Abscissae.
TEST(IndexedCurve, ReadsAsBisectionOnEveryLibraryCurve) {
  std::vector<const Tarvex::detail::IndexedCurve*> curves = {
      &Tarvex::detail::kBearingIndexed,
      &Tarvex::detail::kTransverseUltimateIndexed,
      &Tarvex::detail::kTransverseYieldIndexed};
  for (const auto& curve : Tarvex::detail::kTensionIndexed) {
    curves.push_back(&curve);
  }
  for (const Tarvex::detail::IndexedCurve* curve : curves) {
    for (const double x : Abscissae(curve->points)) {
      ASSERT_TRUE(SameReading(CurveRead(x, *curve),
                              Tarvex::detail::CurveRead(x, curve->points)))
          << x;
    }
  }
}

// The net-tension grid finds where D/W lies on the span once, on one curve,
// and reads all four curves there: on every curve of the grid, a position
// found on any other reads what bisection reads.
TEST(IndexedCurve, TensionCurvesReadAtAPositionFoundOnAnother) {
  const auto& grid = Tarvex::detail::kTensionIndexed;
  for (std::size_t found_on = 0; found_on < grid.size(); ++found_on) {
    for (const auto& curve : grid) {
      for (const double x : Abscissae(curve.points)) {
        const Tarvex::detail::SpanPosition position =
            Tarvex::detail::PositionOnSpan(x, grid[found_on]);
        ASSERT_TRUE(SameReading(Tarvex::detail::CurveReadAt(x, curve, position),
                                Tarvex::detail::CurveRead(x, curve.points)))
            << x << " on a position found on curve " << found_on;
      }
    }
  }
}

}  // namespace
