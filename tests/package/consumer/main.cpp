// Runs the worked lug through the C++ entry and through both C entries,
// checks that the three records agree bit for bit and prints the margin.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"

namespace {

using Record = Tarvex::LugBearTarvex::lug_data;
static_assert(sizeof(Record) == sizeof(tarvex_lug_result), "one layout");

// Same bits in every field; the padding after load_mode is not compared.
bool SameRecord(const void* a, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  const std::size_t gap = offsetof(Record, load_mode) + sizeof(std::int32_t);
  const std::size_t next = offsetof(Record, load_magnitude);
  return std::memcmp(x, y, gap) == 0 &&
         std::memcmp(x + next, y + next, sizeof(Record) - next) == 0;
}

}  // namespace

int main() {
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  in.ftu = 100.0;
  in.fty = 72.0;
  in.ductility_k1 = 10000.0;
  in.ductility_k2 = 0.03;
  in.hole_dia = 1.0;
  in.head_radius = 1.2;
  in.thickness = 0.5;
  in.hole_offset_axial = 0.17;
  in.side_angle_1 = 10.0;
  in.side_angle_2 = 10.0;
  in.margin_factor_1 = 1.15;
  in.margin_factor_2 = 1.1;
  in.load_mode = 1;
  in.load_axial_in = 20.0;
  in.load_transverse_in = 8.0;

  const tarvex_lug_result by_struct = tarvex_lug_analyze_inputs(&in);
  const tarvex_lug_result by_position = tarvex_lug_analyze(
      in.ftu, in.fty, in.ductility_k1, in.ductility_k2, in.ftu_factor_bearing,
      in.ftu_factor_tension, in.fty_factor_bearing, in.fty_factor_tension,
      in.hole_dia, in.head_radius, in.thickness, in.hole_offset_axial,
      in.hole_offset_lateral, in.side_angle_1, in.side_angle_2,
      in.margin_factor_1, in.margin_factor_2, in.load_mode,
      in.load_magnitude_in, in.load_angle_in, in.load_axial_in,
      in.load_transverse_in, in.kbr_adjust_pct, in.kt_adjust_pct,
      in.ktr_adjust_pct, in.geometry_mode, in.k_override_mode,
      in.user_ligament_1, in.user_section_45_2, in.user_ligament_2,
      in.user_head_section, in.user_section_45_1, in.user_a_dist,
      in.user_e_dist, in.user_width, in.kbr_override, in.kt_override,
      in.ktr_override);
  const Record by_class = Tarvex::LugBearTarvex::main(
      in.ftu, in.fty, in.ductility_k1, in.ductility_k2, in.ftu_factor_bearing,
      in.ftu_factor_tension, in.fty_factor_bearing, in.fty_factor_tension,
      in.hole_dia, in.head_radius, in.thickness, in.hole_offset_axial,
      in.hole_offset_lateral, in.side_angle_1, in.side_angle_2,
      in.margin_factor_1, in.margin_factor_2, in.load_mode,
      in.load_magnitude_in, in.load_angle_in, in.load_axial_in,
      in.load_transverse_in, in.kbr_adjust_pct, in.kt_adjust_pct,
      in.ktr_adjust_pct, in.geometry_mode, in.k_override_mode,
      in.user_ligament_1, in.user_section_45_2, in.user_ligament_2,
      in.user_head_section, in.user_section_45_1, in.user_a_dist,
      in.user_e_dist, in.user_width, in.kbr_override, in.kt_override,
      in.ktr_override);

  if (!SameRecord(&by_struct, &by_position) ||
      !SameRecord(&by_struct, &by_class)) {
    std::fprintf(stderr, "the C and C++ entries disagree\n");
    return 1;
  }
  std::printf("margin of safety: %.6f\n", by_class.margin);
  return 0;
}
