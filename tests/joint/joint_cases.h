// Joints for the tests and the validation page: the published double-shear
// example and lugs built from a few numbers.
#ifndef TARVEX_TESTS_JOINT_JOINT_CASES_H
#define TARVEX_TESTS_JOINT_JOINT_CASES_H

#include "tarvex/lug_c.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_joint.h"

namespace tarvex_test {

// A lug with its hole at the head's arc centre: width 2R, e = R.
inline tarvex_lug_inputs RoundLug(double ftu, double fty, double modulus,
                                  double elongation, double head_radius,
                                  double thickness) {
  tarvex_lug_inputs in = tarvex_lug_default_inputs();
  in.ftu = ftu;
  in.fty = fty;
  in.ductility_k1 = modulus;
  in.ductility_k2 = elongation;
  in.head_radius = head_radius;
  in.thickness = thickness;
  return in;
}

// The published double-shear example: 15 kip at 0 degrees, fitting factor
// 1.15; inner lug t2 0.5, W 1.5, e 0.75, bushed (Db 0.65, Fcy 109 ksi);
// outer lugs t1 0.25; gap 0.02; pin D 0.5, Fsu 75 ksi, Mult 2.21 in-kip;
// lugs Ftu/Fty 81/72 ksi. The example gives no outline of the outer lugs
// and no modulus or elongation: the outer lugs here have the inner lug's
// outline, and the material E 10,300 ksi with 7 % elongation.
inline tarvex_lug_joint_inputs PublishedJoint() {
  tarvex_lug_joint_inputs j = tarvex_lug_joint_default_inputs();
  j.inner = RoundLug(81, 72, 10300, 0.07, 0.75, 0.5);
  j.outer = RoundLug(81, 72, 10300, 0.07, 0.75, 0.25);
  j.inner_bushing.outside_dia = 0.65;
  j.inner_bushing.fcy = 109;
  j.pin_dia = 0.5;
  j.pin_fsu = 75;
  j.pin_moment_ultimate = 2.21;
  j.gap = 0.02;
  j.peaking_mode = TARVEX_LUG_PEAKING_GIVEN;
  j.peaking_factor = 0.43;
  j.load_mode = TARVEX_LUG_LOAD_BY_MAGNITUDE;
  j.load_magnitude_in = 15;
  j.load_angle_in = 0;
  j.fitting_factor = 1.15;
  return j;
}

}  // namespace tarvex_test

#endif  // TARVEX_TESTS_JOINT_JOINT_CASES_H
