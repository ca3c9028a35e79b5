// Net-tension efficiency factor and allowable load.
#ifndef TARVEX_SRC_CURVES_TENSION_H
#define TARVEX_SRC_CURVES_TENSION_H

#include "curves/factor_inputs.h"
#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

struct TensionResult {
  double kt;               // factor K after adjustment or override
  double kt_ftu;           // K x ftu (strength)
  double p_tu;             // net-tension allowable load
  double kt_basis;         // strength basis code
  double yield_ratio;      // fty / ftu clamped to 0.6 .. 1.0
  double ductility_ratio;  // ftu / (ductility_k1 x ductility_k2), unclamped
};

// All net-tension quantities for one lug: the factor at D/W from the grid
// of yield and ductility ratio curves, and the allowable on (W - D) x t with
// the tension multipliers.
TensionResult TensionFactor(double d_over_w, double width,
                            const HoleSection& hole, const Material& material,
                            const Multipliers& multipliers,
                            const FactorSource& source) noexcept;

// The same quantities and how they were read, by the same rule.
struct TensionOutcome {
  TensionResult result;
  TensionReading reading;
};
TensionOutcome TensionFactorRead(double d_over_w, double width,
                                 const HoleSection& hole,
                                 const Material& material,
                                 const Multipliers& multipliers,
                                 const FactorSource& source) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_TENSION_H
