// The two charts of the double-shear joint, as data.
//
// Peaking factor gamma of the inner lug (pin bending): gamma against x =
// (Pu)min / (Abr ftu) of the inner lug, one curve per r = a / t2 (a the hole
// edge to the lug's end). Transcribed from the fine reading of the published
// chart (x every 0.1 from 0.45 to 1.95; +-0.01 on solid branches, +-0.02
// under labels and on dashed branches). Where a curve runs on the line
// gamma = x/2 the point is that line's value; from r 0.55 on the chart is
// that line. The r = 0.04 curve stops at x 0.95: beyond it, and below r 0.04,
// the chart has no reading.
//
// Layout: one flat array of {x, gamma} points, curve after curve in
// ascending r, each curve ascending in x; a descriptor per curve gives its r,
// the offset of its first point and its point count.
//
// Yield factor C of a lug (permanent set at limit load) against the same x,
// from the fine reading of the published chart (+-0.005): C = 1.10 up to
// x = 1.10, as the chart states, and the points up to x 3.00, beyond which it
// has no reading.
#ifndef TARVEX_SRC_JOINT_JOINT_CHARTS_H
#define TARVEX_SRC_JOINT_JOINT_CHARTS_H

#include <array>
#include <cstddef>
#include <span>

#include "curves/curve.h"

namespace Tarvex::detail {

//                                         x      gamma
inline constexpr std::array<CurvePoint, 182> kPeakingPoints{{
    // r = 0.04
    {0.45, 0.973}, {0.55, 0.973}, {0.65, 0.976}, {0.75, 0.979},
    {0.85, 0.983}, {0.95, 0.985},
    // r = 0.06; on the line gamma = x/2 at 1.95
    {0.45, 0.926}, {0.55, 0.939}, {0.65, 0.948}, {0.75, 0.957},
    {0.85, 0.964}, {0.95, 0.966}, {1.05, 0.965}, {1.15, 0.966},
    {1.25, 0.966}, {1.35, 0.967}, {1.45, 0.969}, {1.55, 0.969},
    {1.65, 0.971}, {1.75, 0.973}, {1.85, 0.972}, {1.95, 0.975},
    // r = 0.08; on the line gamma = x/2 at 1.95
    {0.45, 0.869}, {0.55, 0.893}, {0.65, 0.908}, {0.75, 0.923},
    {0.85, 0.933}, {0.95, 0.940}, {1.05, 0.945}, {1.15, 0.948},
    {1.25, 0.949}, {1.35, 0.950}, {1.45, 0.952}, {1.55, 0.954},
    {1.65, 0.958}, {1.75, 0.961}, {1.85, 0.966}, {1.95, 0.975},
    // r = 0.10; on the line gamma = x/2 at 1.95
    {0.45, 0.799}, {0.55, 0.832}, {0.65, 0.859}, {0.75, 0.878},
    {0.85, 0.896}, {0.95, 0.904}, {1.05, 0.916}, {1.15, 0.921},
    {1.25, 0.927}, {1.35, 0.930}, {1.45, 0.932}, {1.55, 0.935},
    {1.65, 0.939}, {1.75, 0.942}, {1.85, 0.946}, {1.95, 0.975},
    // r = 0.15; on the line gamma = x/2 at 1.85, 1.95
    {0.45, 0.700}, {0.55, 0.755}, {0.65, 0.796}, {0.75, 0.821},
    {0.85, 0.843}, {0.95, 0.860}, {1.05, 0.875}, {1.15, 0.883},
    {1.25, 0.895}, {1.35, 0.898}, {1.45, 0.902}, {1.55, 0.904},
    {1.65, 0.912}, {1.75, 0.917}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.20; on the line gamma = x/2 at 1.85, 1.95
    {0.45, 0.600}, {0.55, 0.665}, {0.65, 0.721}, {0.75, 0.761},
    {0.85, 0.789}, {0.95, 0.811}, {1.05, 0.829}, {1.15, 0.844},
    {1.25, 0.857}, {1.35, 0.867}, {1.45, 0.876}, {1.55, 0.882},
    {1.65, 0.887}, {1.75, 0.896}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.25; on the line gamma = x/2 at 1.75, 1.85, 1.95
    {0.45, 0.496}, {0.55, 0.587}, {0.65, 0.665}, {0.75, 0.697},
    {0.85, 0.734}, {0.95, 0.762}, {1.05, 0.785}, {1.15, 0.803},
    {1.25, 0.819}, {1.35, 0.830}, {1.45, 0.841}, {1.55, 0.849},
    {1.65, 0.857}, {1.75, 0.875}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.30; on the line gamma = x/2 at 1.75, 1.85, 1.95
    {0.45, 0.397}, {0.55, 0.506}, {0.65, 0.584}, {0.75, 0.641},
    {0.85, 0.680}, {0.95, 0.713}, {1.05, 0.740}, {1.15, 0.762},
    {1.25, 0.781}, {1.35, 0.796}, {1.45, 0.808}, {1.55, 0.820},
    {1.65, 0.831}, {1.75, 0.875}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.35; on the line gamma = x/2 at 1.65, 1.75, 1.85, 1.95
    {0.45, 0.285}, {0.55, 0.425}, {0.65, 0.515}, {0.75, 0.590},
    {0.85, 0.627}, {0.95, 0.664}, {1.05, 0.697}, {1.15, 0.722},
    {1.25, 0.744}, {1.35, 0.764}, {1.45, 0.780}, {1.55, 0.796},
    {1.65, 0.825}, {1.75, 0.875}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.40; on the line gamma = x/2 at 0.45, 1.55, 1.65, 1.75, 1.85, 1.95
    {0.45, 0.225}, {0.55, 0.342}, {0.65, 0.445}, {0.75, 0.520},
    {0.85, 0.586}, {0.95, 0.623}, {1.05, 0.656}, {1.15, 0.683},
    {1.25, 0.706}, {1.35, 0.731}, {1.45, 0.752}, {1.55, 0.775},
    {1.65, 0.825}, {1.75, 0.875}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.45; on the line gamma = x/2 at 0.45, 0.55, 1.45, 1.55, 1.65, 1.75, 1.85, 1.95
    {0.45, 0.225}, {0.55, 0.275}, {0.65, 0.388}, {0.75, 0.474},
    {0.85, 0.545}, {0.95, 0.584}, {1.05, 0.623}, {1.15, 0.654},
    {1.25, 0.680}, {1.35, 0.704}, {1.45, 0.725}, {1.55, 0.775},
    {1.65, 0.825}, {1.75, 0.875}, {1.85, 0.925}, {1.95, 0.975},
    // r = 0.50; on the line gamma = x/2 at 0.45, 0.55, 0.65, 1.35, 1.45, 1.55, 1.65, 1.75, 1.85, 1.95
    {0.45, 0.225}, {0.55, 0.275}, {0.65, 0.325}, {0.75, 0.398},
    {0.85, 0.470}, {0.95, 0.530}, {1.05, 0.572}, {1.15, 0.606},
    {1.25, 0.640}, {1.35, 0.675}, {1.45, 0.725}, {1.55, 0.775},
    {1.65, 0.825}, {1.75, 0.875}, {1.85, 0.925}, {1.95, 0.975},
}};
static_assert(kPeakingPoints.size() == 182);

struct PeakingCurve {
  double r;
  std::size_t offset;
  std::size_t count;
};

//                                           r   offset count
inline constexpr std::array<PeakingCurve, 12> kPeakingCurves{{
    {0.04, 0, 6},
    {0.06, 6, 16},
    {0.08, 22, 16},
    {0.10, 38, 16},
    {0.15, 54, 16},
    {0.20, 70, 16},
    {0.25, 86, 16},
    {0.30, 102, 16},
    {0.35, 118, 16},
    {0.40, 134, 16},
    {0.45, 150, 16},
    {0.50, 166, 16},
}};
static_assert(kPeakingCurves.size() == 12);

// From this r on, gamma = x/2 over the whole chart.
inline constexpr double kPeakingLineFromR = 0.55;
// The span of x the chart is drawn over.
inline constexpr double kPeakingLeastX = 0.45;
inline constexpr double kPeakingGreatestX = 1.95;

constexpr std::span<const CurvePoint> PeakingCurvePoints(
    const PeakingCurve& curve) noexcept {
  return std::span<const CurvePoint>(kPeakingPoints).subspan(curve.offset,
                                                             curve.count);
}

// Every curve ascends strictly in x, ends within the chart's span, the
// curves follow each other without gap or overlap and ascend in r below the
// line's r.
constexpr bool PeakingChartWellFormed() noexcept {
  std::size_t next = 0;
  for (std::size_t i = 0; i < kPeakingCurves.size(); ++i) {
    const PeakingCurve& c = kPeakingCurves[i];
    if (c.offset != next) return false;
    next += c.count;
    const auto points = PeakingCurvePoints(c);
    if (!IsStrictlyAscending(points)) return false;
    if (points.front().x != kPeakingLeastX) return false;
    if (points.back().x > kPeakingGreatestX) return false;
    if (i > 0 && !(kPeakingCurves[i - 1].r < c.r)) return false;
  }
  return next == kPeakingPoints.size() &&
         kPeakingCurves.back().r < kPeakingLineFromR;
}
static_assert(PeakingChartWellFormed());

//                                         x      C
inline constexpr std::array<CurvePoint, 25> kYieldFactorCurve{{
    {1.10, 1.100}, {1.15, 1.099}, {1.20, 1.091}, {1.25, 1.084},
    {1.30, 1.076}, {1.35, 1.065}, {1.40, 1.054}, {1.45, 1.043},
    {1.50, 1.033}, {1.55, 1.022}, {1.60, 1.011}, {1.70, 0.989},
    {1.80, 0.966}, {1.90, 0.945}, {2.00, 0.924}, {2.10, 0.902},
    {2.20, 0.880}, {2.30, 0.860}, {2.40, 0.838}, {2.50, 0.817},
    {2.60, 0.797}, {2.70, 0.775}, {2.80, 0.752}, {2.90, 0.731},
    {3.00, 0.710},
}};
static_assert(kYieldFactorCurve.size() == 25);
static_assert(IsStrictlyAscending(kYieldFactorCurve));

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_JOINT_JOINT_CHARTS_H
