// tarvex-lug: static strength analysis of a pin-loaded lug.
//
// A lug is a flat plate of thickness t with a circular head and a hole of
// diameter D, loaded through a pin in the hole by a force that may be inclined
// to the lug axis. The library resolves the load, derives the net sections of
// the outline, reads the shear-bearing, net-tension and transverse efficiency
// factors off digitised design curves, turns each into an allowable load and
// forms the margin of safety under the combined axial and transverse load.
//
// Boundary behaviour, stated once for every function below:
// - No units are converted. Strengths, loads and lengths are in whatever
//   consistent units the caller uses; allowable loads come out in strength
//   times length squared. Angles are in degrees, percentages in percent.
// - No input is validated and nothing is reported as an error. Quantities
//   outside a function's domain come out as 0 (or code 0) where documented;
//   everything else follows IEEE double arithmetic, so infinities and NaN
//   produced in one step flow into the later results.
// - Codes held in double results (bases, regimes, cases, flags) are the exact
//   values 0.0, 1.0, 2.0 and so on.
// - Results are reproducible to the bit, and a new version of the library
//   returns what the old one did: "identical" means every field of the
//   record equal bit for bit, except that a NaN may differ from another NaN
//   in its sign and payload (the compiler, not the source, decides a NaN's
//   sign: a rebuild of the same source at another optimisation level or
//   with link-time optimisation may flip it). The echoed inputs, slots 0 to
//   20, are bit-identical, NaN payloads included.
// - Every function is pure: it reads only its arguments, writes nothing but
//   its result, allocates nothing and throws nothing. Any number of threads
//   may call any of them at once.
#ifndef TARVEX_LUG_BEAR_TARVEX_H
#define TARVEX_LUG_BEAR_TARVEX_H

#include <cstdint>

#include "tarvex/lug_export.h"

namespace Tarvex {

class TARVEX_LUG_API LugBearTarvex {
 public:
  // The result record of main(). The host reads it by field order and type:
  // 65 fields, all double except field 20 (a 32-bit signed int), laid out in
  // declaration order with natural alignment (520 bytes on LP64 platforms).
  struct lug_data {
    // --- Inputs echoed bit for bit (slots 0 to 20) ---
    double ftu;                 //  0 ultimate tensile strength (strength)
    double fty;                 //  1 tensile yield strength (strength)
    double ductility_k1;        //  2 first factor of the ductility denominator (strength / k2)
    double ductility_k2;        //  3 second factor of the ductility denominator (pure number)
    double ftu_factor_bearing;  //  4 multiplier on ultimate-basis bearing and transverse allowables
    double ftu_factor_tension;  //  5 multiplier on the ultimate-basis net-tension allowable
    double fty_factor_bearing;  //  6 multiplier on yield-basis bearing and transverse allowables
    double fty_factor_tension;  //  7 multiplier on the yield-basis net-tension allowable
    double hole_dia;            //  8 hole diameter D (length)
    double head_radius;         //  9 outer radius R of the lug head (length)
    double thickness;           // 10 lug thickness t (length)
    double hole_offset_axial;   // 11 hole centre offset p along the axis, + away from the free end (length)
    double hole_offset_lateral; // 12 hole centre offset q across the axis, + toward side 2 (length)
    double side_angle_1;        // 13 flank angle of side 1, + widening toward the base (degrees)
    double side_angle_2;        // 14 flank angle of side 2, + widening toward the base (degrees)
    double margin_factor_1;     // 15 first multiplier on the load ratio (pure number)
    double margin_factor_2;     // 16 second multiplier on the load ratio (pure number)
    double kbr_adjust_pct;      // 17 adjustment of the bearing factor (percent)
    double kt_adjust_pct;       // 18 adjustment of the tension factor (percent)
    double ktr_adjust_pct;      // 19 adjustment of the transverse factors (percent)
    std::int32_t load_mode;     // 20 0 magnitude and angle, 1 components, other: no load
    // --- Resolved load (slots 21 to 24) ---
    double load_magnitude;      // 21 magnitude; 0 unless strictly between +axial and +transverse (load)
    double load_angle;          // 22 angle from the lug axis (degrees)
    double load_axial;          // 23 axial component (load)
    double load_transverse;     // 24 transverse component (load)
    // --- Section geometry (slots 25 to 38) ---
    double width;               // 25 lug width W across the hole station (length)
    double a_over_d;            // 26 a / D (pure number)
    double d_over_w;            // 27 D / W (pure number)
    double d_over_t;            // 28 D / t (pure number)
    double e_over_d;            // 29 e / D (pure number)
    double ligament_1;          // 30 net ligament from the hole edge to side 1 (length)
    double section_45_2;        // 31 net section of side 2 at the 45-degree hole-edge point (length)
    double ligament_2;          // 32 net ligament from the hole edge to side 2 (length)
    double head_section;        // 33 least net section toward the lateral offset (length)
    double section_45_1;        // 34 net section of side 1 at the 45-degree hole-edge point (length)
    double h_av;                // 35 weighted average section for transverse load (length)
    double hav_over_d;          // 36 h_av / D, the area ratio Aav / Abr (pure number)
    double e_dist;              // 37 distance e from the hole centre to the free end (length)
    double a_dist;              // 38 distance a from the hole edge to the free end (length)
    // --- Shear-bearing (slots 39 to 43) ---
    double kbr;                 // 39 bearing efficiency factor (pure number)
    double kbr_ftu;             // 40 effective bearing factor times ftu (strength)
    double p_bru;               // 41 shear-bearing allowable load (load)
    double kbr_regime;          // 42 1.0 short-edge rule applied (e/D < 1.5), 2.0 not
    double kbr_basis;           // 43 1.0 ultimate, 2.0 yield (1.304 x fty), 0.0 neither
    // --- Net tension (slots 44 to 49) ---
    double kt;                  // 44 net-tension efficiency factor (pure number)
    double kt_ftu;              // 45 tension factor times ftu (strength)
    double p_tu;                // 46 net-tension allowable load (load)
    double kt_basis;            // 47 1.0 ultimate, 2.0 yield, 0.0 neither
    double yield_ratio;         // 48 fty / ftu clamped to 0.6 .. 1.0 (pure number)
    double ductility_ratio;     // 49 ftu / (ductility_k1 x ductility_k2), unclamped (pure number)
    // --- Transverse (slots 50 to 53) ---
    double ktr;                 // 50 reported transverse factor (yield curve on yield basis)
    double ktr_ftu;             // 51 ultimate-curve transverse factor times ftu (strength)
    double p_tru;               // 52 transverse allowable load (load)
    double ktr_basis;           // 53 1.0 ultimate, 2.0 yield, 0.0 neither
    // --- Margin of safety (slots 54 to 59) ---
    double p_axial;             // 54 governing axial allowable load (load)
    double axial_mode;          // 55 1.0 shear-bearing governs, 2.0 net tension, 0.0 neither
    double r_axial;             // 56 axial load ratio (pure number)
    double r_transverse;        // 57 transverse load ratio (pure number)
    double margin;              // 58 margin of safety under the combined load (pure number)
    double margin_case;         // 59 1.0 combined, 2.0 axial only, 3.0 transverse only
    // --- Outline codes (slots 60 to 64) ---
    double side1_flank;         // 60 1.0 ligament 1 measured to the flank line, 0.0 to the head circle
    double reserved_a;          // 61 reserved, always 0.0
    double side2_flank;         // 62 the same for side 2
    double head_case;           // 63 construction that gave head_section, 0.0 to 8.0
    double reserved_b;          // 64 reserved, always 0.0
  };

  // The complete analysis: every field of the record is written on every call.
  static lug_data main(
      double ftu,                  // ultimate tensile strength (strength)
      double fty,                  // tensile yield strength (strength)
      double ductility_k1,         // first factor of the ductility denominator
      double ductility_k2,         // second factor of the ductility denominator
      double ftu_factor_bearing,   // multiplier on ultimate-basis bearing and transverse allowables
      double ftu_factor_tension,   // multiplier on the ultimate-basis net-tension allowable
      double fty_factor_bearing,   // multiplier on yield-basis bearing and transverse allowables
      double fty_factor_tension,   // multiplier on the yield-basis net-tension allowable
      double hole_dia,             // hole diameter D (length)
      double head_radius,          // outer radius R of the head (length)
      double thickness,            // lug thickness t (length)
      double hole_offset_axial,    // hole offset p along the axis, + away from the free end (length)
      double hole_offset_lateral,  // hole offset q across the axis, + toward side 2 (length)
      double side_angle_1,         // flank angle of side 1 (degrees)
      double side_angle_2,         // flank angle of side 2 (degrees)
      double margin_factor_1,      // first multiplier on the load ratio
      double margin_factor_2,      // second multiplier on the load ratio
      std::int32_t load_mode,      // 0 magnitude and angle, 1 components, other: no load
      double load_magnitude_in,    // load magnitude, read in load_mode 0 (load)
      double load_angle_in,        // load angle from the lug axis, read in load_mode 0 (degrees)
      double load_axial_in,        // axial load component, read in load_mode 1 (load)
      double load_transverse_in,   // transverse load component, read in load_mode 1 (load)
      double kbr_adjust_pct,       // adjustment of the bearing factor (percent)
      double kt_adjust_pct,        // adjustment of the tension factor (percent)
      double ktr_adjust_pct,       // adjustment of the transverse factors (percent)
      std::int32_t geometry_mode,  // 1: the section dimensions below are the caller's
      std::int32_t k_override_mode,// 1: the three factors below replace the curve values
      double user_ligament_1,      // caller's ligament_1 (length), geometry_mode 1
      double user_section_45_2,    // caller's section_45_2 (length), geometry_mode 1
      double user_ligament_2,      // caller's ligament_2 (length), geometry_mode 1
      double user_head_section,    // caller's head_section (length), geometry_mode 1
      double user_section_45_1,    // caller's section_45_1 (length), geometry_mode 1
      double user_a_dist,          // caller's a, hole edge to free end (length), geometry_mode 1
      double user_e_dist,          // caller's e, hole centre to free end (length), geometry_mode 1
      double user_width,           // caller's width W (length), geometry_mode 1
      double kbr_override,         // caller's bearing factor, k_override_mode 1
      double kt_override,          // caller's tension factor, k_override_mode 1
      double ktr_override) noexcept; // caller's transverse factor, k_override_mode 1

  // Bearing efficiency factor and shear-bearing allowable. item: 1 factor,
  // 2 effective factor x ftu, 3 allowable load, 4 short-edge regime (1.0 or
  // 2.0), 5 strength basis (1.0, 2.0 or 0.0); any other item gives 0.0.
  static double Kbearing(
      double e_over_d,            // e / D, hole centre to free end over hole diameter
      double ftu,                 // ultimate tensile strength (strength)
      double fty,                 // tensile yield strength (strength)
      double kbr_adjust_pct,      // adjustment of the curve value (percent)
      double a_dist,              // a, hole edge to free end (length)
      double hole_dia,            // hole diameter D (length)
      double thickness,           // lug thickness t (length)
      double ftu_factor_bearing,  // multiplier on the ultimate-basis allowable
      double fty_factor_bearing,  // multiplier on the yield-basis allowable
      std::int32_t item,          // which quantity to return
      std::int32_t k_override_mode, // 1: kbr_override replaces the curve value
      double kbr_override) noexcept; // caller's bearing factor

  // Net-tension efficiency factor and allowable. item: 1 factor, 2 factor x
  // ftu, 3 allowable load, 4 strength basis, 5 clamped yield ratio,
  // 6 ductility ratio; any other item gives 0.0.
  static double KTension(
      double d_over_w,            // D / W, hole diameter over lug width
      double ftu,                 // ultimate tensile strength (strength)
      double fty,                 // tensile yield strength (strength)
      double kt_adjust_pct,       // adjustment of the interpolated factor (percent)
      double width,               // lug width W across the hole (length)
      double hole_dia,            // hole diameter D (length)
      double thickness,           // lug thickness t (length)
      double ductility_k1,        // first factor of the ductility denominator
      double ductility_k2,        // second factor of the ductility denominator
      double ftu_factor_tension,  // multiplier on the ultimate-basis allowable
      double fty_factor_tension,  // multiplier on the yield-basis allowable
      std::int32_t item,          // which quantity to return
      std::int32_t k_override_mode, // 1: kt_override replaces the curve value
      double kt_override) noexcept; // caller's tension factor

  // Transverse efficiency factor and allowable. item: 1 reported factor
  // (yield curve on the yield basis, else ultimate curve), 2 ultimate factor
  // x ftu, 3 allowable load, 4 strength basis; any other item gives 0.0.
  static double KTran(
      double e_over_d,            // accepted and not used (kept for the calling convention)
      double hav_over_d,          // Aav / Abr, average section over hole diameter
      double ftu,                 // ultimate tensile strength (strength)
      double fty,                 // tensile yield strength (strength)
      double ktr_adjust_pct,      // adjustment of both curve values (percent)
      double a_dist,              // accepted and not used (kept for the calling convention)
      double hole_dia,            // hole diameter D (length)
      double thickness,           // lug thickness t (length)
      double ftu_factor_bearing,  // multiplier on the ultimate-basis allowable
      double fty_factor_bearing,  // multiplier on the yield-basis allowable
      std::int32_t item,          // which quantity to return
      std::int32_t k_override_mode, // 1: ktr_override replaces both curve values
      double ktr_override) noexcept; // caller's transverse factor
};

}  // namespace Tarvex

#endif  // TARVEX_LUG_BEAR_TARVEX_H
