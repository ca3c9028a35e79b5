// C interface: forwards to the C++ functions and to the one analysis, so
// both give the same bits.
#include "tarvex/lug_c.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "analysis/lug_analysis.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_fields.h"
#include "tarvex/lug_fields.hpp"

namespace {

using Tarvex::LugBearTarvex;
using Record = LugBearTarvex::lug_data;

// The C record is the C++ record field for field: same size, same offsets,
// same types, so one is returned as the other by a bit copy.
static_assert(sizeof(tarvex_lug_result) == sizeof(Record));
static_assert(alignof(tarvex_lug_result) == alignof(Record));
static_assert(std::is_trivially_copyable_v<tarvex_lug_result>);
static_assert(std::is_same_v<decltype(tarvex_lug_result::load_mode), std::int32_t>);
// Every field of the one list (lug_fields.h) sits in the C record at the
// offset of the C++ record, and the list walks both records in order.
#define TARVEX_SAME_OFFSET(name, type, unit, meaning)                 \
  static_assert(offsetof(tarvex_lug_result, name) == offsetof(Record, name)); \
  static_assert(std::is_same_v<decltype(tarvex_lug_result::name), type>);
TARVEX_LUG_RECORD_LIST(TARVEX_SAME_OFFSET)
#undef TARVEX_SAME_OFFSET

// The lists name the structs' fields in declaration order, no field left out.
template <typename Struct>
constexpr bool InDeclarationOrder(std::initializer_list<std::size_t> offsets,
                                  std::size_t last_size) {
  std::size_t expected = 0;
  for (const std::size_t offset : offsets) {
    if (offset < expected) return false;
    expected = offset + 1;
  }
  return offsets.size() > 0 && *(offsets.end() - 1) + last_size <= sizeof(Struct);
}
#define TARVEX_OFFSET_OF_RESULT(name, ...) offsetof(tarvex_lug_result, name),
#define TARVEX_OFFSET_OF_INPUT(name, ...) offsetof(tarvex_lug_inputs, name),
#define TARVEX_COUNT(...) +1
static_assert(InDeclarationOrder<tarvex_lug_result>(
    {TARVEX_LUG_RECORD_LIST(TARVEX_OFFSET_OF_RESULT)}, sizeof(double)));
static_assert(InDeclarationOrder<tarvex_lug_inputs>(
    {TARVEX_LUG_INPUT_LIST(TARVEX_OFFSET_OF_INPUT)}, sizeof(double)));
static_assert(0 TARVEX_LUG_RECORD_LIST(TARVEX_COUNT) == TARVEX_LUG_RECORD_COUNT);
static_assert(0 TARVEX_LUG_INPUT_LIST(TARVEX_COUNT) == TARVEX_LUG_INPUT_COUNT);
// The int32 load_mode is padded to the alignment of its double neighbours.
static_assert(sizeof(tarvex_lug_result) == TARVEX_LUG_RECORD_COUNT * sizeof(double));
#undef TARVEX_OFFSET_OF_RESULT
#undef TARVEX_OFFSET_OF_INPUT
#undef TARVEX_COUNT

// Each input of the list has the type the list gives it.
#define TARVEX_INPUT_TYPE(name, type, ...) \
  static_assert(std::is_same_v<decltype(tarvex_lug_inputs::name), type>);
TARVEX_LUG_INPUT_LIST(TARVEX_INPUT_TYPE)
#undef TARVEX_INPUT_TYPE

}  // namespace

extern "C" {

tarvex_lug_inputs tarvex_lug_default_inputs(void) {
  // From the one list: a required input is NaN, every other its default.
  constexpr double kRequired = std::numeric_limits<double>::quiet_NaN();
  tarvex_lug_inputs in{};
  for (const Tarvex::InputEntry& f : Tarvex::kInputEntries) {
    if (f.real != nullptr) {
      in.*f.real = f.required ? kRequired : f.default_value;
    } else {
      in.*f.integer = static_cast<std::int32_t>(f.default_value);
    }
  }
  return in;
}

tarvex_lug_result tarvex_lug_analyze_inputs(const tarvex_lug_inputs* in) {
  if (in == nullptr) {
    const tarvex_lug_inputs defaults = tarvex_lug_default_inputs();
    return Tarvex::detail::AnalyzeInputs(defaults);
  }
  return Tarvex::detail::AnalyzeInputs(*in);
}

size_t tarvex_lug_analyze_batch(const tarvex_lug_inputs* inputs,
                                 tarvex_lug_result* results, size_t count) {
  if (inputs == nullptr || results == nullptr) return 0;
  Tarvex::detail::AnalyzeBatch(inputs, results, count);
  return count;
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
  // The positional arguments are the inputs by name, in the order of the
  // one list of inputs.
#define TARVEX_ARGUMENT(name, ...) name,
  const tarvex_lug_inputs in{TARVEX_LUG_INPUT_LIST(TARVEX_ARGUMENT)};
#undef TARVEX_ARGUMENT
  return Tarvex::detail::AnalyzeInputs(in);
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
