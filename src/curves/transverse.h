// Transverse efficiency factor and allowable load.
#ifndef TARVEX_SRC_CURVES_TRANSVERSE_H
#define TARVEX_SRC_CURVES_TRANSVERSE_H

#include "curves/factor_inputs.h"
#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

struct TransverseResult {
  double ktr;        // reported factor: Ky on the yield basis, else Ku
  double ktr_ftu;    // Ku x ftu on every basis (strength)
  double p_tru;      // transverse allowable load
  double ktr_basis;  // strength basis code
};

// All transverse quantities for one lug: the two factors at Aav/Abr and
// the allowable on D x t with the bearing multipliers.
TransverseResult TransverseFactor(double hav_over_d, const HoleSection& hole,
                                  const Material& material,
                                  const Multipliers& multipliers,
                                  const FactorSource& source) noexcept;

// The same quantities and how they were read, by the same rule.
struct TransverseOutcome {
  TransverseResult result;
  TransverseReading reading;
};
TransverseOutcome TransverseFactorRead(double hav_over_d,
                                       const HoleSection& hole,
                                       const Material& material,
                                       const Multipliers& multipliers,
                                       const FactorSource& source) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_TRANSVERSE_H
