// Transverse efficiency factor over Aav/Abr (average section area over the
// bearing area D x t), digitised from the design chart for pin-loaded lugs
// under transverse load: the ultimate curve, used with ftu, and the yield
// curve, used with 1.304 x fty. 16 points each in chart order. The two share
// their first nine points; both pass through Aav/Abr 0.8045198 with
// different ordinates, and beyond 0.7035782 the yield curve lies below the
// ultimate curve.
#ifndef TARVEX_SRC_CURVES_TRANSVERSE_CURVES_H
#define TARVEX_SRC_CURVES_TRANSVERSE_CURVES_H

#include <array>
#include <cstddef>

#include "curves/curve.h"

namespace Tarvex::detail {

//                                          Aav/Abr       factor
inline constexpr std::array<CurvePoint, 16> kTransverseUltimateCurve{{
    {0.0, 0.0},
    {0.004519774, 0.006159316290171},
    {0.10244821, 0.135216095011565},
    {0.20037664, 0.257135819221106},
    {0.30583805, 0.382298348414423},
    {0.40677965, 0.497584307007178},
    {0.51374763, 0.616118330427741},
    {0.60715634, 0.717197399798081},
    {0.7035782, 0.819459252224693},
    {0.8045198, 0.924242458606688},
    {0.9988701, 1.11784754344486},
    {1.1178907, 1.22889772022969},
    {1.2007533, 1.30141773714693},
    {1.3016949, 1.38283891046118},
    {1.4026365, 1.45466647618938},
    {1.4870056, 1.50556958816576},
}};
static_assert(kTransverseUltimateCurve.size() == 16);
static_assert(IsStrictlyAscending(kTransverseUltimateCurve));

//                                          Aav/Abr       factor
inline constexpr std::array<CurvePoint, 16> kTransverseYieldCurve{{
    {0.0, 0.0},
    {0.004519774, 0.006159316290171},
    {0.10244821, 0.135216095011565},
    {0.20037664, 0.257135819221106},
    {0.30583805, 0.382298348414423},
    {0.40677965, 0.497584307007178},
    {0.51374763, 0.616118330427741},
    {0.60715634, 0.717197399798081},
    {0.7035782, 0.819459252224693},
    {0.8045198, 0.91},
    {0.90244824, 0.989949216991584},
    {1.0003767, 1.06679959390341},
    {1.1028248, 1.13960404088912},
    {1.2022599, 1.20252706415348},
    {1.3468927, 1.27979938151031},
    {1.4885123, 1.33827544549947},
}};
static_assert(kTransverseYieldCurve.size() == 16);
static_assert(IsStrictlyAscending(kTransverseYieldCurve));

// The curves with their search indexes.
inline constexpr IndexedCurve kTransverseUltimateIndexed =
    Indexed(kTransverseUltimateCurve);
inline constexpr IndexedCurve kTransverseYieldIndexed =
    Indexed(kTransverseYieldCurve);

// The two curves are one up to their ninth point: at or below its abscissa
// both lower bounds fall within the shared points, so both read the same.
inline constexpr std::size_t kTransverseSharedPoints = 9;
inline constexpr double kTransverseSharedUpTo =
    kTransverseUltimateCurve[kTransverseSharedPoints - 1].x;
constexpr bool TransverseCurvesShareTheirStart() noexcept {
  for (std::size_t i = 0; i < kTransverseSharedPoints; ++i) {
    if (kTransverseUltimateCurve[i].x != kTransverseYieldCurve[i].x ||
        kTransverseUltimateCurve[i].y != kTransverseYieldCurve[i].y) {
      return false;
    }
  }
  return true;
}
static_assert(TransverseCurvesShareTheirStart());

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_TRANSVERSE_CURVES_H
