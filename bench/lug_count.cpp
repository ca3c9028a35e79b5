// A fixed run of the analysis for counting instructions under callgrind:
//
//   valgrind --tool=callgrind bench/tarvex_count 100000
//   callgrind_annotate --inclusive=yes callgrind.out.<pid>
//
// The inclusive count of Tarvex::LugBearTarvex::main (and of the C entries)
// divided by the number of lugs is the cost of one complete analysis. The
// lugs are the benchmarks' family (lug_family.h), built before the timed
// part so that their making is not counted in the analysis.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lug_family.h"
#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"

namespace {

using Record = Tarvex::LugBearTarvex::lug_data;

// Every input by its position in the exported call.
[[gnu::noinline]] Record ThroughMain(const tarvex_lug_inputs& in) {
  return Tarvex::LugBearTarvex::main(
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
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count =
      argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  const std::vector<tarvex_lug_inputs> lugs = Tarvex::bench::Family(count);
  std::vector<Record> out(count);
  std::vector<tarvex_lug_result> c_out(count);
  double sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = ThroughMain(lugs[i]);
    sum += out[i].margin;
  }
  for (std::size_t i = 0; i < count; ++i) {
    c_out[i] = tarvex_lug_analyze_inputs(&lugs[i]);
  }
  tarvex_lug_analyze_batch(lugs.data(), c_out.data(), count);
  std::printf("%zu lugs, sum of margins %.17g\n", count, sum);
  return 0;
}
