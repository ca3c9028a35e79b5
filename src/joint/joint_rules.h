// The joint's inputs by position, shared by the check and the sentences of
// its findings.
#ifndef TARVEX_SRC_JOINT_JOINT_RULES_H
#define TARVEX_SRC_JOINT_JOINT_RULES_H

#include "tarvex/lug_joint.h"

namespace Tarvex::detail {

// The joint's own inputs (not the lugs'), in the order of
// tarvex_lug_joint_input_name.
#define TARVEX_LUG_JOINT_INPUT_LIST(X)                                  \
  X(pin_dia, pin_dia) X(pin_fsu, pin_fsu) X(pin_ftu, pin_ftu)           \
  X(pin_moment_ultimate, pin_moment_ultimate)                           \
  X(pin_bending_factor, pin_bending_factor) X(gap, gap)                 \
  X(peaking_factor, peaking_factor)                                     \
  X(load_magnitude_in, load_magnitude_in)                               \
  X(load_angle_in, load_angle_in) X(load_axial_in, load_axial_in)       \
  X(load_transverse_in, load_transverse_in)                             \
  X(fitting_factor, fitting_factor) X(ultimate_factor, ultimate_factor) \
  X(inner_bushing.outside_dia, inner_bushing.outside_dia)               \
  X(inner_bushing.fcy, inner_bushing.fcy)                               \
  X(inner_bushing.length_on_pin, inner_bushing.length_on_pin)           \
  X(inner_bushing.length_on_lug, inner_bushing.length_on_lug)           \
  X(outer_bushing.outside_dia, outer_bushing.outside_dia)               \
  X(outer_bushing.fcy, outer_bushing.fcy)                               \
  X(outer_bushing.length_on_pin, outer_bushing.length_on_pin)           \
  X(outer_bushing.length_on_lug, outer_bushing.length_on_lug)

// Positions in the list above.
enum JointInput : int {
  kJointPinDia,
  kJointPinFsu,
  kJointPinFtu,
  kJointPinMoment,
  kJointPinBendingFactor,
  kJointGap,
  kJointPeakingFactor,
  kJointLoadMagnitude,
  kJointLoadAngle,
  kJointLoadAxial,
  kJointLoadTransverse,
  kJointFittingFactor,
  kJointUltimateFactor,
  kJointInnerBushingOutsideDia,
  kJointInnerBushingFcy,
  kJointInnerBushingLengthOnPin,
  kJointInnerBushingLengthOnLug,
  kJointOuterBushingOutsideDia,
  kJointOuterBushingFcy,
  kJointOuterBushingLengthOnPin,
  kJointOuterBushingLengthOnLug,
  kJointInputCount
};

// The value of joint input `i`.
inline double JointInputValue(const tarvex_lug_joint_inputs& in,
                              int i) noexcept {
  int position = 0;
#define TARVEX_JOINT_VALUE(name, member) \
  if (position++ == i) return in.member;
  TARVEX_LUG_JOINT_INPUT_LIST(TARVEX_JOINT_VALUE)
#undef TARVEX_JOINT_VALUE
  return 0.0;
}

// 16 / (3 pi): the fully plastic moment of a round section over its
// elastic moment at the same stress, ftu D^3 / 6 over ftu pi D^3 / 32.
inline constexpr double kPlasticBendingFactor = 1.6976527263135504;

// Bushing yield bearing: 1.85 x fcy on the lesser bearing area.
inline constexpr double kBushingBearingFactor = 1.85;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_JOINT_JOINT_RULES_H
