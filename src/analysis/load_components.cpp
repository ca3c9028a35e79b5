#include "analysis/load_components.h"

#include <cmath>

#include "constants.h"

namespace Tarvex::detail {

LoadResult LoadComponents(double load_magnitude_in, double load_angle_in,
                          double load_axial_in, double load_transverse_in,
                          std::int32_t load_mode) noexcept {
  // The four values are plain locals, not a struct filled in the branches,
  // so that they stay in registers where the branches meet.
  double load_axial = 0.0;
  double load_transverse = 0.0;
  double load_magnitude = 0.0;
  double load_angle = 0.0;

  if (load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    const double rad = load_angle_in * kDegToRad;
    // Components for every angle and either sign of the magnitude.
    load_axial = std::cos(rad) * load_magnitude_in;
    load_transverse = std::sin(rad) * load_magnitude_in;
    // Reported only strictly between the positive axial and the positive
    // transverse direction; the bounds 0 and 90 degrees and any NaN fail.
    if (load_magnitude_in > 0.0 && load_angle_in > 0.0 &&
        load_angle_in < 90.0) {
      load_magnitude = load_magnitude_in;
    }
    load_angle = load_angle_in;
  } else if (load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS) {
    load_axial = load_axial_in;
    load_transverse = load_transverse_in;
    if (load_axial_in > 0.0 && load_transverse_in > 0.0) {
      load_magnitude = std::sqrt(load_axial_in * load_axial_in +
                                 load_transverse_in * load_transverse_in);
    }
    // Principal arctangent of the quotient, not the two-argument form: a
    // zero axial component gives +-90 degrees by the sign of the infinite
    // quotient, two zero components give NaN.
    load_angle = std::atan(load_transverse_in / load_axial_in) * kRadToDeg;
  }
  // Any other load_mode: no load, all four stay 0.
  return {load_axial, load_transverse, load_magnitude, load_angle};
}

}  // namespace Tarvex::detail
