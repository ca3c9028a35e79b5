#include "curves/bearing.h"

#include "constants.h"
#include "curves/bearing_curve.h"
#include "curves/curve.h"
#include "curves/strength_basis.h"
#include "tarvex/lug_bear_tarvex.h"

namespace Tarvex::detail {

namespace {

// The bearing rule, once. With kRead it also writes how the factor was read
// into *reading; without, nothing but the result is formed.
template <bool kRead>
[[gnu::always_inline]] inline BearingResult Bearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing,
    std::int32_t k_override_mode, double kbr_override,
    BearingReading* reading) noexcept {
  const CurveReading curve = CurveRead(e_over_d, kBearingCurve);
  const double adjusted = AdjustByPercent(curve.value, kbr_adjust_pct);
  double k = adjusted;
  // The caller's factor replaces the curve value as given: the percentage
  // adjusts chart readings only.
  const bool overridden = k_override_mode == 1;
  if (overridden) k = kbr_override;

  // Short edge distance: the chart factor assumes enough material beyond the
  // hole, so it is scaled by a/D. A NaN e/D fails the test and is not scaled.
  double k_effective = k;
  double regime = kRegimeFull;
  const bool short_edge = e_over_d < kShortEdgeLimit;
  if (short_edge) {
    k_effective = k * a_dist / hole_dia;
    regime = kRegimeShortEdge;
  }

  const BasisAllowable allowable =
      StrengthBasisAllowable(k_effective, k_effective, ftu, fty,
                             ftu_factor_bearing, fty_factor_bearing, hole_dia,
                             thickness);
  if constexpr (kRead) {
    *reading = {curve,       adjusted,
                overridden,  k,
                short_edge,  k_effective,
                BothBasisAllowables(k_effective, k_effective, ftu, fty,
                                    ftu_factor_bearing, fty_factor_bearing,
                                    hole_dia, thickness)};
  }
  return {k, k_effective * ftu, allowable.load, regime, allowable.basis};
}

}  // namespace

BearingResult BearingFactor(double e_over_d, double ftu, double fty,
                            double kbr_adjust_pct, double a_dist,
                            double hole_dia, double thickness,
                            double ftu_factor_bearing,
                            double fty_factor_bearing,
                            std::int32_t k_override_mode,
                            double kbr_override) noexcept {
  return Bearing<false>(e_over_d, ftu, fty, kbr_adjust_pct, a_dist, hole_dia,
                        thickness, ftu_factor_bearing, fty_factor_bearing,
                        k_override_mode, kbr_override, nullptr);
}

BearingOutcome BearingFactorRead(double e_over_d, double ftu, double fty,
                                 double kbr_adjust_pct, double a_dist,
                                 double hole_dia, double thickness,
                                 double ftu_factor_bearing,
                                 double fty_factor_bearing,
                                 std::int32_t k_override_mode,
                                 double kbr_override) noexcept {
  BearingOutcome out{};
  out.result = Bearing<true>(e_over_d, ftu, fty, kbr_adjust_pct, a_dist,
                             hole_dia, thickness, ftu_factor_bearing,
                             fty_factor_bearing, k_override_mode, kbr_override,
                             &out.reading);
  return out;
}

}  // namespace Tarvex::detail

namespace {

// Selector of Kbearing's result.
enum class BearingItem : std::int32_t {
  kFactor = 1,           // K
  kFactorTimesFtu = 2,   // Keff x ftu
  kAllowable = 3,        // shear-bearing allowable load
  kRegime = 4,           // short-edge regime code
  kBasis = 5,            // strength basis code
};

}  // namespace

double Tarvex::LugBearTarvex::Kbearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing, std::int32_t item,
    std::int32_t k_override_mode, double kbr_override) noexcept {
  const detail::BearingResult r = detail::BearingFactor(
      e_over_d, ftu, fty, kbr_adjust_pct, a_dist, hole_dia, thickness,
      ftu_factor_bearing, fty_factor_bearing, k_override_mode, kbr_override);
  switch (static_cast<BearingItem>(item)) {
    case BearingItem::kFactor: return r.kbr;
    case BearingItem::kFactorTimesFtu: return r.kbr_ftu;
    case BearingItem::kAllowable: return r.p_bru;
    case BearingItem::kRegime: return r.kbr_regime;
    case BearingItem::kBasis: return r.kbr_basis;
    default: return 0.0;
  }
}

Tarvex::BearingReading Tarvex::ReadBearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing,
    std::int32_t k_override_mode, double kbr_override) noexcept {
  return detail::BearingFactorRead(e_over_d, ftu, fty, kbr_adjust_pct, a_dist,
                                   hole_dia, thickness, ftu_factor_bearing,
                                   fty_factor_bearing, k_override_mode,
                                   kbr_override)
      .reading;
}
