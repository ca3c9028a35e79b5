// Shear-bearing efficiency factor and allowable load.
#ifndef TARVEX_SRC_CURVES_BEARING_H
#define TARVEX_SRC_CURVES_BEARING_H

#include <cstdint>

#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

// Short-edge regime codes.
inline constexpr double kRegimeShortEdge = 1.0;  // e/D < 1.5: factor scaled by a/D
inline constexpr double kRegimeFull = 2.0;       // e/D >= 1.5 or NaN: not scaled

struct BearingResult {
  double kbr;         // factor K, adjusted or overridden, never scaled
  double kbr_ftu;     // effective factor Keff x ftu (strength)
  double p_bru;       // shear-bearing allowable load
  double kbr_regime;  // kRegimeShortEdge or kRegimeFull
  double kbr_basis;   // strength basis code
};

// All bearing quantities for one lug; the arguments are those of Kbearing
// without the item selector.
BearingResult BearingFactor(double e_over_d, double ftu, double fty,
                            double kbr_adjust_pct, double a_dist,
                            double hole_dia, double thickness,
                            double ftu_factor_bearing,
                            double fty_factor_bearing,
                            std::int32_t k_override_mode,
                            double kbr_override) noexcept;

// The same quantities and how they were read, by the same rule.
struct BearingOutcome {
  BearingResult result;
  BearingReading reading;
};
BearingOutcome BearingFactorRead(double e_over_d, double ftu, double fty,
                                 double kbr_adjust_pct, double a_dist,
                                 double hole_dia, double thickness,
                                 double ftu_factor_bearing,
                                 double fty_factor_bearing,
                                 std::int32_t k_override_mode,
                                 double kbr_override) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_BEARING_H
