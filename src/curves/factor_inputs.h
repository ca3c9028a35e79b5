// What the three factor functions read, in small groups: the material, the
// strength multipliers of one allowable, how the factor is taken and the
// hole the allowable bears on.
#ifndef TARVEX_SRC_CURVES_FACTOR_INPUTS_H
#define TARVEX_SRC_CURVES_FACTOR_INPUTS_H

#include <cstdint>

namespace Tarvex::detail {

struct Material {
  double ftu;           // ultimate tensile strength (strength)
  double fty;           // tensile yield strength (strength)
  double ductility_k1;  // first factor of the ductility denominator
  double ductility_k2;  // second factor of the ductility denominator
};

// The multipliers on one allowable, by strength basis.
struct Multipliers {
  double ftu_factor;  // on the ultimate-basis allowable
  double fty_factor;  // on the yield-basis allowable
};

// How a factor is taken: the curve reading raised by a percentage, or, in
// k_override_mode TARVEX_LUG_FACTORS_FROM_CALLER, the caller's value as given.
struct FactorSource {
  double adjust_pct;            // adjustment of the curve reading (percent)
  std::int32_t k_override_mode;
  double k_override;            // the caller's factor
};

// The hole and the plate it is cut in.
struct HoleSection {
  double hole_dia;   // D (length)
  double thickness;  // t (length)
};

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_FACTOR_INPUTS_H
