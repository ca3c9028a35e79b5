// A family of realistic lugs shared by the benchmarks and the instruction
// count: the worked lug with its strengths, hole offsets, flank angles, head
// radius, load angle and way of loading varied from one lug to the next, so
// that nothing is hoisted out of a loop and every branch of the geometry and
// of the curves is taken.
#ifndef TARVEX_BENCH_LUG_FAMILY_H
#define TARVEX_BENCH_LUG_FAMILY_H

#include <cstddef>
#include <vector>

#include "tarvex/lug_c.h"

namespace Tarvex::bench {

// Lug i of the family, all 38 inputs.
inline tarvex_lug_inputs FamilyLug(std::size_t i) {
  const double u = static_cast<double>(i % 997) / 997.0;
  const double v = static_cast<double>(i % 101) / 101.0;
  const double w = static_cast<double>(i % 13) / 13.0;
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  in.ftu = 100.0;
  in.fty = 55.0 + 50.0 * u;                 // yield ratio 0.55 to 1.05
  in.ductility_k1 = 10000.0;
  in.ductility_k2 = 0.01 + 0.05 * w;        // ductility ratio 0.16 to 1
  in.ftu_factor_bearing = 1.0;
  in.ftu_factor_tension = 1.0;
  in.fty_factor_bearing = 1.0;
  in.fty_factor_tension = 1.0;
  in.hole_dia = 1.0;
  in.head_radius = 0.9 + 0.6 * w;           // e/D 0.6 to 2.4
  in.thickness = 0.5;
  in.hole_offset_axial = -0.3 + 1.2 * v;
  in.hole_offset_lateral = 0.1 * (v - 0.5); // toward either side
  in.side_angle_1 = -15.0 + 40.0 * u;       // converging and widening flanks
  in.side_angle_2 = 30.0 - 40.0 * v;
  in.margin_factor_1 = 1.15;
  in.margin_factor_2 = 1.1;
  in.load_mode = i % 4 == 3 ? 1 : 0;        // by components one lug in four
  in.load_magnitude_in = 22.0;
  in.load_angle_in = 5.0 + 80.0 * u;
  in.load_axial_in = 20.0 * (1.0 - u);
  in.load_transverse_in = 20.0 * u;
  in.kbr_adjust_pct = 0.0;
  in.kt_adjust_pct = 0.0;
  in.ktr_adjust_pct = 0.0;
  in.geometry_mode = 0;
  in.k_override_mode = 0;
  return in;
}

inline std::vector<tarvex_lug_inputs> Family(std::size_t count) {
  std::vector<tarvex_lug_inputs> lugs(count);
  for (std::size_t i = 0; i < count; ++i) lugs[i] = FamilyLug(i);
  return lugs;
}

}  // namespace Tarvex::bench

#endif  // TARVEX_BENCH_LUG_FAMILY_H
