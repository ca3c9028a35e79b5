/* tarvex-lug: the one list of the 38 inputs and the 65 record fields.
 *
 * Usable from C99 and C++. Each list is an X-macro: define a macro X with
 * the parameters shown and expand TARVEX_LUG_INPUT_LIST(X) or
 * TARVEX_LUG_RECORD_LIST(X) to get one expansion per field, in the order of
 * the positional call and of the record. The structs tarvex_lug_inputs and
 * tarvex_lug_result (lug_c.h) and Tarvex::LugBearTarvex::lug_data are
 * checked against these lists when the library is built; the tool's JSON
 * keys, CSV columns and help text are generated from them.
 *
 * Input: X(name, type, group, unit, required, default_value, meaning)
 *   type           double or int32_t
 *   group          MATERIAL, MULTIPLIERS, OUTLINE, MARGIN_FACTORS, LOAD,
 *                  ADJUSTMENTS, MODES, CALLER_SECTION, CALLER_FACTORS
 *   unit           STRESS, FORCE, LENGTH, ANGLE, PERCENT, NONE (a pure
 *                  number) or SWITCH (an integer mode)
 *   required       1: no default (tarvex_lug_default_inputs leaves it NaN);
 *                  the four load inputs are needed only by their load_mode
 *   default_value  the value tarvex_lug_default_inputs gives when not
 *                  required (0 where required)
 *   meaning        what the value is, in words
 *
 * Record field: X(name, type, unit, meaning), with the same unit kinds and
 * CODE for a field that holds a code named in lug_codes.h.
 *
 * No units are converted anywhere: the unit kind says which consistent unit
 * a value is in (allowable loads are strength x length squared, i.e. FORCE).
 */
#ifndef TARVEX_LUG_FIELDS_H
#define TARVEX_LUG_FIELDS_H

#define TARVEX_LUG_INPUT_COUNT 38
#define TARVEX_LUG_RECORD_COUNT 65

#define TARVEX_LUG_INPUT_LIST(X) \
  X(ftu, double, MATERIAL, STRESS, 1, 0, "ultimate tensile strength") \
  X(fty, double, MATERIAL, STRESS, 1, 0, "tensile yield strength") \
  X(ductility_k1, double, MATERIAL, STRESS, 1, 0, "modulus of elasticity E; E x e is the ductility product under ftu") \
  X(ductility_k2, double, MATERIAL, NONE, 1, 0, "elongation at rupture e, as a fraction (0.03 for 3 %)") \
  X(ftu_factor_bearing, double, MULTIPLIERS, NONE, 0, 1, "multiplier on ultimate-basis bearing and transverse allowables") \
  X(ftu_factor_tension, double, MULTIPLIERS, NONE, 0, 1, "multiplier on the ultimate-basis net-tension allowable") \
  X(fty_factor_bearing, double, MULTIPLIERS, NONE, 0, 1, "multiplier on yield-basis bearing and transverse allowables") \
  X(fty_factor_tension, double, MULTIPLIERS, NONE, 0, 1, "multiplier on the yield-basis net-tension allowable") \
  X(hole_dia, double, OUTLINE, LENGTH, 1, 0, "hole diameter D") \
  X(head_radius, double, OUTLINE, LENGTH, 1, 0, "outer radius R of the head") \
  X(thickness, double, OUTLINE, LENGTH, 1, 0, "lug thickness t") \
  X(hole_offset_axial, double, OUTLINE, LENGTH, 0, 0, "hole offset p along the axis, + away from the free end") \
  X(hole_offset_lateral, double, OUTLINE, LENGTH, 0, 0, "hole offset q across the axis, + toward side 2") \
  X(side_angle_1, double, OUTLINE, ANGLE, 0, 0, "flank angle of side 1, + widening toward the base") \
  X(side_angle_2, double, OUTLINE, ANGLE, 0, 0, "flank angle of side 2, + widening toward the base") \
  X(margin_factor_1, double, MARGIN_FACTORS, NONE, 0, 1, "fitting factor on the load ratio (1.15 for a lug)") \
  X(margin_factor_2, double, MARGIN_FACTORS, NONE, 0, 1, "further factor on the load ratio (casting, bearing, special)") \
  X(load_mode, int32_t, LOAD, SWITCH, 0, 0, "0 magnitude and angle, 1 components, other: no load") \
  X(load_magnitude_in, double, LOAD, FORCE, 1, 0, "load magnitude, read in load_mode 0") \
  X(load_angle_in, double, LOAD, ANGLE, 1, 0, "load angle from the lug axis, read in load_mode 0") \
  X(load_axial_in, double, LOAD, FORCE, 1, 0, "axial load component, read in load_mode 1") \
  X(load_transverse_in, double, LOAD, FORCE, 1, 0, "transverse load component, read in load_mode 1") \
  X(kbr_adjust_pct, double, ADJUSTMENTS, PERCENT, 0, 0, "adjustment of the bearing factor") \
  X(kt_adjust_pct, double, ADJUSTMENTS, PERCENT, 0, 0, "adjustment of the tension factor") \
  X(ktr_adjust_pct, double, ADJUSTMENTS, PERCENT, 0, 0, "adjustment of the transverse factors") \
  X(geometry_mode, int32_t, MODES, SWITCH, 0, 0, "1: the section dimensions are the caller's user_* values") \
  X(k_override_mode, int32_t, MODES, SWITCH, 0, 0, "1: the three *_override factors replace the curve values") \
  X(user_ligament_1, double, CALLER_SECTION, LENGTH, 0, 0, "caller's ligament_1") \
  X(user_section_45_2, double, CALLER_SECTION, LENGTH, 0, 0, "caller's section_45_2") \
  X(user_ligament_2, double, CALLER_SECTION, LENGTH, 0, 0, "caller's ligament_2") \
  X(user_head_section, double, CALLER_SECTION, LENGTH, 0, 0, "caller's head_section") \
  X(user_section_45_1, double, CALLER_SECTION, LENGTH, 0, 0, "caller's section_45_1") \
  X(user_a_dist, double, CALLER_SECTION, LENGTH, 0, 0, "caller's a, hole edge to free end") \
  X(user_e_dist, double, CALLER_SECTION, LENGTH, 0, 0, "caller's e, hole centre to free end") \
  X(user_width, double, CALLER_SECTION, LENGTH, 0, 0, "caller's width W") \
  X(kbr_override, double, CALLER_FACTORS, NONE, 0, 0, "caller's bearing factor") \
  X(kt_override, double, CALLER_FACTORS, NONE, 0, 0, "caller's tension factor") \
  X(ktr_override, double, CALLER_FACTORS, NONE, 0, 0, "caller's transverse factor")

#define TARVEX_LUG_RECORD_LIST(X) \
  X(ftu, double, STRESS, "ultimate tensile strength") \
  X(fty, double, STRESS, "tensile yield strength") \
  X(ductility_k1, double, STRESS, "modulus of elasticity E; E x e is the ductility product under ftu") \
  X(ductility_k2, double, NONE, "elongation at rupture e, as a fraction") \
  X(ftu_factor_bearing, double, NONE, "multiplier on ultimate-basis bearing and transverse allowables") \
  X(ftu_factor_tension, double, NONE, "multiplier on the ultimate-basis net-tension allowable") \
  X(fty_factor_bearing, double, NONE, "multiplier on yield-basis bearing and transverse allowables") \
  X(fty_factor_tension, double, NONE, "multiplier on the yield-basis net-tension allowable") \
  X(hole_dia, double, LENGTH, "hole diameter D") \
  X(head_radius, double, LENGTH, "outer radius R of the lug head") \
  X(thickness, double, LENGTH, "lug thickness t") \
  X(hole_offset_axial, double, LENGTH, "hole centre offset p along the axis, + away from the free end") \
  X(hole_offset_lateral, double, LENGTH, "hole centre offset q across the axis, + toward side 2") \
  X(side_angle_1, double, ANGLE, "flank angle of side 1, + widening toward the base") \
  X(side_angle_2, double, ANGLE, "flank angle of side 2, + widening toward the base") \
  X(margin_factor_1, double, NONE, "fitting factor on the load ratio") \
  X(margin_factor_2, double, NONE, "further factor on the load ratio") \
  X(kbr_adjust_pct, double, PERCENT, "adjustment of the bearing factor") \
  X(kt_adjust_pct, double, PERCENT, "adjustment of the tension factor") \
  X(ktr_adjust_pct, double, PERCENT, "adjustment of the transverse factors") \
  X(load_mode, int32_t, SWITCH, "0 magnitude and angle, 1 components, other: no load") \
  X(load_magnitude, double, FORCE, "load magnitude; 0 unless strictly between +axial and +transverse") \
  X(load_angle, double, ANGLE, "load angle from the lug axis") \
  X(load_axial, double, FORCE, "axial load component") \
  X(load_transverse, double, FORCE, "transverse load component") \
  X(width, double, LENGTH, "lug width W across the hole station") \
  X(a_over_d, double, NONE, "a / D") \
  X(d_over_w, double, NONE, "D / W") \
  X(d_over_t, double, NONE, "D / t") \
  X(e_over_d, double, NONE, "e / D") \
  X(ligament_1, double, LENGTH, "net ligament from the hole edge to side 1") \
  X(section_45_2, double, LENGTH, "net section of side 2 at the 45-degree hole-edge point") \
  X(ligament_2, double, LENGTH, "net ligament from the hole edge to side 2") \
  X(head_section, double, LENGTH, "least net section toward the lateral offset") \
  X(section_45_1, double, LENGTH, "net section of side 1 at the 45-degree hole-edge point") \
  X(h_av, double, LENGTH, "weighted average section for transverse load") \
  X(hav_over_d, double, NONE, "h_av / D, the area ratio Aav / Abr") \
  X(e_dist, double, LENGTH, "distance e from the hole centre to the free end") \
  X(a_dist, double, LENGTH, "distance a from the hole edge to the free end") \
  X(kbr, double, NONE, "bearing efficiency factor") \
  X(kbr_ftu, double, STRESS, "effective bearing factor times ftu") \
  X(p_bru, double, FORCE, "shear-bearing allowable load") \
  X(kbr_regime, double, CODE, "short-edge regime") \
  X(kbr_basis, double, CODE, "strength basis of the shear-bearing allowable") \
  X(kt, double, NONE, "net-tension efficiency factor") \
  X(kt_ftu, double, STRESS, "tension factor times ftu") \
  X(p_tu, double, FORCE, "net-tension allowable load") \
  X(kt_basis, double, CODE, "strength basis of the net-tension allowable") \
  X(yield_ratio, double, NONE, "fty / ftu clamped to 0.6 .. 1.0") \
  X(ductility_ratio, double, NONE, "ftu / (ductility_k1 x ductility_k2), unclamped") \
  X(ktr, double, NONE, "reported transverse factor (yield curve on yield basis)") \
  X(ktr_ftu, double, STRESS, "ultimate-curve transverse factor times ftu") \
  X(p_tru, double, FORCE, "transverse allowable load") \
  X(ktr_basis, double, CODE, "strength basis of the transverse allowable") \
  X(p_axial, double, FORCE, "governing axial allowable load") \
  X(axial_mode, double, CODE, "governing axial allowable") \
  X(r_axial, double, NONE, "axial load ratio") \
  X(r_transverse, double, NONE, "transverse load ratio") \
  X(margin, double, NONE, "margin of safety under the combined load") \
  X(margin_case, double, CODE, "load ratio that gave the margin") \
  X(side1_flank, double, CODE, "how ligament 1 was measured") \
  X(reserved_a, double, NONE, "reserved, always 0.0") \
  X(side2_flank, double, CODE, "how ligament 2 was measured") \
  X(head_case, double, CODE, "construction that gave head_section") \
  X(reserved_b, double, NONE, "reserved, always 0.0")

#endif  /* TARVEX_LUG_FIELDS_H */
