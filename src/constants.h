// Named constants of the lug analysis, each defined once.
#ifndef TARVEX_SRC_CONSTANTS_H
#define TARVEX_SRC_CONSTANTS_H

#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

// Angles cross every interface in degrees; inside they are radians, turned
// over by one multiplication each way.
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

// 45 degrees in radians; its cosine and sine are evaluated at run time.
inline constexpr double kQuarterPi = 0.7853981633974483;

// Ultimate over yield factor of safety, 1.5 / 1.15 rounded as the design
// charts use it. An allowable is on the yield basis (1.304 x fty) when the
// material's ftu exceeds 1.304 x fty, so that limit load stays below yield.
using Tarvex::kYieldBasisRatio;

// Below this e/D the edge distance is short: the bearing factor is scaled by
// a/D, since the material beyond the hole can no longer develop the full
// shear-out strength the bearing chart assumes.
using Tarvex::kShortEdgeLimit;

// Axial-transverse interaction: (Ra^1.6 + Rtr^1.6)^(1/1.6).
inline constexpr double kInteractionExponent = 1.6;
inline constexpr double kInteractionRoot = 0.625;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CONSTANTS_H
