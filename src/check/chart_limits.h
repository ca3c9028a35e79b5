// The ranges of the design charts, as the check reports them.
//
// Each value is read off the digitised curve tables of the factor functions
// (bearing, net-tension and transverse curve data beside those functions);
// they are repeated here, once, because the check is built on the public
// functions alone and the tables are private to the curves. A check test
// reads each factor function at and beyond these ends and fails when a table
// moves without this file.
#ifndef TARVEX_SRC_CHECK_CHART_LIMITS_H
#define TARVEX_SRC_CHECK_CHART_LIMITS_H

namespace Tarvex::detail {

// Shear-bearing curve over e/D: first and last points. Beyond either end
// the end value is held.
inline constexpr double kBearingLeastEOverD = 0.5;
inline constexpr double kBearingGreatestEOverD = 2.4;
inline constexpr double kBearingFactorAtLeastEOverD = 1.9915;
inline constexpr double kBearingFactorAtGreatestEOverD = 1.943516;
// The greatest factor on the curve (at its first point).
inline constexpr double kBearingGreatestFactor = 1.9915;

// The bearing chart is drawn for lugs with D/t up to 5; a thinner lug reads
// the factor of a thick one.
inline constexpr double kGreatestDOverT = 5.0;

// Net-tension curves over D/W: every curve runs from 0:0 to a closing point
// 1:1; the greatest digitised abscissa before a closing point is that of
// the curve of yield ratio 1.0, ductility ratio 0.8. Beyond it every curve
// is the straight run to the closing point, not a reading.
inline constexpr double kTensionGreatestDigitisedDOverW = 0.9870795;
// Every net-tension ordinate lies in 0 .. 1.
inline constexpr double kTensionGreatestFactor = 1.0;
// The grid of material parameters: yield ratio fty/ftu 0.6 .. 1.0 (clamped
// to it), ductility ratio ftu / (k1 x k2) 0 .. 1 (factor 0 beyond).
inline constexpr double kTensionLeastYieldRatio = 0.6;
inline constexpr double kTensionGreatestYieldRatio = 1.0;
inline constexpr double kTensionLeastDuctilityRatio = 0.0;
inline constexpr double kTensionGreatestDuctilityRatio = 1.0;

// Transverse curves over Aav/Abr: both start at 0:0; last points, at which
// the end value is held, and the greatest ordinates (the last ones).
inline constexpr double kTransverseUltimateGreatestHavOverD = 1.4870056;
inline constexpr double kTransverseUltimateGreatestFactor = 1.50556958816576;
inline constexpr double kTransverseYieldGreatestHavOverD = 1.4885123;
inline constexpr double kTransverseYieldGreatestFactor = 1.33827544549947;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CHECK_CHART_LIMITS_H
