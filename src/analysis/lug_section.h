// Net sections, overall dimensions and ratios of the lug outline.
#ifndef TARVEX_SRC_ANALYSIS_LUG_SECTION_H
#define TARVEX_SRC_ANALYSIS_LUG_SECTION_H

#include <cstdint>

namespace Tarvex::detail {

// Value of geometry_mode that takes the caller's section values.
inline constexpr std::int32_t kGeometryFromCaller = 1;

// How a ligament was measured (side1_flank, side2_flank).
inline constexpr double kToHeadCircle = 0.0;  // side angle negative
inline constexpr double kToFlankLine = 1.0;   // side angle not negative (also -0, NaN)

// Which construction gave head_section (head_case). Side 2 is the side of a
// positive lateral offset q, side 1 that of a negative one.
inline constexpr double kHeadTangent2 = 0.0;         // hole edge to tangent point T2
inline constexpr double kHeadPerpendicular2 = 1.0;   // perpendicular to flank line 2
inline constexpr double kHeadRadial2 = 2.0;          // radial to the head circle, p < 0
inline constexpr double kHeadConverging2 = 3.0;      // perpendicular to converging flank 2
inline constexpr double kHeadTangent1 = 4.0;         // hole edge to tangent point T1
inline constexpr double kHeadPerpendicular1 = 5.0;   // perpendicular to flank line 1
inline constexpr double kHeadRadial1 = 6.0;          // radial to the head circle, p < 0
inline constexpr double kHeadConverging1 = 7.0;      // perpendicular to converging flank 1
inline constexpr double kHeadLateral = 8.0;          // R - r - |q|: no offset or parallel flank
// geometry_mode 1 leaves head_case and both flank codes at 0.0.
inline constexpr double kCodeFromCaller = 0.0;

struct SectionResult {
  double ligament_1;    // hole edge to side 1 at the hole station (length)
  double section_45_2;  // side 2 section at the 45-degree hole-edge point (length)
  double ligament_2;    // hole edge to side 2 at the hole station (length)
  double head_section;  // least section toward the lateral offset (length)
  double section_45_1;  // side 1 section at the 45-degree hole-edge point (length)
  double width;         // W across the hole station (length)
  double e_dist;        // hole centre to free end (length)
  double a_dist;        // hole edge to free end (length)
  double h_av;          // weighted average section for transverse load (length)
  double a_over_d;      // a / D
  double e_over_d;      // e / D
  double d_over_w;      // D / W
  double d_over_t;      // D / t
  double hav_over_d;    // h_av / D = Aav / Abr
  double side1_flank;   // 1.0 ligament 1 to the flank line, 0.0 to the head circle
  double side2_flank;   // the same for side 2
  double head_case;     // construction that gave head_section, 0.0 to 8.0
  bool degenerate;      // a non-positive section zeroed h_av and the ratios
};

// hole_dia: hole diameter D (length).
// head_radius: radius R of the circular head (length).
// thickness: lug thickness t (length).
// hole_offset_axial: p, hole centre from the head arc centre along the axis,
//   positive toward the base (length).
// hole_offset_lateral: q, hole centre across the axis, positive toward
//   side 2 (length).
// side_angle_1, side_angle_2: flank angles of sides 1 and 2 to the axis,
//   positive when the lug widens toward the base (degrees).
// geometry_mode 1 takes the caller's eight section values (in the order
// ligament_1, section_45_2, ligament_2, head_section, section_45_1, a, e, W)
// and forms only the average and the ratios; any other value derives
// everything from the outline.
//
// Nothing is validated. A non-positive section (not a NaN) zeroes h_av and
// the ratios while the lengths stay as computed; otherwise infinities and
// NaN follow IEEE arithmetic.
SectionResult LugSection(double hole_dia, double head_radius, double thickness,
                         double hole_offset_axial, double hole_offset_lateral,
                         double side_angle_1, double side_angle_2,
                         std::int32_t geometry_mode, double user_ligament_1,
                         double user_section_45_2, double user_ligament_2,
                         double user_head_section, double user_section_45_1,
                         double user_a_dist, double user_e_dist,
                         double user_width) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_ANALYSIS_LUG_SECTION_H
