// Readings of the joint's two charts: the yield factor C and the inner
// lug's peaking factor gamma.
#include <cmath>
#include <cstddef>
#include <limits>

#include "curves/curve.h"
#include "joint/joint_charts.h"
#include "tarvex/lug_joint.h"

namespace {

using namespace Tarvex::detail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// gamma along one curve at x, when the curve reaches x (its own span).
bool AlongCurve(const PeakingCurve& curve, double x, double& gamma) noexcept {
  const auto points = PeakingCurvePoints(curve);
  if (!(x >= points.front().x && x <= points.back().x)) return false;
  gamma = CurveRead(x, points).value;
  return true;
}

}  // namespace

extern "C" {

int tarvex_lug_yield_factor(double x, double* c) {
  double value = kNaN;
  int read = 0;
  // Up to the first point the chart states C = 1.10 itself; above the last
  // it has no reading. A NaN x has none either.
  if (x <= kYieldFactorCurve.front().x) {
    value = kYieldFactorCurve.front().y;
    read = 1;
  } else if (x <= kYieldFactorCurve.back().x) {
    value = CurveRead(x, kYieldFactorCurve).value;
    read = 1;
  }
  if (c != nullptr) *c = value;
  return read;
}

int tarvex_lug_peaking_factor(double x, double r, double* gamma) {
  double value = kNaN;
  int read = 0;
  // The comparisons fail for a NaN x or r: no reading.
  if (x >= kPeakingLeastX && x <= kPeakingGreatestX &&
      r >= kPeakingCurves.front().r) {
    if (r >= kPeakingLineFromR) {
      value = x / 2.0;
      read = 1;
    } else {
      // The last curve at or below r, and the next one above it (the line
      // gamma = x/2 above the last curve).
      std::size_t lower = 0;
      while (lower + 1 < kPeakingCurves.size() &&
             kPeakingCurves[lower + 1].r <= r) {
        ++lower;
      }
      const PeakingCurve& low = kPeakingCurves[lower];
      double gamma_low = kNaN;
      if (AlongCurve(low, x, gamma_low)) {
        if (r == low.r) {
          value = gamma_low;
          read = 1;
        } else {
          double gamma_high = x / 2.0;
          double r_high = kPeakingLineFromR;
          bool high_read = true;
          if (lower + 1 < kPeakingCurves.size()) {
            r_high = kPeakingCurves[lower + 1].r;
            high_read = AlongCurve(kPeakingCurves[lower + 1], x, gamma_high);
          }
          if (high_read) {
            const double t = (r - low.r) / (r_high - low.r);
            value = (1.0 - t) * gamma_low + t * gamma_high;
            read = 1;
          }
        }
      }
    }
  }
  if (gamma != nullptr) *gamma = value;
  return read;
}

}  // extern "C"
