// The rules of the engineering check that both the check and the sentences
// of its findings read, so that a message names exactly what was tested.
#ifndef TARVEX_SRC_CHECK_CHECK_RULES_H
#define TARVEX_SRC_CHECK_CHECK_RULES_H

#include <cstdint>

#include "tarvex/lug_c.h"
#include "tarvex/lug_fields.h"
#include "tarvex/lug_readings.h"

namespace Tarvex::detail {

// Position of each input in TARVEX_LUG_INPUT_LIST (and tarvex_lug_inputs).
enum InputPosition : int {
#define TARVEX_INPUT_POSITION(name, ...) kInput_##name,
  TARVEX_LUG_INPUT_LIST(TARVEX_INPUT_POSITION)
#undef TARVEX_INPUT_POSITION
  kInputCount
};
static_assert(kInputCount == TARVEX_LUG_INPUT_COUNT);
static_assert(kInputCount <= 64, "one bit per input in a uint64_t");

constexpr std::uint64_t InputBit(InputPosition position) noexcept {
  return std::uint64_t{1} << position;
}

// The name of input `position` and its value as a double.
const char* InputName(int position) noexcept;
double InputValue(const tarvex_lug_inputs& in, int position) noexcept;

// The inputs that the analysis reads under the given switches: the load
// inputs of the load_mode, the outline or the caller's sections by
// geometry_mode, the chart adjustments or the caller's factors (and the
// ductility factors only with the chart) by k_override_mode.
std::uint64_t InputsRead(const tarvex_lug_inputs& in) noexcept;

// Which switches are in force, as the analysis tests them.
inline bool SectionsFromCaller(const tarvex_lug_inputs& in) noexcept {
  return in.geometry_mode == 1;
}
inline bool FactorsFromCaller(const tarvex_lug_inputs& in) noexcept {
  return in.k_override_mode == 1;
}

// A hole that breaks out of the outline (geometry from the outline): the
// first section of the record that is not positive (NaN included), in the
// order ligament_1, ligament_2, section_45_1, section_45_2, head_section,
// a_dist; or, with the hole centre on the free-end side of the arc centre,
// the head circle that the hole edge reaches, R - D/2 - sqrt(p^2 + q^2).
enum class Breakout {
  kNone,
  kLigament1,
  kLigament2,
  kSection451,
  kSection452,
  kHeadSection,
  kEdgeDistance,
  kHeadCircle,
};
Breakout FindBreakout(const tarvex_lug_inputs& in,
                      const tarvex_lug_result& record) noexcept;
// The length that broke out: the section's value, or the clearance to the
// head circle.
double BreakoutLength(const tarvex_lug_inputs& in,
                      const tarvex_lug_result& record, Breakout b) noexcept;
const char* BreakoutName(Breakout b) noexcept;

// Caller's sections that do not fit the hole: e - a against D/2 and W - D
// against ligament_1 + ligament_2, each beyond kCallerSectionTolerance x D.
inline constexpr double kCallerSectionTolerance = 1e-3;
bool CallerSectionsInconsistent(const tarvex_lug_inputs& in) noexcept;

// The stated ranges of the stretched-input warnings. Each is a limit of the
// method's geometry or of the materials the charts were drawn for, not of
// the arithmetic: inside them no warning, beyond them the result stands but
// rests on a reading the charts were never drawn for.
//
// A flank inclined more than 45 degrees to the axis diverges faster than the
// 45-degree sections run from the hole: those sections and the width at the
// hole station then end on a flank far from the hole, W grows as R / cos
// theta without bound, and the net and transverse sections no longer
// describe the material that carries the pin.
inline constexpr double kGreatestSectionSideAngle = 45.0;
// A chart factor adjusted by more than half its value either way is no longer
// a correction of the chart (surface finish, a test-backed knockdown) but a
// different factor.
inline constexpr double kGreatestAdjustmentPct = 50.0;
// The ductility ratio reads E (ductility_k1) and the elongation e
// (ductility_k2, a fraction). Structural metals have E between about 50 ftu
// (high-strength steels near 100 ftu) and 2000 ftu (annealed pure metals
// near 800 ftu), and an elongation at rupture at most 1 (100 %): an e above
// it is most often a percentage given as a fraction.
inline constexpr double kLeastModulusOverFtu = 50.0;
inline constexpr double kGreatestModulusOverFtu = 2000.0;
inline constexpr double kGreatestElongation = 1.0;
// A strength multiplier scales a material allowable (grain direction,
// thickness, a casting factor): one that halves or adds half is not such a
// scaling.
inline constexpr double kLeastStrengthMultiplier = 0.5;
inline constexpr double kGreatestStrengthMultiplier = 1.5;

bool SideAngleBeyondSections(double side_angle) noexcept;
bool AdjustmentBeyondRange(double pct) noexcept;
bool DuctilityOutsideMetals(const tarvex_lug_inputs& in) noexcept;
bool StrengthMultiplierBeyondRange(double multiplier) noexcept;

// A load angle toward the base (90 < |angle| <= 180) reflected about 90
// degrees to the one toward the free end with the same components in size:
// 180 - |angle| with its sign, exact in that range.
double AngleAsTension(double reduced_angle) noexcept;

// The load direction as the check judges it.
struct LoadJudgement {
  bool known;           // the load inputs the load_mode reads are finite
  bool no_load;         // nothing loads the lug
  bool negative_magnitude;  // load_mode 0 with a magnitude below 0
  bool compression;     // an axial component toward the base
  bool toward_side_1;   // a transverse component toward side 1
  bool angle_reduced;   // load_mode 0: the angle was beyond +-180
  double reduced_angle; // load_mode 0: the angle reduced to -180 .. 180
  bool pure_transverse; // load_mode 0 at exactly +-90 degrees: no axial part
};
LoadJudgement JudgeLoad(const tarvex_lug_inputs& in) noexcept;

// A reading held at an end of its curve, beyond its first or last point.
bool BeyondCurve(const CurveReading& reading) noexcept;

// The transverse reading that enters the allowable on its basis.
const CurveReading& TransverseReadingOnBasis(const TransverseReading& r) noexcept;

}  // namespace Tarvex::detail

#endif  // TARVEX_SRC_CHECK_CHECK_RULES_H
