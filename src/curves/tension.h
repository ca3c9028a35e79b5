// Net-tension efficiency factor and allowable load.
#ifndef TARVEX_SRC_CURVES_TENSION_H
#define TARVEX_SRC_CURVES_TENSION_H

#include <cstdint>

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

// All net-tension quantities for one lug; the arguments are those of
// KTension without the item selector.
TensionResult TensionFactor(double d_over_w, double ftu, double fty,
                            double kt_adjust_pct, double width,
                            double hole_dia, double thickness,
                            double ductility_k1, double ductility_k2,
                            double ftu_factor_tension,
                            double fty_factor_tension,
                            std::int32_t k_override_mode,
                            double kt_override) noexcept;

// The same quantities and how they were read, by the same rule.
struct TensionOutcome {
  TensionResult result;
  TensionReading reading;
};
TensionOutcome TensionFactorRead(double d_over_w, double ftu, double fty,
                                 double kt_adjust_pct, double width,
                                 double hole_dia, double thickness,
                                 double ductility_k1, double ductility_k2,
                                 double ftu_factor_tension,
                                 double fty_factor_tension,
                                 std::int32_t k_override_mode,
                                 double kt_override) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_TENSION_H
