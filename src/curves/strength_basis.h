// The strength basis of an allowable load, shared by the three factors.
#ifndef TARVEX_SRC_CURVES_STRENGTH_BASIS_H
#define TARVEX_SRC_CURVES_STRENGTH_BASIS_H

#include "constants.h"
#include "curves/factor_inputs.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

struct BasisAllowable {
  double load;   // allowable load (strength x length squared)
  double basis;  // TARVEX_LUG_BASIS_ULTIMATE, _YIELD or _NONE
};

// The allowable on the ultimate basis, k x ftu x multiplier x length x
// thickness, left to right.
constexpr double UltimateAllowable(double k, double ftu, double ftu_factor,
                                   double length, double thickness) noexcept {
  return k * ftu * ftu_factor * length * thickness;
}

// The allowable on the yield basis, ((multiplier x 1.304) x (k x fty)) x
// length x thickness.
constexpr double YieldAllowable(double k, double fty, double fty_factor,
                                double length, double thickness) noexcept {
  return fty_factor * kYieldBasisRatio * (k * fty) * length * thickness;
}

// An allowable load on the ultimate basis (ftu) or the yield basis (1.304 x
// fty), whichever the material calls for. `k_ultimate` enters on the
// ultimate basis and `k_yield` on the yield basis (the same factor except
// for the transverse allowable, which has a curve for each). `length` is the
// loaded section across the lug: the hole diameter for bearing and
// transverse, the net width for tension.
//
// When ftu or fty is NaN neither comparison holds and the allowable is 0
// with basis 0.
constexpr BasisAllowable StrengthBasisAllowable(
    double k_ultimate, double k_yield, const Material& material,
    const Multipliers& multipliers, double length, double thickness) noexcept {
  const double yield_strength = kYieldBasisRatio * material.fty;
  if (material.ftu <= yield_strength) {
    return {UltimateAllowable(k_ultimate, material.ftu, multipliers.ftu_factor,
                              length, thickness),
            TARVEX_LUG_BASIS_ULTIMATE};
  }
  if (material.ftu > yield_strength) {
    return {YieldAllowable(k_yield, material.fty, multipliers.fty_factor,
                           length, thickness),
            TARVEX_LUG_BASIS_YIELD};
  }
  return {0.0, TARVEX_LUG_BASIS_NONE};
}

// The same allowable on both bases, and the one the method takes.
constexpr BasisAllowables BothBasisAllowables(
    double k_ultimate, double k_yield, const Material& material,
    const Multipliers& multipliers, double length, double thickness) noexcept {
  const BasisAllowable taken = StrengthBasisAllowable(
      k_ultimate, k_yield, material, multipliers, length, thickness);
  return {UltimateAllowable(k_ultimate, material.ftu, multipliers.ftu_factor,
                            length, thickness),
          YieldAllowable(k_yield, material.fty, multipliers.fty_factor, length,
                         thickness),
          taken.basis, taken.load};
}

// The curve value raised by a percentage: value x (percent / 100 + 1).
constexpr double AdjustByPercent(double value, double percent) noexcept {
  return value * (percent / 100.0 + 1.0);
}

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_STRENGTH_BASIS_H
