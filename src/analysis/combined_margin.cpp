#include "analysis/combined_margin.h"

#include <cmath>
#include <limits>

#include "constants.h"

namespace Tarvex::detail {

MarginRatios LoadRatios(double p_bru, double p_tu, double p_tru,
                        double load_axial, double load_transverse) noexcept {
  const GoverningAxial axial = GoverningAxialAllowable(p_bru, p_tu);

  // A component that is not positive (zero, pointing away from its axis, or
  // NaN) loads nothing. A positive load over a zero allowable is +inf.
  const double r_axial = load_axial > 0.0 ? load_axial / axial.p_axial : 0.0;
  const double r_transverse =
      load_transverse > 0.0 ? load_transverse / p_tru : 0.0;
  return {axial.p_axial, axial.axial_mode, r_axial, r_transverse};
}

MarginOnly MarginFromRatios(double r_axial, double r_transverse,
                            double margin_factor, double load_axial,
                            double load_transverse) noexcept {
  double margin;
  double margin_case;
  if (load_axial > 0.0 && load_transverse > 0.0) {
    // Axial-transverse interaction: (Ra^1.6 + Rtr^1.6)^0.625.
    const double r_combined =
        std::pow(std::pow(r_axial, kInteractionExponent) +
                     std::pow(r_transverse, kInteractionExponent),
                 kInteractionRoot);
    margin = 1.0 / (r_combined * margin_factor) - 1.0;
    margin_case = TARVEX_LUG_MARGIN_COMBINED;
  } else if (load_axial > 0.0 && load_transverse <= 0.0) {
    margin = 1.0 / (margin_factor * r_axial) - 1.0;
    margin_case = TARVEX_LUG_MARGIN_AXIAL_ONLY;
  } else {
    // Every call without a positive axial component, and a positive axial
    // component with a NaN transverse one. With no positive component at all
    // the ratio is 0 and the margin +inf (-inf for a negative factor).
    margin = 1.0 / (margin_factor * r_transverse) - 1.0;
    margin_case = TARVEX_LUG_MARGIN_TRANSVERSE_ONLY;
  }
  // A NaN component means the load is unknown. Its ratio counts as 0 above,
  // which alone would give the margin of the other component, or +inf: an
  // undefined load reported as safe. The margin is NaN instead.
  if (std::isnan(load_axial) || std::isnan(load_transverse)) {
    margin = std::numeric_limits<double>::quiet_NaN();
  }
  return {margin, margin_case};
}

MarginResult CombinedMargin(double p_bru, double p_tu, double p_tru,
                            double margin_factor_1, double margin_factor_2,
                            double load_axial,
                            double load_transverse) noexcept {
  const MarginRatios ratios =
      LoadRatios(p_bru, p_tu, p_tru, load_axial, load_transverse);
  const double margin_factor = margin_factor_1 * margin_factor_2;
  const MarginOnly m =
      MarginFromRatios(ratios.r_axial, ratios.r_transverse, margin_factor,
                       load_axial, load_transverse);
  return {ratios.p_axial, ratios.axial_mode, ratios.r_axial,
          ratios.r_transverse, margin_factor, m.margin, m.margin_case};
}

}  // namespace Tarvex::detail
