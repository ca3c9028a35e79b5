// Transverse efficiency factor and allowable load.
#ifndef TARVEX_SRC_CURVES_TRANSVERSE_H
#define TARVEX_SRC_CURVES_TRANSVERSE_H

#include <cstdint>

#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

struct TransverseResult {
  double ktr;        // reported factor: Ky on the yield basis, else Ku
  double ktr_ftu;    // Ku x ftu on every basis (strength)
  double p_tru;      // transverse allowable load
  double ktr_basis;  // strength basis code
};

// All transverse quantities for one lug; the arguments are those of KTran
// without the two it does not use (e/D and a) and without the item selector.
TransverseResult TransverseFactor(double hav_over_d, double ftu, double fty,
                                  double ktr_adjust_pct, double hole_dia,
                                  double thickness, double ftu_factor_bearing,
                                  double fty_factor_bearing,
                                  std::int32_t k_override_mode,
                                  double ktr_override) noexcept;

// The same quantities and how they were read, by the same rule.
struct TransverseOutcome {
  TransverseResult result;
  TransverseReading reading;
};
TransverseOutcome TransverseFactorRead(double hav_over_d, double ftu,
                                       double fty, double ktr_adjust_pct,
                                       double hole_dia, double thickness,
                                       double ftu_factor_bearing,
                                       double fty_factor_bearing,
                                       std::int32_t k_override_mode,
                                       double ktr_override) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_TRANSVERSE_H
