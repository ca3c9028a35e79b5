// Resolution of the pin load into its axial and transverse components.
#ifndef TARVEX_SRC_ANALYSIS_LOAD_COMPONENTS_H
#define TARVEX_SRC_ANALYSIS_LOAD_COMPONENTS_H

#include <cstdint>

#include "tarvex/lug_codes.h"

namespace Tarvex::detail {

struct LoadResult {
  double load_axial;       // component along the lug axis (load)
  double load_transverse;  // component across the lug axis (load)
  double load_magnitude;   // magnitude; 0 unless strictly in the first quadrant
  double load_angle;       // angle from the lug axis (degrees)
};

// load_magnitude_in: load magnitude (load), read in load_mode 0.
// load_angle_in: angle of the load from the lug axis (degrees), load_mode 0.
// load_axial_in: axial component (load), read in load_mode 1.
// load_transverse_in: transverse component (load), read in load_mode 1.
// load_mode 0: magnitude and angle given; 1: components given; any other
// value: no load (all four quantities 0, the inputs not read).
//
// The components carry their signs whatever the quadrant; only the reported
// magnitude marks a load outside the open first quadrant, by 0. In mode 1 the
// angle is the principal arctangent of transverse / axial, so it lies in
// [-90, 90] degrees whatever the quadrant (NaN for two zero components).
LoadResult LoadComponents(double load_magnitude_in, double load_angle_in,
                          double load_axial_in, double load_transverse_in,
                          std::int32_t load_mode) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_ANALYSIS_LOAD_COMPONENTS_H
