#include "analysis/combined_margin.h"

namespace Tarvex::detail {

MarginResult CombinedMargin(double p_bru, double p_tu, double, double, double,
                            double, double) noexcept {
  const GoverningAxial axial = GoverningAxialAllowable(p_bru, p_tu);
  return {axial.p_axial, axial.axial_mode, 0, 0, 0, 0, 0};  // placeholder
}

}  // namespace Tarvex::detail
