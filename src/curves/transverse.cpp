#include "curves/transverse.h"

#include "curves/curve.h"
#include "curves/strength_basis.h"
#include "curves/transverse_curves.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_codes.h"

namespace Tarvex::detail {

namespace {

// The transverse rule, once; with kRead it also writes *reading.
template <bool kRead>
[[gnu::always_inline]] inline TransverseResult Transverse(
    double hav_over_d, const HoleSection& hole, const Material& material,
    const Multipliers& multipliers, const FactorSource& source,
    TransverseReading* reading) noexcept {
  // Both chart readings take the same percentage. A NaN Aav/Abr reads the
  // first ordinate of each curve, 0. Where the curves coincide the yield
  // reading is the ultimate one.
  const CurveReading ultimate =
      CurveRead(hav_over_d, kTransverseUltimateIndexed);
  const CurveReading yield = hav_over_d <= kTransverseSharedUpTo
                                 ? ultimate
                                 : CurveRead(hav_over_d, kTransverseYieldIndexed);
  const double ultimate_adjusted =
      AdjustByPercent(ultimate.value, source.adjust_pct);
  const double yield_adjusted = AdjustByPercent(yield.value, source.adjust_pct);
  double k_ultimate = ultimate_adjusted;
  double k_yield = yield_adjusted;
  // The caller's factor replaces both readings as given: the percentage
  // adjusts chart readings only.
  const bool overridden =
      source.k_override_mode == TARVEX_LUG_FACTORS_FROM_CALLER;
  if (overridden) {
    k_ultimate = source.k_override;
    k_yield = source.k_override;
  }

  // The transverse allowable bears on the hole, D x t, with the bearing
  // multipliers.
  const BasisAllowable allowable =
      StrengthBasisAllowable(k_ultimate, k_yield, material, multipliers,
                             hole.hole_dia, hole.thickness);
  // The factor reported is the one that entered the allowable; with no basis
  // (a NaN strength) it is the ultimate one.
  const double k_reported =
      allowable.basis == TARVEX_LUG_BASIS_YIELD ? k_yield : k_ultimate;
  if constexpr (kRead) {
    *reading = {ultimate,       yield,      ultimate_adjusted,
                yield_adjusted, overridden, k_ultimate,
                k_yield,        k_reported,
                BothBasisAllowables(k_ultimate, k_yield, material,
                                    multipliers, hole.hole_dia,
                                    hole.thickness)};
  }
  return {k_reported, k_ultimate * material.ftu, allowable.load,
          allowable.basis};
}

}  // namespace

TransverseResult TransverseFactor(double hav_over_d, const HoleSection& hole,
                                  const Material& material,
                                  const Multipliers& multipliers,
                                  const FactorSource& source) noexcept {
  return Transverse<false>(hav_over_d, hole, material, multipliers, source,
                           nullptr);
}

TransverseOutcome TransverseFactorRead(double hav_over_d,
                                       const HoleSection& hole,
                                       const Material& material,
                                       const Multipliers& multipliers,
                                       const FactorSource& source) noexcept {
  TransverseOutcome out{};
  out.result = Transverse<true>(hav_over_d, hole, material, multipliers,
                                source, &out.reading);
  return out;
}

}  // namespace Tarvex::detail

// e/D and a keep their places in the signature; the transverse factor has no
// short-edge rule, so neither enters a result.
double Tarvex::LugBearTarvex::KTran(
    double /*e_over_d*/, double hav_over_d, double ftu, double fty,
    double ktr_adjust_pct, double /*a_dist*/, double hole_dia,
    double thickness, double ftu_factor_bearing, double fty_factor_bearing,
    std::int32_t item, std::int32_t k_override_mode,
    double ktr_override) noexcept {
  const detail::TransverseResult r = detail::TransverseFactor(
      hav_over_d, {hole_dia, thickness}, {ftu, fty, 0.0, 0.0},
      {ftu_factor_bearing, fty_factor_bearing},
      {ktr_adjust_pct, k_override_mode, ktr_override});
  switch (item) {
    case TARVEX_LUG_KTRAN_FACTOR: return r.ktr;
    case TARVEX_LUG_KTRAN_FACTOR_FTU: return r.ktr_ftu;
    case TARVEX_LUG_KTRAN_ALLOWABLE: return r.p_tru;
    case TARVEX_LUG_KTRAN_BASIS: return r.ktr_basis;
    default: return 0.0;
  }
}

Tarvex::TransverseReading Tarvex::ReadTransverse(
    double hav_over_d, double ftu, double fty, double ktr_adjust_pct,
    double hole_dia, double thickness, double ftu_factor_bearing,
    double fty_factor_bearing, std::int32_t k_override_mode,
    double ktr_override) noexcept {
  return detail::TransverseFactorRead(
             hav_over_d, {hole_dia, thickness}, {ftu, fty, 0.0, 0.0},
             {ftu_factor_bearing, fty_factor_bearing},
             {ktr_adjust_pct, k_override_mode, ktr_override})
      .reading;
}
