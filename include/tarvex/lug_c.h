/* tarvex-lug C interface: the same analysis as Tarvex::LugBearTarvex, with
 * plain C names that any language able to call C can bind (C, Fortran, C#,
 * spreadsheet macros, Python's ctypes).
 *
 * Usable from C99 and C++. Every function is pure: it reads only its
 * arguments, allocates nothing, never fails and may be called from any number
 * of threads at once. No units are converted and no input is validated:
 * infinities and NaN pass through IEEE arithmetic (see lug_bear_tarvex.h for
 * the meaning of each field). Codes held in double fields are the exact
 * values 0.0, 1.0, 2.0 and so on.
 */
#ifndef TARVEX_LUG_C_H
#define TARVEX_LUG_C_H

#include <stddef.h>
#include <stdint.h>

#include "tarvex/lug_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The 38 inputs of one analysis, by name, in the order of the positional
 * call tarvex_lug_analyze. */
typedef struct tarvex_lug_inputs {
    double ftu; /* ultimate tensile strength (strength) */
    double fty; /* tensile yield strength (strength) */
    double ductility_k1; /* first factor of the ductility denominator */
    double ductility_k2; /* second factor of the ductility denominator */
    double ftu_factor_bearing; /* multiplier on ultimate-basis bearing and transverse allowables */
    double ftu_factor_tension; /* multiplier on the ultimate-basis net-tension allowable */
    double fty_factor_bearing; /* multiplier on yield-basis bearing and transverse allowables */
    double fty_factor_tension; /* multiplier on the yield-basis net-tension allowable */
    double hole_dia; /* hole diameter D (length) */
    double head_radius; /* outer radius R of the head (length) */
    double thickness; /* lug thickness t (length) */
    double hole_offset_axial; /* hole offset p along the axis, + away from the free end (length) */
    double hole_offset_lateral; /* hole offset q across the axis, + toward side 2 (length) */
    double side_angle_1; /* flank angle of side 1 (degrees) */
    double side_angle_2; /* flank angle of side 2 (degrees) */
    double margin_factor_1; /* first multiplier on the load ratio */
    double margin_factor_2; /* second multiplier on the load ratio */
    int32_t load_mode; /* 0 magnitude and angle, 1 components, other: no load */
    double load_magnitude_in; /* load magnitude, read in load_mode 0 (load) */
    double load_angle_in; /* load angle from the lug axis, read in load_mode 0 (degrees) */
    double load_axial_in; /* axial load component, read in load_mode 1 (load) */
    double load_transverse_in; /* transverse load component, read in load_mode 1 (load) */
    double kbr_adjust_pct; /* adjustment of the bearing factor (percent) */
    double kt_adjust_pct; /* adjustment of the tension factor (percent) */
    double ktr_adjust_pct; /* adjustment of the transverse factors (percent) */
    int32_t geometry_mode; /* 1: the section dimensions below are the caller's */
    int32_t k_override_mode; /* 1: the three factors below replace the curve values */
    double user_ligament_1; /* caller's ligament_1 (length), geometry_mode 1 */
    double user_section_45_2; /* caller's section_45_2 (length), geometry_mode 1 */
    double user_ligament_2; /* caller's ligament_2 (length), geometry_mode 1 */
    double user_head_section; /* caller's head_section (length), geometry_mode 1 */
    double user_section_45_1; /* caller's section_45_1 (length), geometry_mode 1 */
    double user_a_dist; /* caller's a, hole edge to free end (length), geometry_mode 1 */
    double user_e_dist; /* caller's e, hole centre to free end (length), geometry_mode 1 */
    double user_width; /* caller's width W (length), geometry_mode 1 */
    double kbr_override; /* caller's bearing factor, k_override_mode 1 */
    double kt_override; /* caller's tension factor, k_override_mode 1 */
    double ktr_override; /* caller's transverse factor, k_override_mode 1 */
} tarvex_lug_inputs;

/* The result record: 65 fields, all double except load_mode (int32_t), in
 * the same order and with the same layout as Tarvex::LugBearTarvex::lug_data
 * (520 bytes on LP64 platforms). */
typedef struct tarvex_lug_result {
    double ftu; /*  0 ultimate tensile strength (strength) */
    double fty; /*  1 tensile yield strength (strength) */
    double ductility_k1; /*  2 first factor of the ductility denominator (strength / k2) */
    double ductility_k2; /*  3 second factor of the ductility denominator (pure number) */
    double ftu_factor_bearing; /*  4 multiplier on ultimate-basis bearing and transverse allowables */
    double ftu_factor_tension; /*  5 multiplier on the ultimate-basis net-tension allowable */
    double fty_factor_bearing; /*  6 multiplier on yield-basis bearing and transverse allowables */
    double fty_factor_tension; /*  7 multiplier on the yield-basis net-tension allowable */
    double hole_dia; /*  8 hole diameter D (length) */
    double head_radius; /*  9 outer radius R of the lug head (length) */
    double thickness; /* 10 lug thickness t (length) */
    double hole_offset_axial; /* 11 hole centre offset p along the axis, + away from the free end (length) */
    double hole_offset_lateral; /* 12 hole centre offset q across the axis, + toward side 2 (length) */
    double side_angle_1; /* 13 flank angle of side 1, + widening toward the base (degrees) */
    double side_angle_2; /* 14 flank angle of side 2, + widening toward the base (degrees) */
    double margin_factor_1; /* 15 first multiplier on the load ratio (pure number) */
    double margin_factor_2; /* 16 second multiplier on the load ratio (pure number) */
    double kbr_adjust_pct; /* 17 adjustment of the bearing factor (percent) */
    double kt_adjust_pct; /* 18 adjustment of the tension factor (percent) */
    double ktr_adjust_pct; /* 19 adjustment of the transverse factors (percent) */
    int32_t load_mode; /* 20 0 magnitude and angle, 1 components, other: no load */
    double load_magnitude; /* 21 magnitude; 0 unless strictly between +axial and +transverse (load) */
    double load_angle; /* 22 angle from the lug axis (degrees) */
    double load_axial; /* 23 axial component (load) */
    double load_transverse; /* 24 transverse component (load) */
    double width; /* 25 lug width W across the hole station (length) */
    double a_over_d; /* 26 a / D (pure number) */
    double d_over_w; /* 27 D / W (pure number) */
    double d_over_t; /* 28 D / t (pure number) */
    double e_over_d; /* 29 e / D (pure number) */
    double ligament_1; /* 30 net ligament from the hole edge to side 1 (length) */
    double section_45_2; /* 31 net section of side 2 at the 45-degree hole-edge point (length) */
    double ligament_2; /* 32 net ligament from the hole edge to side 2 (length) */
    double head_section; /* 33 least net section toward the lateral offset (length) */
    double section_45_1; /* 34 net section of side 1 at the 45-degree hole-edge point (length) */
    double h_av; /* 35 weighted average section for transverse load (length) */
    double hav_over_d; /* 36 h_av / D, the area ratio Aav / Abr (pure number) */
    double e_dist; /* 37 distance e from the hole centre to the free end (length) */
    double a_dist; /* 38 distance a from the hole edge to the free end (length) */
    double kbr; /* 39 bearing efficiency factor (pure number) */
    double kbr_ftu; /* 40 effective bearing factor times ftu (strength) */
    double p_bru; /* 41 shear-bearing allowable load (load) */
    double kbr_regime; /* 42 1.0 short-edge rule applied (e/D < 1.5), 2.0 not */
    double kbr_basis; /* 43 1.0 ultimate, 2.0 yield (1.304 x fty), 0.0 neither */
    double kt; /* 44 net-tension efficiency factor (pure number) */
    double kt_ftu; /* 45 tension factor times ftu (strength) */
    double p_tu; /* 46 net-tension allowable load (load) */
    double kt_basis; /* 47 1.0 ultimate, 2.0 yield, 0.0 neither */
    double yield_ratio; /* 48 fty / ftu clamped to 0.6 .. 1.0 (pure number) */
    double ductility_ratio; /* 49 ftu / (ductility_k1 x ductility_k2), unclamped (pure number) */
    double ktr; /* 50 reported transverse factor (yield curve on yield basis) */
    double ktr_ftu; /* 51 ultimate-curve transverse factor times ftu (strength) */
    double p_tru; /* 52 transverse allowable load (load) */
    double ktr_basis; /* 53 1.0 ultimate, 2.0 yield, 0.0 neither */
    double p_axial; /* 54 governing axial allowable load (load) */
    double axial_mode; /* 55 1.0 shear-bearing governs, 2.0 net tension, 0.0 neither */
    double r_axial; /* 56 axial load ratio (pure number) */
    double r_transverse; /* 57 transverse load ratio (pure number) */
    double margin; /* 58 margin of safety under the combined load (pure number) */
    double margin_case; /* 59 1.0 combined, 2.0 axial only, 3.0 transverse only */
    double side1_flank; /* 60 1.0 ligament 1 measured to the flank line, 0.0 to the head circle */
    double reserved_a; /* 61 reserved, always 0.0 */
    double side2_flank; /* 62 the same for side 2 */
    double head_case; /* 63 construction that gave head_section, 0.0 to 8.0 */
    double reserved_b; /* 64 reserved, always 0.0 */
} tarvex_lug_result;

/* Inputs with every optional value at its default: the strength multipliers
 * and margin factors 1; the percentages, hole offsets and side angles 0;
 * load_mode, geometry_mode and k_override_mode 0; the caller's section
 * values and factors 0. The required values (ftu, fty, ductility_k1,
 * ductility_k2, hole_dia, head_radius, thickness and the four load inputs)
 * are NaN. A NaN does not always show in the results it reaches: a NaN
 * strength gives allowables 0 with basis 0 and so a margin of -1 under load,
 * and a NaN ratio reads the first point of a curve. tarvex_lug_check
 * (lug_check.h) names every input left unset. */
TARVEX_LUG_C_API tarvex_lug_inputs tarvex_lug_default_inputs(void);

/* The complete analysis from named inputs (`inputs` points to a filled
 * tarvex_lug_inputs, e.g. one from tarvex_lug_default_inputs()). A NULL
 * pointer is read as tarvex_lug_default_inputs(): every required input NaN,
 * so the record holds the defaults, NaN lengths and loads, and the results
 * that the documented NaN rules give (allowables 0 with basis 0). */
TARVEX_LUG_C_API tarvex_lug_result tarvex_lug_analyze_inputs(
    const tarvex_lug_inputs* inputs);

/* The complete analysis of `count` lugs: results[i] is exactly what
 * tarvex_lug_analyze_inputs(&inputs[i]) returns. Allocates nothing, starts
 * no thread; the caller may split one array among threads. Returns the
 * number of records written: `count`, or 0 when either pointer is NULL. */
TARVEX_LUG_C_API size_t tarvex_lug_analyze_batch(
    const tarvex_lug_inputs* inputs, tarvex_lug_result* results,
    size_t count);

/* The complete analysis from the 38 inputs in positional order. */
TARVEX_LUG_C_API tarvex_lug_result tarvex_lug_analyze(
    double ftu,
    double fty,
    double ductility_k1,
    double ductility_k2,
    double ftu_factor_bearing,
    double ftu_factor_tension,
    double fty_factor_bearing,
    double fty_factor_tension,
    double hole_dia,
    double head_radius,
    double thickness,
    double hole_offset_axial,
    double hole_offset_lateral,
    double side_angle_1,
    double side_angle_2,
    double margin_factor_1,
    double margin_factor_2,
    int32_t load_mode,
    double load_magnitude_in,
    double load_angle_in,
    double load_axial_in,
    double load_transverse_in,
    double kbr_adjust_pct,
    double kt_adjust_pct,
    double ktr_adjust_pct,
    int32_t geometry_mode,
    int32_t k_override_mode,
    double user_ligament_1,
    double user_section_45_2,
    double user_ligament_2,
    double user_head_section,
    double user_section_45_1,
    double user_a_dist,
    double user_e_dist,
    double user_width,
    double kbr_override,
    double kt_override,
    double ktr_override);

/* Bearing efficiency factor and shear-bearing allowable. item: 1 factor,
 * 2 effective factor x ftu, 3 allowable load, 4 short-edge regime (1.0 when
 * e/D < 1.5, else 2.0), 5 strength basis (1.0 ultimate, 2.0 yield, 0.0
 * neither); any other item gives 0.0. */
TARVEX_LUG_C_API double tarvex_lug_kbearing(
    double e_over_d, double ftu, double fty, double kbr_adjust_pct,
    double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing, int32_t item,
    int32_t k_override_mode, double kbr_override);

/* Net-tension efficiency factor and allowable. item: 1 factor, 2 factor x
 * ftu, 3 allowable load, 4 strength basis, 5 clamped yield ratio,
 * 6 ductility ratio; any other item gives 0.0. */
TARVEX_LUG_C_API double tarvex_lug_ktension(
    double d_over_w, double ftu, double fty, double kt_adjust_pct,
    double width, double hole_dia, double thickness, double ductility_k1,
    double ductility_k2, double ftu_factor_tension,
    double fty_factor_tension, int32_t item, int32_t k_override_mode,
    double kt_override);

/* Transverse efficiency factor and allowable. item: 1 reported factor,
 * 2 ultimate factor x ftu, 3 allowable load, 4 strength basis; any other
 * item gives 0.0. e_over_d and a_dist are accepted and not used. */
TARVEX_LUG_C_API double tarvex_lug_ktran(
    double e_over_d, double hav_over_d, double ftu, double fty,
    double ktr_adjust_pct, double a_dist, double hole_dia, double thickness,
    double ftu_factor_bearing, double fty_factor_bearing, int32_t item,
    int32_t k_override_mode, double ktr_override);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif  /* TARVEX_LUG_C_H */
