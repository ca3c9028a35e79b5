// Shear-bearing efficiency factor and allowable load.
#ifndef TARVEX_SRC_CURVES_BEARING_H
#define TARVEX_SRC_CURVES_BEARING_H

#include "curves/factor_inputs.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

struct BearingResult {
  double kbr;         // factor K, adjusted or overridden, never scaled
  double kbr_ftu;     // effective factor Keff x ftu (strength)
  double p_bru;       // shear-bearing allowable load
  double kbr_regime;  // TARVEX_LUG_REGIME_SHORT_EDGE or _FULL
  double kbr_basis;   // strength basis code
};

// All bearing quantities for one lug: the factor at e/D, scaled by a/D on a
// short edge, and the allowable on D x t with the bearing multipliers.
BearingResult BearingFactor(double e_over_d, double a_dist,
                            const HoleSection& hole, const Material& material,
                            const Multipliers& multipliers,
                            const FactorSource& source) noexcept;

// The same quantities and how they were read, by the same rule.
struct BearingOutcome {
  BearingResult result;
  BearingReading reading;
};
BearingOutcome BearingFactorRead(double e_over_d, double a_dist,
                                 const HoleSection& hole,
                                 const Material& material,
                                 const Multipliers& multipliers,
                                 const FactorSource& source) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_BEARING_H
