#include "curves/transverse.h"

#include "curves/curve.h"
#include "curves/strength_basis.h"
#include "curves/transverse_curves.h"
#include "tarvex/lug_bear_tarvex.h"

namespace Tarvex::detail {

namespace {

// The transverse rule, once; with kRead it also writes *reading.
template <bool kRead>
[[gnu::always_inline]] inline TransverseResult Transverse(
    double hav_over_d, double ftu, double fty, double ktr_adjust_pct,
    double hole_dia, double thickness, double ftu_factor_bearing,
    double fty_factor_bearing, std::int32_t k_override_mode,
    double ktr_override, TransverseReading* reading) noexcept {
  // Both chart readings take the same percentage. A NaN Aav/Abr reads the
  // first ordinate of each curve, 0.
  const CurveReading ultimate = CurveRead(hav_over_d, kTransverseUltimateCurve);
  const CurveReading yield = CurveRead(hav_over_d, kTransverseYieldCurve);
  const double ultimate_adjusted =
      AdjustByPercent(ultimate.value, ktr_adjust_pct);
  const double yield_adjusted = AdjustByPercent(yield.value, ktr_adjust_pct);
  double k_ultimate = ultimate_adjusted;
  double k_yield = yield_adjusted;
  // The caller's factor replaces both readings as given: the percentage
  // adjusts chart readings only.
  const bool overridden = k_override_mode == 1;
  if (overridden) {
    k_ultimate = ktr_override;
    k_yield = ktr_override;
  }

  // The transverse allowable bears on the hole, D x t, with the bearing
  // multipliers.
  const BasisAllowable allowable =
      StrengthBasisAllowable(k_ultimate, k_yield, ftu, fty, ftu_factor_bearing,
                             fty_factor_bearing, hole_dia, thickness);
  // The factor reported is the one that entered the allowable; with no basis
  // (a NaN strength) it is the ultimate one.
  const double k_reported =
      allowable.basis == kBasisYield ? k_yield : k_ultimate;
  if constexpr (kRead) {
    *reading = {ultimate,       yield,      ultimate_adjusted,
                yield_adjusted, overridden, k_ultimate,
                k_yield,        k_reported,
                BothBasisAllowables(k_ultimate, k_yield, ftu, fty,
                                    ftu_factor_bearing, fty_factor_bearing,
                                    hole_dia, thickness)};
  }
  return {k_reported, k_ultimate * ftu, allowable.load, allowable.basis};
}

}  // namespace

TransverseResult TransverseFactor(double hav_over_d, double ftu, double fty,
                                  double ktr_adjust_pct, double hole_dia,
                                  double thickness, double ftu_factor_bearing,
                                  double fty_factor_bearing,
                                  std::int32_t k_override_mode,
                                  double ktr_override) noexcept {
  return Transverse<false>(hav_over_d, ftu, fty, ktr_adjust_pct, hole_dia,
                           thickness, ftu_factor_bearing, fty_factor_bearing,
                           k_override_mode, ktr_override, nullptr);
}

TransverseOutcome TransverseFactorRead(double hav_over_d, double ftu,
                                       double fty, double ktr_adjust_pct,
                                       double hole_dia, double thickness,
                                       double ftu_factor_bearing,
                                       double fty_factor_bearing,
                                       std::int32_t k_override_mode,
                                       double ktr_override) noexcept {
  TransverseOutcome out{};
  out.result = Transverse<true>(hav_over_d, ftu, fty, ktr_adjust_pct,
                                hole_dia, thickness, ftu_factor_bearing,
                                fty_factor_bearing, k_override_mode,
                                ktr_override, &out.reading);
  return out;
}

}  // namespace Tarvex::detail

namespace {

// Selector of KTran's result.
enum class TransverseItem : std::int32_t {
  kFactor = 1,          // Ky on the yield basis, else Ku
  kFactorTimesFtu = 2,  // Ku x ftu
  kAllowable = 3,       // transverse allowable load
  kBasis = 4,           // strength basis code
};

}  // namespace

// e/D and a keep their places in the signature; the transverse factor has no
// short-edge rule, so neither enters a result.
double Tarvex::LugBearTarvex::KTran(
    double /*e_over_d*/, double hav_over_d, double ftu, double fty,
    double ktr_adjust_pct, double /*a_dist*/, double hole_dia,
    double thickness, double ftu_factor_bearing, double fty_factor_bearing,
    std::int32_t item, std::int32_t k_override_mode,
    double ktr_override) noexcept {
  const detail::TransverseResult r = detail::TransverseFactor(
      hav_over_d, ftu, fty, ktr_adjust_pct, hole_dia, thickness,
      ftu_factor_bearing, fty_factor_bearing, k_override_mode, ktr_override);
  switch (static_cast<TransverseItem>(item)) {
    case TransverseItem::kFactor: return r.ktr;
    case TransverseItem::kFactorTimesFtu: return r.ktr_ftu;
    case TransverseItem::kAllowable: return r.p_tru;
    case TransverseItem::kBasis: return r.ktr_basis;
    default: return 0.0;
  }
}

Tarvex::TransverseReading Tarvex::ReadTransverse(
    double hav_over_d, double ftu, double fty, double ktr_adjust_pct,
    double hole_dia, double thickness, double ftu_factor_bearing,
    double fty_factor_bearing, std::int32_t k_override_mode,
    double ktr_override) noexcept {
  return detail::TransverseFactorRead(hav_over_d, ftu, fty, ktr_adjust_pct,
                                      hole_dia, thickness, ftu_factor_bearing,
                                      fty_factor_bearing, k_override_mode,
                                      ktr_override)
      .reading;
}
