// Margin of safety under the combined axial and transverse load.
#ifndef TARVEX_SRC_ANALYSIS_COMBINED_MARGIN_H
#define TARVEX_SRC_ANALYSIS_COMBINED_MARGIN_H

#include "tarvex/lug_codes.h"

namespace Tarvex::detail {

struct GoverningAxial {
  double p_axial;     // the smaller of p_bru and p_tu; 0 when unordered
  double axial_mode;  // TARVEX_LUG_AXIAL_* code
};

// The governing axial allowable: the smaller of the shear-bearing and the
// net-tension allowables, net tension on a tie, 0 and mode 0 when the two
// are unordered.
constexpr GoverningAxial GoverningAxialAllowable(double p_bru,
                                                 double p_tu) noexcept {
  if (p_tu > p_bru) return {p_bru, TARVEX_LUG_AXIAL_BEARING};
  if (p_tu <= p_bru) return {p_tu, TARVEX_LUG_AXIAL_TENSION};
  return {0.0, TARVEX_LUG_AXIAL_NONE};
}

struct MarginResult {
  double p_axial;        // governing axial allowable load
  double axial_mode;     // which axial allowable governs
  double r_axial;        // axial load over p_axial; 0 without positive axial load
  double r_transverse;   // transverse load over p_tru; 0 without positive transverse load
  double margin_factor;  // margin_factor_1 x margin_factor_2
  double margin;         // 1 / (factor x ratio) - 1; NaN when a load component is NaN
  double margin_case;    // TARVEX_LUG_MARGIN_* code
};

// The first stage of the margin: the governing axial allowable and the two
// load ratios, known before the interaction's powers are formed.
struct MarginRatios {
  double p_axial;       // governing axial allowable load
  double axial_mode;    // which axial allowable governs
  double r_axial;       // axial load over p_axial; 0 without positive axial load
  double r_transverse;  // transverse load over p_tru; 0 without positive transverse load
};

MarginRatios LoadRatios(double p_bru, double p_tu, double p_tru,
                        double load_axial, double load_transverse) noexcept;

struct MarginOnly {
  double margin;       // 1 / (factor x ratio) - 1; NaN when a load component is NaN
  double margin_case;  // TARVEX_LUG_MARGIN_* code
};

// The second stage: the margin from the ratios and the factor
// margin_factor_1 x margin_factor_2.
MarginOnly MarginFromRatios(double r_axial, double r_transverse,
                            double margin_factor, double load_axial,
                            double load_transverse) noexcept;

// Both stages in one.
MarginResult CombinedMargin(double p_bru, double p_tu, double p_tru,
                            double margin_factor_1, double margin_factor_2,
                            double load_axial,
                            double load_transverse) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_ANALYSIS_COMBINED_MARGIN_H
