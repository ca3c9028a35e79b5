#include "curves/bearing.h"

#include "constants.h"
#include "curves/bearing_curve.h"
#include "curves/curve.h"
#include "curves/strength_basis.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_codes.h"

namespace Tarvex::detail {

namespace {

// The bearing rule, once. With kRead it also writes how the factor was read
// into *reading; without, nothing but the result is formed.
template <bool kRead>
[[gnu::always_inline]] inline BearingResult Bearing(
    double e_over_d, double a_dist, const HoleSection& hole,
    const Material& material, const Multipliers& multipliers,
    const FactorSource& source, BearingReading* reading) noexcept {
  const CurveReading curve = CurveRead(e_over_d, kBearingIndexed);
  const double adjusted = AdjustByPercent(curve.value, source.adjust_pct);
  double k = adjusted;
  // The caller's factor replaces the curve value as given: the percentage
  // adjusts chart readings only.
  const bool overridden =
      source.k_override_mode == TARVEX_LUG_FACTORS_FROM_CALLER;
  if (overridden) k = source.k_override;

  // Short edge distance: the chart factor assumes enough material beyond the
  // hole, so it is scaled by a/D. A NaN e/D fails the test and is not scaled.
  double k_effective = k;
  double regime = TARVEX_LUG_REGIME_FULL;
  const bool short_edge = e_over_d < kShortEdgeLimit;
  if (short_edge) {
    k_effective = k * a_dist / hole.hole_dia;
    regime = TARVEX_LUG_REGIME_SHORT_EDGE;
  }

  const BasisAllowable allowable =
      StrengthBasisAllowable(k_effective, k_effective, material, multipliers,
                             hole.hole_dia, hole.thickness);
  if constexpr (kRead) {
    *reading = {curve,      adjusted,    overridden,
                k,          short_edge,  k_effective,
                BothBasisAllowables(k_effective, k_effective, material,
                                    multipliers, hole.hole_dia,
                                    hole.thickness)};
  }
  return {k, k_effective * material.ftu, allowable.load, regime,
          allowable.basis};
}

}  // namespace

BearingResult BearingFactor(double e_over_d, double a_dist,
                            const HoleSection& hole, const Material& material,
                            const Multipliers& multipliers,
                            const FactorSource& source) noexcept {
  return Bearing<false>(e_over_d, a_dist, hole, material, multipliers, source,
                        nullptr);
}

BearingOutcome BearingFactorRead(double e_over_d, double a_dist,
                                 const HoleSection& hole,
                                 const Material& material,
                                 const Multipliers& multipliers,
                                 const FactorSource& source) noexcept {
  BearingOutcome out{};
  out.result = Bearing<true>(e_over_d, a_dist, hole, material, multipliers,
                             source, &out.reading);
  return out;
}

}  // namespace Tarvex::detail

double Tarvex::LugBearTarvex::Kbearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing, std::int32_t item,
    std::int32_t k_override_mode, double kbr_override) noexcept {
  const detail::BearingResult r = detail::BearingFactor(
      e_over_d, a_dist, {hole_dia, thickness}, {ftu, fty, 0.0, 0.0},
      {ftu_factor_bearing, fty_factor_bearing},
      {kbr_adjust_pct, k_override_mode, kbr_override});
  switch (item) {
    case TARVEX_LUG_KBEARING_FACTOR: return r.kbr;
    case TARVEX_LUG_KBEARING_FACTOR_FTU: return r.kbr_ftu;
    case TARVEX_LUG_KBEARING_ALLOWABLE: return r.p_bru;
    case TARVEX_LUG_KBEARING_REGIME: return r.kbr_regime;
    case TARVEX_LUG_KBEARING_BASIS: return r.kbr_basis;
    default: return 0.0;
  }
}

Tarvex::BearingReading Tarvex::ReadBearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing,
    std::int32_t k_override_mode, double kbr_override) noexcept {
  return detail::BearingFactorRead(
             e_over_d, a_dist, {hole_dia, thickness}, {ftu, fty, 0.0, 0.0},
             {ftu_factor_bearing, fty_factor_bearing},
             {kbr_adjust_pct, k_override_mode, kbr_override})
      .reading;
}
