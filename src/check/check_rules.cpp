#include "check/check_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "check/chart_limits.h"
#include "tarvex/lug_codes.h"

namespace Tarvex::detail {
namespace {

struct InputField {
  const char* name;
  double (*value)(const tarvex_lug_inputs&);
};

constexpr std::array<InputField, kInputCount> kInputFields{{
#define TARVEX_INPUT_FIELD(name, ...) \
  {#name, [](const tarvex_lug_inputs& in) { return static_cast<double>(in.name); }},
    TARVEX_LUG_INPUT_LIST(TARVEX_INPUT_FIELD)
#undef TARVEX_INPUT_FIELD
}};

}  // namespace

const char* InputName(int position) noexcept {
  return position >= 0 && position < kInputCount ? kInputFields[position].name
                                                 : nullptr;
}

double InputValue(const tarvex_lug_inputs& in, int position) noexcept {
  return position >= 0 && position < kInputCount
             ? kInputFields[position].value(in)
             : 0.0;
}

std::uint64_t InputsRead(const tarvex_lug_inputs& in) noexcept {
  // Always: the strengths, the four multipliers (each basis has its own),
  // D and t (every ratio and area), and the margin factors.
  std::uint64_t read =
      InputBit(kInput_ftu) | InputBit(kInput_fty) |
      InputBit(kInput_ftu_factor_bearing) | InputBit(kInput_ftu_factor_tension) |
      InputBit(kInput_fty_factor_bearing) | InputBit(kInput_fty_factor_tension) |
      InputBit(kInput_hole_dia) | InputBit(kInput_thickness) |
      InputBit(kInput_margin_factor_1) | InputBit(kInput_margin_factor_2);

  if (in.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    read |= InputBit(kInput_load_magnitude_in) | InputBit(kInput_load_angle_in);
  } else if (in.load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS) {
    read |= InputBit(kInput_load_axial_in) | InputBit(kInput_load_transverse_in);
  }

  if (SectionsFromCaller(in)) {
    read |= InputBit(kInput_user_ligament_1) | InputBit(kInput_user_section_45_2) |
            InputBit(kInput_user_ligament_2) | InputBit(kInput_user_head_section) |
            InputBit(kInput_user_section_45_1) | InputBit(kInput_user_a_dist) |
            InputBit(kInput_user_e_dist) | InputBit(kInput_user_width);
  } else {
    read |= InputBit(kInput_head_radius) | InputBit(kInput_hole_offset_axial) |
            InputBit(kInput_hole_offset_lateral) | InputBit(kInput_side_angle_1) |
            InputBit(kInput_side_angle_2);
  }

  // The caller's factors replace the chart readings and their percentages;
  // the ductility ratio then enters no allowable.
  if (FactorsFromCaller(in)) {
    read |= InputBit(kInput_kbr_override) | InputBit(kInput_kt_override) |
            InputBit(kInput_ktr_override);
  } else {
    read |= InputBit(kInput_kbr_adjust_pct) | InputBit(kInput_kt_adjust_pct) |
            InputBit(kInput_ktr_adjust_pct) | InputBit(kInput_ductility_k1) |
            InputBit(kInput_ductility_k2);
  }
  return read;
}

Breakout FindBreakout(const tarvex_lug_inputs& in,
                      const tarvex_lug_result& record) noexcept {
  // "Not greater than 0", so that a NaN section (a converging flank with
  // |p| > R) breaks out too.
  if (!(record.ligament_1 > 0.0)) return Breakout::kLigament1;
  if (!(record.ligament_2 > 0.0)) return Breakout::kLigament2;
  if (!(record.section_45_1 > 0.0)) return Breakout::kSection451;
  if (!(record.section_45_2 > 0.0)) return Breakout::kSection452;
  if (!(record.head_section > 0.0)) return Breakout::kHeadSection;
  if (!(record.a_dist > 0.0)) return Breakout::kEdgeDistance;
  // On the free-end side of the arc centre the outline is the head circle.
  // The head-section constructions measure to it only toward a flank that
  // is inclined; toward a parallel flank the lateral section R - D/2 - |q|
  // does not see a hole that pierces the arc obliquely.
  if (in.hole_offset_axial < 0.0 &&
      !(BreakoutLength(in, record, Breakout::kHeadCircle) > 0.0)) {
    return Breakout::kHeadCircle;
  }
  return Breakout::kNone;
}

double BreakoutLength(const tarvex_lug_inputs& in,
                      const tarvex_lug_result& record, Breakout b) noexcept {
  switch (b) {
    case Breakout::kLigament1: return record.ligament_1;
    case Breakout::kLigament2: return record.ligament_2;
    case Breakout::kSection451: return record.section_45_1;
    case Breakout::kSection452: return record.section_45_2;
    case Breakout::kHeadSection: return record.head_section;
    case Breakout::kEdgeDistance: return record.a_dist;
    case Breakout::kHeadCircle: {
      const double p = in.hole_offset_axial;
      const double q = in.hole_offset_lateral;
      return in.head_radius - in.hole_dia / 2.0 - std::sqrt(p * p + q * q);
    }
    case Breakout::kNone: break;
  }
  return 0.0;
}

const char* BreakoutName(Breakout b) noexcept {
  switch (b) {
    case Breakout::kLigament1: return "ligament_1";
    case Breakout::kLigament2: return "ligament_2";
    case Breakout::kSection451: return "section_45_1";
    case Breakout::kSection452: return "section_45_2";
    case Breakout::kHeadSection: return "head_section";
    case Breakout::kEdgeDistance: return "a_dist";
    case Breakout::kHeadCircle: return "R - D/2 - sqrt(p^2 + q^2)";
    case Breakout::kNone: break;
  }
  return "";
}

bool CallerSectionsInconsistent(const tarvex_lug_inputs& in) noexcept {
  const double tolerance = kCallerSectionTolerance * in.hole_dia;
  const double e_minus_a = in.user_e_dist - in.user_a_dist;
  const double net_width = in.user_width - in.hole_dia;
  const double ligaments = in.user_ligament_1 + in.user_ligament_2;
  return std::fabs(e_minus_a - in.hole_dia / 2.0) > tolerance ||
         std::fabs(net_width - ligaments) > tolerance;
}

double AngleAsTension(double reduced_angle) noexcept {
  return std::copysign(180.0 - std::fabs(reduced_angle), reduced_angle);
}

bool SideAngleBeyondSections(double side_angle) noexcept {
  return std::fabs(side_angle) > kGreatestSectionSideAngle;
}

bool AdjustmentBeyondRange(double pct) noexcept {
  return std::fabs(pct) > kGreatestAdjustmentPct;
}

bool DuctilityOutsideMetals(const tarvex_lug_inputs& in) noexcept {
  const double modulus_over_ftu = in.ductility_k1 / in.ftu;
  return modulus_over_ftu < kLeastModulusOverFtu ||
         modulus_over_ftu > kGreatestModulusOverFtu ||
         in.ductility_k2 > kGreatestElongation;
}

bool StrengthMultiplierBeyondRange(double multiplier) noexcept {
  return multiplier < kLeastStrengthMultiplier ||
         multiplier > kGreatestStrengthMultiplier;
}

LoadJudgement JudgeLoad(const tarvex_lug_inputs& in) noexcept {
  LoadJudgement j{};
  if (in.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    const double magnitude = in.load_magnitude_in;
    const double angle = in.load_angle_in;
    j.known = std::isfinite(magnitude) && std::isfinite(angle);
    if (!j.known) return j;
    // The remainder is exact: an angle within +-180 comes back unchanged,
    // 270 as -90, 540 as 180.
    j.reduced_angle = std::remainder(angle, 360.0);
    j.angle_reduced = j.reduced_angle != angle;
    j.negative_magnitude = magnitude < 0.0;
    j.no_load = magnitude == 0.0;
    if (j.no_load || j.negative_magnitude) return j;
    // Judged on the angle: at exactly +-90 degrees the cosine is a rounding
    // remainder of either sign, not an axial load.
    j.compression = std::fabs(j.reduced_angle) > 90.0;
    j.pure_transverse = std::fabs(j.reduced_angle) == 90.0;
    j.toward_side_1 = j.reduced_angle < 0.0;
  } else if (in.load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS) {
    const double axial = in.load_axial_in;
    const double transverse = in.load_transverse_in;
    j.known = std::isfinite(axial) && std::isfinite(transverse);
    if (!j.known) return j;
    j.no_load = axial == 0.0 && transverse == 0.0;
    j.compression = axial < 0.0;
    j.toward_side_1 = transverse < 0.0;
  } else {
    // Any other load_mode: the analysis reads no load.
    j.known = true;
    j.no_load = true;
  }
  return j;
}

CurveSpan SpanOf(std::span<const CurvePoint> points) noexcept {
  CurveSpan span{points.front(), points.back(), points.front().y};
  for (const CurvePoint& p : points) span.greatest = std::max(span.greatest, p.y);
  return span;
}

double TensionGreatestDigitisedDOverW() noexcept {
  double greatest = 0.0;
  for (const DesignCurve& curve : DesignCurves()) {
    if (std::isnan(curve.yield_node) || curve.points.size() < 2) continue;
    greatest = std::max(greatest, curve.points[curve.points.size() - 2].x);
  }
  return greatest;
}

double TensionGreatestFactor() noexcept {
  double greatest = 0.0;
  for (const DesignCurve& curve : DesignCurves()) {
    if (!std::isnan(curve.yield_node)) {
      greatest = std::max(greatest, SpanOf(curve.points).greatest);
    }
  }
  return greatest;
}

const DesignCurve& TransverseCurveOnBasis(double basis) noexcept {
  return basis == TARVEX_LUG_BASIS_YIELD ? TransverseYieldCurve()
                                         : TransverseUltimateCurve();
}

bool BeyondCurve(const CurveReading& reading) noexcept {
  // Held at an end and not on its point: past the last abscissa, or before
  // the first (at the first point the reading is held there exactly).
  return reading.stretch != CurveStretch::kBetween && reading.x != reading.x0;
}

const CurveReading& TransverseReadingOnBasis(const TransverseReading& r) noexcept {
  return r.allowable.basis == TARVEX_LUG_BASIS_YIELD ? r.yield_curve
                                                     : r.ultimate_curve;
}

}  // namespace Tarvex::detail
