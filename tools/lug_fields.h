// The 38 inputs and the 65 record fields of one lug analysis, by name: the
// names are the JSON keys and CSV column names of the tool, in the order of
// the positional call and of the record.
#ifndef TARVEX_TOOLS_LUG_FIELDS_H
#define TARVEX_TOOLS_LUG_FIELDS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tarvex/lug_c.h"

namespace tarvex_cli {

// How the inputs are grouped in --help and in the report.
enum class Group {
  kMaterial,
  kMultipliers,   // strength multipliers on the allowables
  kOutline,
  kMarginFactors,
  kLoad,
  kAdjustments,
  kModes,
  kCallerSection,  // read in geometry_mode 1
  kCallerFactors,  // read in k_override_mode 1
};

// One input: a double or an integer switch (int32) of tarvex_lug_inputs.
struct InputField {
  std::string_view name;
  double tarvex_lug_inputs::*real;            // null for a switch
  std::int32_t tarvex_lug_inputs::*integer;  // null for a double
  Group group;
  std::string_view meaning;

  bool IsSwitch() const { return integer != nullptr; }
};

namespace detail {
constexpr InputField Real(std::string_view name, double tarvex_lug_inputs::*m,
                          Group g, std::string_view meaning) {
  return {name, m, nullptr, g, meaning};
}
constexpr InputField Switch(std::string_view name,
                            std::int32_t tarvex_lug_inputs::*m, Group g,
                            std::string_view meaning) {
  return {name, nullptr, m, g, meaning};
}
}  // namespace detail

// In the order of tarvex_lug_inputs, which is the order of the positional
// call; a field's index here is its bit in Case::given.
inline constexpr std::array<InputField, 38> kInputs = [] {
  using detail::Real;
  using detail::Switch;
  using I = tarvex_lug_inputs;
  return std::array<InputField, 38>{{
      Real("ftu", &I::ftu, Group::kMaterial, "ultimate tensile strength (strength)"),
      Real("fty", &I::fty, Group::kMaterial, "tensile yield strength (strength)"),
      Real("ductility_k1", &I::ductility_k1, Group::kMaterial, "first factor of the ductility denominator"),
      Real("ductility_k2", &I::ductility_k2, Group::kMaterial, "second factor of the ductility denominator"),
      Real("ftu_factor_bearing", &I::ftu_factor_bearing, Group::kMultipliers, "multiplier on ultimate-basis bearing and transverse allowables"),
      Real("ftu_factor_tension", &I::ftu_factor_tension, Group::kMultipliers, "multiplier on the ultimate-basis net-tension allowable"),
      Real("fty_factor_bearing", &I::fty_factor_bearing, Group::kMultipliers, "multiplier on yield-basis bearing and transverse allowables"),
      Real("fty_factor_tension", &I::fty_factor_tension, Group::kMultipliers, "multiplier on the yield-basis net-tension allowable"),
      Real("hole_dia", &I::hole_dia, Group::kOutline, "hole diameter D (length)"),
      Real("head_radius", &I::head_radius, Group::kOutline, "outer radius R of the head (length)"),
      Real("thickness", &I::thickness, Group::kOutline, "lug thickness t (length)"),
      Real("hole_offset_axial", &I::hole_offset_axial, Group::kOutline, "hole offset p along the axis, + away from the free end (length)"),
      Real("hole_offset_lateral", &I::hole_offset_lateral, Group::kOutline, "hole offset q across the axis, + toward side 2 (length)"),
      Real("side_angle_1", &I::side_angle_1, Group::kOutline, "flank angle of side 1, + widening toward the base (degrees)"),
      Real("side_angle_2", &I::side_angle_2, Group::kOutline, "flank angle of side 2, + widening toward the base (degrees)"),
      Real("margin_factor_1", &I::margin_factor_1, Group::kMarginFactors, "first multiplier on the load ratio"),
      Real("margin_factor_2", &I::margin_factor_2, Group::kMarginFactors, "second multiplier on the load ratio"),
      Switch("load_mode", &I::load_mode, Group::kLoad, "0 magnitude and angle, 1 components, other: no load"),
      Real("load_magnitude_in", &I::load_magnitude_in, Group::kLoad, "load magnitude, read in load_mode 0 (load)"),
      Real("load_angle_in", &I::load_angle_in, Group::kLoad, "load angle from the lug axis, read in load_mode 0 (degrees)"),
      Real("load_axial_in", &I::load_axial_in, Group::kLoad, "axial load component, read in load_mode 1 (load)"),
      Real("load_transverse_in", &I::load_transverse_in, Group::kLoad, "transverse load component, read in load_mode 1 (load)"),
      Real("kbr_adjust_pct", &I::kbr_adjust_pct, Group::kAdjustments, "adjustment of the bearing factor (percent)"),
      Real("kt_adjust_pct", &I::kt_adjust_pct, Group::kAdjustments, "adjustment of the tension factor (percent)"),
      Real("ktr_adjust_pct", &I::ktr_adjust_pct, Group::kAdjustments, "adjustment of the transverse factors (percent)"),
      Switch("geometry_mode", &I::geometry_mode, Group::kModes, "1: the section dimensions are the caller's user_* values"),
      Switch("k_override_mode", &I::k_override_mode, Group::kModes, "1: the three *_override factors replace the curve values"),
      Real("user_ligament_1", &I::user_ligament_1, Group::kCallerSection, "caller's ligament_1 (length)"),
      Real("user_section_45_2", &I::user_section_45_2, Group::kCallerSection, "caller's section_45_2 (length)"),
      Real("user_ligament_2", &I::user_ligament_2, Group::kCallerSection, "caller's ligament_2 (length)"),
      Real("user_head_section", &I::user_head_section, Group::kCallerSection, "caller's head_section (length)"),
      Real("user_section_45_1", &I::user_section_45_1, Group::kCallerSection, "caller's section_45_1 (length)"),
      Real("user_a_dist", &I::user_a_dist, Group::kCallerSection, "caller's a, hole edge to free end (length)"),
      Real("user_e_dist", &I::user_e_dist, Group::kCallerSection, "caller's e, hole centre to free end (length)"),
      Real("user_width", &I::user_width, Group::kCallerSection, "caller's width W (length)"),
      Real("kbr_override", &I::kbr_override, Group::kCallerFactors, "caller's bearing factor"),
      Real("kt_override", &I::kt_override, Group::kCallerFactors, "caller's tension factor"),
      Real("ktr_override", &I::ktr_override, Group::kCallerFactors, "caller's transverse factor"),
  }};
}();

// Index of an input by name, or kInputs.size() when there is none.
constexpr std::size_t InputIndex(std::string_view name) {
  for (std::size_t i = 0; i < kInputs.size(); ++i) {
    if (kInputs[i].name == name) return i;
  }
  return kInputs.size();
}

inline constexpr std::size_t kLoadMode = InputIndex("load_mode");
inline constexpr std::size_t kLoadMagnitude = InputIndex("load_magnitude_in");
inline constexpr std::size_t kLoadAngle = InputIndex("load_angle_in");
inline constexpr std::size_t kLoadAxial = InputIndex("load_axial_in");
inline constexpr std::size_t kLoadTransverse = InputIndex("load_transverse_in");
inline constexpr std::size_t kGeometryMode = InputIndex("geometry_mode");
inline constexpr std::size_t kOverrideMode = InputIndex("k_override_mode");
static_assert(kLoadMode < kInputs.size() && kLoadMagnitude < kInputs.size() &&
              kLoadAngle < kInputs.size() && kLoadAxial < kInputs.size() &&
              kLoadTransverse < kInputs.size() &&
              kGeometryMode < kInputs.size() && kOverrideMode < kInputs.size());

// One field of the result record: every field is a double except load_mode.
struct RecordField {
  std::string_view name;
  double tarvex_lug_result::*real;            // null for load_mode
  std::int32_t tarvex_lug_result::*integer;  // null for a double
};

// In record order (slots 0 to 64).
inline constexpr std::array<RecordField, 65> kRecord = [] {
  using R = tarvex_lug_result;
#define TARVEX_D(name) RecordField{#name, &R::name, nullptr}
  return std::array<RecordField, 65>{{
      TARVEX_D(ftu), TARVEX_D(fty), TARVEX_D(ductility_k1),
      TARVEX_D(ductility_k2), TARVEX_D(ftu_factor_bearing),
      TARVEX_D(ftu_factor_tension), TARVEX_D(fty_factor_bearing),
      TARVEX_D(fty_factor_tension), TARVEX_D(hole_dia), TARVEX_D(head_radius),
      TARVEX_D(thickness), TARVEX_D(hole_offset_axial),
      TARVEX_D(hole_offset_lateral), TARVEX_D(side_angle_1),
      TARVEX_D(side_angle_2), TARVEX_D(margin_factor_1),
      TARVEX_D(margin_factor_2), TARVEX_D(kbr_adjust_pct),
      TARVEX_D(kt_adjust_pct), TARVEX_D(ktr_adjust_pct),
      RecordField{"load_mode", nullptr, &R::load_mode},
      TARVEX_D(load_magnitude), TARVEX_D(load_angle), TARVEX_D(load_axial),
      TARVEX_D(load_transverse), TARVEX_D(width), TARVEX_D(a_over_d),
      TARVEX_D(d_over_w), TARVEX_D(d_over_t), TARVEX_D(e_over_d),
      TARVEX_D(ligament_1), TARVEX_D(section_45_2), TARVEX_D(ligament_2),
      TARVEX_D(head_section), TARVEX_D(section_45_1), TARVEX_D(h_av),
      TARVEX_D(hav_over_d), TARVEX_D(e_dist), TARVEX_D(a_dist), TARVEX_D(kbr),
      TARVEX_D(kbr_ftu), TARVEX_D(p_bru), TARVEX_D(kbr_regime),
      TARVEX_D(kbr_basis), TARVEX_D(kt), TARVEX_D(kt_ftu), TARVEX_D(p_tu),
      TARVEX_D(kt_basis), TARVEX_D(yield_ratio), TARVEX_D(ductility_ratio),
      TARVEX_D(ktr), TARVEX_D(ktr_ftu), TARVEX_D(p_tru), TARVEX_D(ktr_basis),
      TARVEX_D(p_axial), TARVEX_D(axial_mode), TARVEX_D(r_axial),
      TARVEX_D(r_transverse), TARVEX_D(margin), TARVEX_D(margin_case),
      TARVEX_D(side1_flank), TARVEX_D(reserved_a), TARVEX_D(side2_flank),
      TARVEX_D(head_case), TARVEX_D(reserved_b),
  }};
#undef TARVEX_D
}();

}  // namespace tarvex_cli

#endif  // TARVEX_TOOLS_LUG_FIELDS_H
