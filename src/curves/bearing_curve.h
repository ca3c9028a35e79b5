// Shear-bearing efficiency factor over e/D, digitised from the shear-bearing
// design chart for pin-loaded lugs under axial load (one curve for all
// materials). 40 points in chart order; the curve falls from e/D 0.5 to its
// least value at 1.5, steps up at 1.501 (where the short-edge rule stops
// scaling) and rises again to 2.4.
#ifndef TARVEX_SRC_CURVES_BEARING_CURVE_H
#define TARVEX_SRC_CURVES_BEARING_CURVE_H

#include <array>

#include "curves/curve.h"

namespace Tarvex::detail {

//                                  e/D    factor
inline constexpr std::array<CurvePoint, 40> kBearingCurve{{
    {0.5, 1.9915},    {0.55, 1.946772}, {0.6, 1.903268},  {0.65, 1.860988},
    {0.7, 1.819932},  {0.75, 1.7801},   {0.8, 1.741492},  {0.85, 1.704108},
    {0.9, 1.667948},  {0.95, 1.633012}, {1.0, 1.5993},    {1.05, 1.566812},
    {1.1, 1.535548},  {1.15, 1.505508}, {1.2, 1.476692},  {1.25, 1.4491},
    {1.3, 1.422732},  {1.35, 1.397588}, {1.4, 1.373668},  {1.45, 1.350972},
    {1.5, 1.3295},    {1.501, 1.3349},  {1.55, 1.374424}, {1.6, 1.413276},
    {1.65, 1.451456}, {1.7, 1.488964},  {1.75, 1.5258},   {1.8, 1.561964},
    {1.85, 1.597456}, {1.9, 1.632276},  {1.95, 1.666424}, {2.0, 1.6999},
    {2.05, 1.732704}, {2.1, 1.764836},  {2.15, 1.796296}, {2.2, 1.827084},
    {2.25, 1.8572},   {2.3, 1.886644},  {2.35, 1.915416}, {2.4, 1.943516},
}};
static_assert(kBearingCurve.size() == 40);
static_assert(IsStrictlyAscending(kBearingCurve));

// The curve with its search index.
inline constexpr IndexedCurve kBearingIndexed = Indexed(kBearingCurve);

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CURVES_BEARING_CURVE_H
