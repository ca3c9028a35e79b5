// Inputs of one analysis by name, for tests that call the complete analysis.
#ifndef TARVEX_TESTS_ANALYSIS_INPUTS_H
#define TARVEX_TESTS_ANALYSIS_INPUTS_H

#include "tarvex/lug_bear_tarvex.h"
#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.h"

namespace tarvex_test {

// The worked lug: a 1.0 hole in a 0.5 thick lug with a 1.2 head radius, the
// hole 0.17 toward the base, both flanks at 10 degrees, loaded by 20 axial and
// 8 transverse; ftu 100, fty 72.
inline tarvex_lug_inputs WorkedLug() {
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  in.ftu = 100;
  in.fty = 72;
  in.ductility_k1 = 10000;
  in.ductility_k2 = 0.03;
  in.hole_dia = 1;
  in.head_radius = 1.2;
  in.thickness = 0.5;
  in.hole_offset_axial = 0.17;
  in.side_angle_1 = 10;
  in.side_angle_2 = 10;
  in.margin_factor_1 = 1.15;
  in.margin_factor_2 = 1.1;
  in.load_mode = 1;
  in.load_magnitude_in = 0;
  in.load_angle_in = 0;
  in.load_axial_in = 20;
  in.load_transverse_in = 8;
  return in;
}

// The complete analysis through the C++ entry point, the inputs passed in
// the order of the library's list.
inline Tarvex::LugBearTarvex::lug_data Analyze(const tarvex_lug_inputs& in) {
#define TARVEX_MEMBER(name, ...) , in.name
  return [](int, auto... args) {
    return Tarvex::LugBearTarvex::main(args...);
  }(0 TARVEX_LUG_INPUT_LIST(TARVEX_MEMBER));
#undef TARVEX_MEMBER
}

}  // namespace tarvex_test

#endif  // TARVEX_TESTS_ANALYSIS_INPUTS_H
