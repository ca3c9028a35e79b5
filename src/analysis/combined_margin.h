// Margin of safety under the combined axial and transverse load.
#ifndef TARVEX_SRC_ANALYSIS_COMBINED_MARGIN_H
#define TARVEX_SRC_ANALYSIS_COMBINED_MARGIN_H

namespace Tarvex::detail {

// Which axial allowable governs.
inline constexpr double kAxialNone = 0.0;     // allowables unordered (a NaN)
inline constexpr double kAxialBearing = 1.0;  // shear-bearing is the smaller
inline constexpr double kAxialTension = 2.0;  // net tension, also on a tie

// Which ratio gave the margin.
inline constexpr double kMarginCombined = 1.0;
inline constexpr double kMarginAxialOnly = 2.0;
inline constexpr double kMarginTransverseOnly = 3.0;

struct GoverningAxial {
  double p_axial;     // the smaller of p_bru and p_tu; 0 when unordered
  double axial_mode;  // kAxialBearing, kAxialTension or kAxialNone
};

// The governing axial allowable: the smaller of the shear-bearing and the
// net-tension allowables, net tension on a tie, 0 and mode 0 when the two
// are unordered.
constexpr GoverningAxial GoverningAxialAllowable(double p_bru,
                                                 double p_tu) noexcept {
  if (p_tu > p_bru) return {p_bru, kAxialBearing};
  if (p_tu <= p_bru) return {p_tu, kAxialTension};
  return {0.0, kAxialNone};
}

struct MarginResult {
  double p_axial;        // governing axial allowable load
  double axial_mode;     // which axial allowable governs
  double r_axial;        // axial load over p_axial; 0 without positive axial load
  double r_transverse;   // transverse load over p_tru; 0 without positive transverse load
  double margin_factor;  // margin_factor_1 x margin_factor_2
  double margin;         // 1 / (factor x ratio) - 1; NaN when a load component is NaN
  double margin_case;    // kMarginCombined, kMarginAxialOnly or kMarginTransverseOnly
};

MarginResult CombinedMargin(double p_bru, double p_tu, double p_tru,
                            double margin_factor_1, double margin_factor_2,
                            double load_axial,
                            double load_transverse) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_ANALYSIS_COMBINED_MARGIN_H
