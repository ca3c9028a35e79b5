// C interface: forwards to the C++ functions, so both give the same bits.
#include "tarvex/lug_c.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "tarvex/lug_bear_tarvex.h"

namespace {

using Tarvex::LugBearTarvex;
using Record = LugBearTarvex::lug_data;

// The C record is the C++ record field for field: same size, same offsets,
// same types, so one is returned as the other by a bit copy.
static_assert(sizeof(tarvex_lug_result) == sizeof(Record));
static_assert(alignof(tarvex_lug_result) == alignof(Record));
static_assert(std::is_trivially_copyable_v<tarvex_lug_result>);
static_assert(std::is_same_v<decltype(tarvex_lug_result::load_mode), std::int32_t>);
static_assert(offsetof(tarvex_lug_result, ftu) == offsetof(Record, ftu));
static_assert(offsetof(tarvex_lug_result, fty) == offsetof(Record, fty));
static_assert(offsetof(tarvex_lug_result, ductility_k1) == offsetof(Record, ductility_k1));
static_assert(offsetof(tarvex_lug_result, ductility_k2) == offsetof(Record, ductility_k2));
static_assert(offsetof(tarvex_lug_result, ftu_factor_bearing) == offsetof(Record, ftu_factor_bearing));
static_assert(offsetof(tarvex_lug_result, ftu_factor_tension) == offsetof(Record, ftu_factor_tension));
static_assert(offsetof(tarvex_lug_result, fty_factor_bearing) == offsetof(Record, fty_factor_bearing));
static_assert(offsetof(tarvex_lug_result, fty_factor_tension) == offsetof(Record, fty_factor_tension));
static_assert(offsetof(tarvex_lug_result, hole_dia) == offsetof(Record, hole_dia));
static_assert(offsetof(tarvex_lug_result, head_radius) == offsetof(Record, head_radius));
static_assert(offsetof(tarvex_lug_result, thickness) == offsetof(Record, thickness));
static_assert(offsetof(tarvex_lug_result, hole_offset_axial) == offsetof(Record, hole_offset_axial));
static_assert(offsetof(tarvex_lug_result, hole_offset_lateral) == offsetof(Record, hole_offset_lateral));
static_assert(offsetof(tarvex_lug_result, side_angle_1) == offsetof(Record, side_angle_1));
static_assert(offsetof(tarvex_lug_result, side_angle_2) == offsetof(Record, side_angle_2));
static_assert(offsetof(tarvex_lug_result, margin_factor_1) == offsetof(Record, margin_factor_1));
static_assert(offsetof(tarvex_lug_result, margin_factor_2) == offsetof(Record, margin_factor_2));
static_assert(offsetof(tarvex_lug_result, kbr_adjust_pct) == offsetof(Record, kbr_adjust_pct));
static_assert(offsetof(tarvex_lug_result, kt_adjust_pct) == offsetof(Record, kt_adjust_pct));
static_assert(offsetof(tarvex_lug_result, ktr_adjust_pct) == offsetof(Record, ktr_adjust_pct));
static_assert(offsetof(tarvex_lug_result, load_mode) == offsetof(Record, load_mode));
static_assert(offsetof(tarvex_lug_result, load_magnitude) == offsetof(Record, load_magnitude));
static_assert(offsetof(tarvex_lug_result, load_angle) == offsetof(Record, load_angle));
static_assert(offsetof(tarvex_lug_result, load_axial) == offsetof(Record, load_axial));
static_assert(offsetof(tarvex_lug_result, load_transverse) == offsetof(Record, load_transverse));
static_assert(offsetof(tarvex_lug_result, width) == offsetof(Record, width));
static_assert(offsetof(tarvex_lug_result, a_over_d) == offsetof(Record, a_over_d));
static_assert(offsetof(tarvex_lug_result, d_over_w) == offsetof(Record, d_over_w));
static_assert(offsetof(tarvex_lug_result, d_over_t) == offsetof(Record, d_over_t));
static_assert(offsetof(tarvex_lug_result, e_over_d) == offsetof(Record, e_over_d));
static_assert(offsetof(tarvex_lug_result, ligament_1) == offsetof(Record, ligament_1));
static_assert(offsetof(tarvex_lug_result, section_45_2) == offsetof(Record, section_45_2));
static_assert(offsetof(tarvex_lug_result, ligament_2) == offsetof(Record, ligament_2));
static_assert(offsetof(tarvex_lug_result, head_section) == offsetof(Record, head_section));
static_assert(offsetof(tarvex_lug_result, section_45_1) == offsetof(Record, section_45_1));
static_assert(offsetof(tarvex_lug_result, h_av) == offsetof(Record, h_av));
static_assert(offsetof(tarvex_lug_result, hav_over_d) == offsetof(Record, hav_over_d));
static_assert(offsetof(tarvex_lug_result, e_dist) == offsetof(Record, e_dist));
static_assert(offsetof(tarvex_lug_result, a_dist) == offsetof(Record, a_dist));
static_assert(offsetof(tarvex_lug_result, kbr) == offsetof(Record, kbr));
static_assert(offsetof(tarvex_lug_result, kbr_ftu) == offsetof(Record, kbr_ftu));
static_assert(offsetof(tarvex_lug_result, p_bru) == offsetof(Record, p_bru));
static_assert(offsetof(tarvex_lug_result, kbr_regime) == offsetof(Record, kbr_regime));
static_assert(offsetof(tarvex_lug_result, kbr_basis) == offsetof(Record, kbr_basis));
static_assert(offsetof(tarvex_lug_result, kt) == offsetof(Record, kt));
static_assert(offsetof(tarvex_lug_result, kt_ftu) == offsetof(Record, kt_ftu));
static_assert(offsetof(tarvex_lug_result, p_tu) == offsetof(Record, p_tu));
static_assert(offsetof(tarvex_lug_result, kt_basis) == offsetof(Record, kt_basis));
static_assert(offsetof(tarvex_lug_result, yield_ratio) == offsetof(Record, yield_ratio));
static_assert(offsetof(tarvex_lug_result, ductility_ratio) == offsetof(Record, ductility_ratio));
static_assert(offsetof(tarvex_lug_result, ktr) == offsetof(Record, ktr));
static_assert(offsetof(tarvex_lug_result, ktr_ftu) == offsetof(Record, ktr_ftu));
static_assert(offsetof(tarvex_lug_result, p_tru) == offsetof(Record, p_tru));
static_assert(offsetof(tarvex_lug_result, ktr_basis) == offsetof(Record, ktr_basis));
static_assert(offsetof(tarvex_lug_result, p_axial) == offsetof(Record, p_axial));
static_assert(offsetof(tarvex_lug_result, axial_mode) == offsetof(Record, axial_mode));
static_assert(offsetof(tarvex_lug_result, r_axial) == offsetof(Record, r_axial));
static_assert(offsetof(tarvex_lug_result, r_transverse) == offsetof(Record, r_transverse));
static_assert(offsetof(tarvex_lug_result, margin) == offsetof(Record, margin));
static_assert(offsetof(tarvex_lug_result, margin_case) == offsetof(Record, margin_case));
static_assert(offsetof(tarvex_lug_result, side1_flank) == offsetof(Record, side1_flank));
static_assert(offsetof(tarvex_lug_result, reserved_a) == offsetof(Record, reserved_a));
static_assert(offsetof(tarvex_lug_result, side2_flank) == offsetof(Record, side2_flank));
static_assert(offsetof(tarvex_lug_result, head_case) == offsetof(Record, head_case));
static_assert(offsetof(tarvex_lug_result, reserved_b) == offsetof(Record, reserved_b));

}  // namespace

extern "C" {

tarvex_lug_inputs tarvex_lug_default_inputs(void) {
  constexpr double kRequired = std::numeric_limits<double>::quiet_NaN();
  tarvex_lug_inputs in{};  // every other value 0
  in.ftu = kRequired;
  in.fty = kRequired;
  in.ductility_k1 = kRequired;
  in.ductility_k2 = kRequired;
  in.hole_dia = kRequired;
  in.head_radius = kRequired;
  in.thickness = kRequired;
  in.load_magnitude_in = kRequired;
  in.load_angle_in = kRequired;
  in.load_axial_in = kRequired;
  in.load_transverse_in = kRequired;
  in.ftu_factor_bearing = 1.0;
  in.ftu_factor_tension = 1.0;
  in.fty_factor_bearing = 1.0;
  in.fty_factor_tension = 1.0;
  in.margin_factor_1 = 1.0;
  in.margin_factor_2 = 1.0;
  return in;
}

tarvex_lug_result tarvex_lug_analyze_inputs(const tarvex_lug_inputs* in) {
  return tarvex_lug_analyze(in->ftu, in->fty, in->ductility_k1, in->ductility_k2, in->ftu_factor_bearing, in->ftu_factor_tension, in->fty_factor_bearing, in->fty_factor_tension, in->hole_dia, in->head_radius, in->thickness, in->hole_offset_axial, in->hole_offset_lateral, in->side_angle_1, in->side_angle_2, in->margin_factor_1, in->margin_factor_2, in->load_mode, in->load_magnitude_in, in->load_angle_in, in->load_axial_in, in->load_transverse_in, in->kbr_adjust_pct, in->kt_adjust_pct, in->ktr_adjust_pct, in->geometry_mode, in->k_override_mode, in->user_ligament_1, in->user_section_45_2, in->user_ligament_2, in->user_head_section, in->user_section_45_1, in->user_a_dist, in->user_e_dist, in->user_width, in->kbr_override, in->kt_override, in->ktr_override);
}

tarvex_lug_result tarvex_lug_analyze(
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
    double ktr_override) {
  return std::bit_cast<tarvex_lug_result>(LugBearTarvex::main(
      ftu, fty, ductility_k1, ductility_k2, ftu_factor_bearing, ftu_factor_tension, fty_factor_bearing, fty_factor_tension, hole_dia, head_radius, thickness, hole_offset_axial, hole_offset_lateral, side_angle_1, side_angle_2, margin_factor_1, margin_factor_2, load_mode, load_magnitude_in, load_angle_in, load_axial_in, load_transverse_in, kbr_adjust_pct, kt_adjust_pct, ktr_adjust_pct, geometry_mode, k_override_mode, user_ligament_1, user_section_45_2, user_ligament_2, user_head_section, user_section_45_1, user_a_dist, user_e_dist, user_width, kbr_override, kt_override, ktr_override));
}

double tarvex_lug_kbearing(double e_over_d, double ftu, double fty,
                           double kbr_adjust_pct, double a_dist,
                           double hole_dia, double thickness,
                           double ftu_factor_bearing,
                           double fty_factor_bearing, int32_t item,
                           int32_t k_override_mode, double kbr_override) {
  return LugBearTarvex::Kbearing(e_over_d, ftu, fty, kbr_adjust_pct, a_dist,
                                 hole_dia, thickness, ftu_factor_bearing,
                                 fty_factor_bearing, item, k_override_mode,
                                 kbr_override);
}

double tarvex_lug_ktension(double d_over_w, double ftu, double fty,
                           double kt_adjust_pct, double width,
                           double hole_dia, double thickness,
                           double ductility_k1, double ductility_k2,
                           double ftu_factor_tension,
                           double fty_factor_tension, int32_t item,
                           int32_t k_override_mode, double kt_override) {
  return LugBearTarvex::KTension(d_over_w, ftu, fty, kt_adjust_pct, width,
                                 hole_dia, thickness, ductility_k1,
                                 ductility_k2, ftu_factor_tension,
                                 fty_factor_tension, item, k_override_mode,
                                 kt_override);
}

double tarvex_lug_ktran(double e_over_d, double hav_over_d, double ftu,
                        double fty, double ktr_adjust_pct, double a_dist,
                        double hole_dia, double thickness,
                        double ftu_factor_bearing, double fty_factor_bearing,
                        int32_t item, int32_t k_override_mode,
                        double ktr_override) {
  return LugBearTarvex::KTran(e_over_d, hav_over_d, ftu, fty, ktr_adjust_pct,
                              a_dist, hole_dia, thickness, ftu_factor_bearing,
                              fty_factor_bearing, item, k_override_mode,
                              ktr_override);
}

}  // extern "C"
