// The engineering check: the analysis run on the load the method covers,
// with a finding for every input outside it.
#include "tarvex/lug_check.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "check/chart_limits.h"
#include "check/check_rules.h"
#include "tarvex/lug_codes.h"

namespace {

using namespace Tarvex;
using namespace Tarvex::detail;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

static_assert(TARVEX_LUG_FINDING_COUNT <= 64, "one bit per finding");
static_assert(std::is_trivially_copyable_v<tarvex_lug_check_result>);

// Collects the findings of one lug.
class Findings {
 public:
  void Add(tarvex_lug_finding code) noexcept {
    bits_ |= TARVEX_LUG_FINDING_BIT(code);
  }
  void AddIf(bool condition, tarvex_lug_finding code) noexcept {
    if (condition) Add(code);
  }
  bool Has(tarvex_lug_finding code) const noexcept {
    return (bits_ & TARVEX_LUG_FINDING_BIT(code)) != 0;
  }
  bool AnyOf(tarvex_lug_severity severity) const noexcept {
    for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
      const auto finding = static_cast<tarvex_lug_finding>(code);
      if (Has(finding) && tarvex_lug_finding_severity(finding) == severity) {
        return true;
      }
    }
    return false;
  }
  std::uint64_t bits() const noexcept { return bits_; }

 private:
  std::uint64_t bits_ = 0;
};

// Finite values beyond a limit; NaN and infinities are reported as
// non-finite instead, once.
bool FiniteNotPositive(double value) noexcept {
  return std::isfinite(value) && value <= 0.0;
}
bool FiniteAtMost(double value, double limit) noexcept {
  return std::isfinite(value) && value <= limit;
}
bool FiniteAtLeast(double value, double limit) noexcept {
  return std::isfinite(value) && value >= limit;
}

// The inputs that no lug can have, before the analysis runs.
void InvalidInputs(const tarvex_lug_inputs& in, std::uint64_t non_finite,
                   const LoadJudgement& load, Findings& f) noexcept {
  f.AddIf(non_finite != 0, TARVEX_LUG_FINDING_NON_FINITE_INPUT);
  f.AddIf(FiniteNotPositive(in.ftu) || FiniteNotPositive(in.fty),
          TARVEX_LUG_FINDING_STRENGTH_NOT_POSITIVE);
  f.AddIf(in.fty > in.ftu && std::isfinite(in.fty) && std::isfinite(in.ftu),
          TARVEX_LUG_FINDING_YIELD_ABOVE_ULTIMATE);
  if (!FactorsFromCaller(in)) {
    f.AddIf(FiniteNotPositive(in.ductility_k1 * in.ductility_k2),
            TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE);
    f.AddIf(FiniteAtMost(in.kbr_adjust_pct, -100.0) ||
                FiniteAtMost(in.kt_adjust_pct, -100.0) ||
                FiniteAtMost(in.ktr_adjust_pct, -100.0),
            TARVEX_LUG_FINDING_ADJUSTMENT_REMOVES_FACTOR);
  } else {
    f.AddIf(FiniteNotPositive(in.kbr_override) ||
                FiniteNotPositive(in.kt_override) ||
                FiniteNotPositive(in.ktr_override),
            TARVEX_LUG_FINDING_OVERRIDE_NOT_POSITIVE);
  }
  f.AddIf(FiniteNotPositive(in.hole_dia) || FiniteNotPositive(in.thickness) ||
              (!SectionsFromCaller(in) && FiniteNotPositive(in.head_radius)),
          TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE);
  f.AddIf(FiniteNotPositive(in.ftu_factor_bearing) ||
              FiniteNotPositive(in.ftu_factor_tension) ||
              FiniteNotPositive(in.fty_factor_bearing) ||
              FiniteNotPositive(in.fty_factor_tension),
          TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_NOT_POSITIVE);
  f.AddIf(FiniteNotPositive(in.margin_factor_1) ||
              FiniteNotPositive(in.margin_factor_2),
          TARVEX_LUG_FINDING_MARGIN_FACTOR_NOT_POSITIVE);
  f.AddIf(load.negative_magnitude, TARVEX_LUG_FINDING_LOAD_MAGNITUDE_NEGATIVE);
  if (SectionsFromCaller(in)) {
    f.AddIf(FiniteNotPositive(in.user_ligament_1) ||
                FiniteNotPositive(in.user_section_45_2) ||
                FiniteNotPositive(in.user_ligament_2) ||
                FiniteNotPositive(in.user_head_section) ||
                FiniteNotPositive(in.user_section_45_1) ||
                FiniteNotPositive(in.user_a_dist) ||
                FiniteNotPositive(in.user_e_dist) ||
                FiniteNotPositive(in.user_width),
            TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE);
  } else {
    f.AddIf(FiniteAtLeast(std::fabs(in.side_angle_1), 90.0) ||
                FiniteAtLeast(std::fabs(in.side_angle_2), 90.0),
            TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90);
  }
}

// The outline or the caller's sections as the analysis found them. Read only
// when every dimension that enters them is a valid one.
void SectionFindings(const tarvex_lug_inputs& in,
                     const tarvex_lug_result& record, Findings& f) noexcept {
  if (!SectionsFromCaller(in)) {
    f.AddIf(FindBreakout(in, record) != Breakout::kNone,
            TARVEX_LUG_FINDING_HOLE_BREAKS_OUT);
  }
  // D/W from D and W, not the record's ratio, which a degenerate outline
  // zeroes.
  f.AddIf(!(in.hole_dia < record.width),
          TARVEX_LUG_FINDING_D_OVER_W_NOT_BELOW_ONE);
}

bool SectionsValid(const Findings& f) noexcept {
  return !f.Has(TARVEX_LUG_FINDING_NON_FINITE_INPUT) &&
         !f.Has(TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE) &&
         !f.Has(TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90) &&
         !f.Has(TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE);
}

// Readings of a chart beyond what was digitised, and caller's values that
// take the method where it was not drawn. Only for a lug whose inputs are
// all valid: an invalid one has nothing to stretch.
void StretchedMethod(const tarvex_lug_inputs& in, const tarvex_lug_result& record,
                     const LugReadings& charts, Findings& f) noexcept {
  if (FactorsFromCaller(in)) {
    f.AddIf(in.kbr_override > SpanOf(BearingCurve().points).greatest ||
                in.kt_override > TensionGreatestFactor() ||
                in.ktr_override >
                    SpanOf(TransverseCurveOnBasis(record.ktr_basis).points).greatest,
            TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART);
  } else {
    const TensionReading& tension = charts.tension;
    f.AddIf(BeyondCurve(charts.bearing.curve),
            TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART);
    f.AddIf(record.d_over_t > kGreatestDOverT, TARVEX_LUG_FINDING_THIN_LUG);
    f.AddIf(record.d_over_w > TensionGreatestDigitisedDOverW(),
            TARVEX_LUG_FINDING_D_OVER_W_BEYOND_CHART);
    f.AddIf(BeyondCurve(TransverseReadingOnBasis(charts.transverse)),
            TARVEX_LUG_FINDING_HAV_OVER_D_BEYOND_CHART);
    f.AddIf(tension.yield_ratio_raw != tension.yield_ratio,
            TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED);
    f.AddIf(tension.in_family && !tension.in_bracket,
            TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID);
  }
  if (!FactorsFromCaller(in)) {
    f.AddIf(AdjustmentBeyondRange(in.kbr_adjust_pct) ||
                AdjustmentBeyondRange(in.kt_adjust_pct) ||
                AdjustmentBeyondRange(in.ktr_adjust_pct),
            TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE);
    f.AddIf(DuctilityOutsideMetals(in),
            TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS);
  }
  if (!SectionsFromCaller(in)) {
    f.AddIf(SideAngleBeyondSections(in.side_angle_1) ||
                SideAngleBeyondSections(in.side_angle_2),
            TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS);
  }
  f.AddIf(StrengthMultiplierBeyondRange(in.ftu_factor_bearing) ||
              StrengthMultiplierBeyondRange(in.ftu_factor_tension) ||
              StrengthMultiplierBeyondRange(in.fty_factor_bearing) ||
              StrengthMultiplierBeyondRange(in.fty_factor_tension),
          TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE);
  f.AddIf(in.margin_factor_1 < 1.0 || in.margin_factor_2 < 1.0,
          TARVEX_LUG_FINDING_MARGIN_FACTOR_BELOW_ONE);
  f.AddIf(SectionsFromCaller(in) && CallerSectionsInconsistent(in),
          TARVEX_LUG_FINDING_CALLER_SECTIONS_INCONSISTENT);
}

void Notes(const tarvex_lug_inputs& in, const LoadJudgement& load,
           Findings& f) noexcept {
  f.AddIf(load.known && load.no_load, TARVEX_LUG_FINDING_NO_LOAD);
  f.AddIf(load.known && load.toward_side_1,
          TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1);
  f.AddIf(load.known && load.angle_reduced,
          TARVEX_LUG_FINDING_LOAD_ANGLE_REDUCED);
  f.AddIf(FactorsFromCaller(in), TARVEX_LUG_FINDING_FACTOR_OVERRIDDEN);
  f.AddIf(!FactorsFromCaller(in) &&
              (in.kbr_adjust_pct != 0.0 || in.kt_adjust_pct != 0.0 ||
               in.ktr_adjust_pct != 0.0),
          TARVEX_LUG_FINDING_FACTOR_ADJUSTED);
  f.AddIf(SectionsFromCaller(in), TARVEX_LUG_FINDING_SECTIONS_GIVEN);
}

// Whether a compressive axial component is analysed as the tensile one of
// the same size.
bool AsTension(const LoadJudgement& load,
               const tarvex_lug_check_options& options) noexcept {
  return load.known && load.compression &&
         options.compression == TARVEX_LUG_COMPRESSION_AS_TENSION;
}

// The inputs of the analysis that is performed: in load_mode 0 the angle
// reduced to -180 .. 180; a compressive axial component analysed as tension
// turned toward the free end (the angle reflected about 90 degrees); and
// for a transverse component toward side 1 the
// mirror image of the lug (x along the axis stays, y changes sign): the
// flanks change sides, the lateral offset and the caller's side sections
// with them, and the component then points toward side 2. At exactly +-90
// degrees the cosine of the angle is a rounding remainder (6e-17 of the
// magnitude), not an axial load: the load is passed as its components, 0
// and the magnitude.
tarvex_lug_inputs AnalysedInputs(const tarvex_lug_inputs& in,
                                 const LoadJudgement& load,
                                 bool as_tension) noexcept {
  tarvex_lug_inputs a = in;
  if (!load.known) return a;
  double angle = load.reduced_angle;
  if (in.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    if (as_tension) angle = AngleAsTension(angle);
    a.load_angle_in = angle;
  } else if (as_tension) {
    a.load_axial_in = -in.load_axial_in;
  }
  if (load.toward_side_1) {
    a.side_angle_1 = in.side_angle_2;
    a.side_angle_2 = in.side_angle_1;
    a.hole_offset_lateral = -in.hole_offset_lateral;
    a.user_ligament_1 = in.user_ligament_2;
    a.user_ligament_2 = in.user_ligament_1;
    a.user_section_45_1 = in.user_section_45_2;
    a.user_section_45_2 = in.user_section_45_1;
    if (in.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
      a.load_angle_in = -angle;
    } else {
      a.load_transverse_in = -in.load_transverse_in;
    }
  }
  if (load.pure_transverse) {
    a.load_mode = TARVEX_LUG_LOAD_BY_COMPONENTS;
    a.load_axial_in = 0.0;
    a.load_transverse_in = in.load_magnitude_in;
  }
  return a;
}

// The head case of a mirror image, read on the lug as given: the
// constructions of side 1 (codes 4 to 7) and of side 2 (0 to 3) change
// places, the lateral section (8) stays.
double MirrorHeadCase(double head_case) noexcept {
  if (head_case >= TARVEX_LUG_HEAD_TANGENT_2 &&
      head_case <= TARVEX_LUG_HEAD_CONVERGING_2) {
    return head_case + TARVEX_LUG_HEAD_TANGENT_1;
  }
  if (head_case >= TARVEX_LUG_HEAD_TANGENT_1 &&
      head_case <= TARVEX_LUG_HEAD_CONVERGING_1) {
    return head_case - TARVEX_LUG_HEAD_TANGENT_1;
  }
  return head_case;
}

// The record of the mirror analysis said of the lug as given: its inputs,
// its load toward side 1, each section under its own side's name.
tarvex_lug_result RecordAsGiven(const tarvex_lug_inputs& in,
                                const tarvex_lug_result& mirror) noexcept {
  tarvex_lug_result r = mirror;
  r.side_angle_1 = in.side_angle_1;
  r.side_angle_2 = in.side_angle_2;
  r.hole_offset_lateral = in.hole_offset_lateral;
  r.load_angle = -mirror.load_angle;
  r.load_transverse = -mirror.load_transverse;
  r.ligament_1 = mirror.ligament_2;
  r.ligament_2 = mirror.ligament_1;
  r.section_45_1 = mirror.section_45_2;
  r.section_45_2 = mirror.section_45_1;
  r.side1_flank = mirror.side2_flank;
  r.side2_flank = mirror.side1_flank;
  // With the caller's sections the codes are 0 and name no construction.
  if (!SectionsFromCaller(in)) r.head_case = MirrorHeadCase(mirror.head_case);
  return r;
}

// The record of the analysis performed, with the inputs and the load as
// given: the mirror analysis said of the lug as given, a pure transverse
// load in load_mode 0 with its load_mode and angle, and a compressive axial
// component analysed as tension with its sign and angle as given (the
// ratios and the margin are those of the tension analysed).
tarvex_lug_result RecordOfLoadAsGiven(const tarvex_lug_inputs& in,
                                      const LoadJudgement& load,
                                      bool as_tension,
                                      const tarvex_lug_result& performed) noexcept {
  if (!load.known) return performed;
  tarvex_lug_result r =
      load.toward_side_1 ? RecordAsGiven(in, performed) : performed;
  if (load.pure_transverse) {
    r.load_mode = in.load_mode;
    r.load_angle = load.reduced_angle;
  }
  if (as_tension) {
    r.load_axial = -performed.load_axial;
    if (in.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
      r.load_angle = load.reduced_angle;
    }
  }
  return r;
}

tarvex_lug_allowable BothBases(const Tarvex::BasisAllowables& a) noexcept {
  return {a.ultimate, a.yield, a.basis};
}

tarvex_lug_governing Governing(const tarvex_lug_result& r) noexcept {
  const tarvex_lug_governing axial =
      r.axial_mode == TARVEX_LUG_AXIAL_BEARING
          ? TARVEX_LUG_GOVERNING_SHEAR_BEARING
          : r.axial_mode == TARVEX_LUG_AXIAL_TENSION
                ? TARVEX_LUG_GOVERNING_NET_TENSION
                : TARVEX_LUG_GOVERNING_NONE;
  if (r.margin_case == TARVEX_LUG_MARGIN_AXIAL_ONLY) return axial;
  if (r.margin_case == TARVEX_LUG_MARGIN_TRANSVERSE_ONLY) {
    return TARVEX_LUG_GOVERNING_TRANSVERSE;
  }
  return r.r_transverse > r.r_axial ? TARVEX_LUG_GOVERNING_TRANSVERSE : axial;
}

std::uint64_t NonFiniteInputs(const tarvex_lug_inputs& in) noexcept {
  const std::uint64_t read = InputsRead(in);
  std::uint64_t bits = 0;
  for (int i = 0; i < kInputCount; ++i) {
    const auto position = static_cast<InputPosition>(i);
    if ((read & InputBit(position)) != 0 &&
        !std::isfinite(InputValue(in, position))) {
      bits |= InputBit(position);
    }
  }
  return bits;
}

tarvex_lug_status StatusOf(const Findings& f) noexcept {
  if (f.AnyOf(TARVEX_LUG_SEVERITY_INVALID_INPUT)) {
    return TARVEX_LUG_STATUS_INVALID_INPUT;
  }
  if (f.AnyOf(TARVEX_LUG_SEVERITY_OUTSIDE_METHOD)) {
    return TARVEX_LUG_STATUS_OUTSIDE_METHOD;
  }
  return TARVEX_LUG_STATUS_CHECKED;
}

}  // namespace

extern "C" {

tarvex_lug_check_options tarvex_lug_default_check_options(void) {
  tarvex_lug_check_options options{};
  options.compression = TARVEX_LUG_COMPRESSION_REFUSE;
  return options;
}

const char* tarvex_lug_compression_name(int32_t compression) {
  switch (compression) {
    case TARVEX_LUG_COMPRESSION_REFUSE: return "refuse";
    case TARVEX_LUG_COMPRESSION_AS_TENSION: return "as_tension";
    default: return nullptr;
  }
}

tarvex_lug_check_result tarvex_lug_check(const tarvex_lug_inputs* inputs) {
  return tarvex_lug_check_with(inputs, nullptr);
}

tarvex_lug_check_result tarvex_lug_check_with(
    const tarvex_lug_inputs* inputs, const tarvex_lug_check_options* options) {
  const tarvex_lug_inputs in =
      inputs != nullptr ? *inputs : tarvex_lug_default_inputs();
  const tarvex_lug_check_options settings =
      options != nullptr ? *options : tarvex_lug_default_check_options();
  tarvex_lug_check_result out{};
  out.inputs = in;
  out.options = settings;
  out.non_finite_inputs = NonFiniteInputs(in);

  const LoadJudgement load = JudgeLoad(in);
  Findings f;
  InvalidInputs(in, out.non_finite_inputs, load, f);
  f.AddIf(tarvex_lug_compression_name(settings.compression) == nullptr,
          TARVEX_LUG_FINDING_CHECK_OPTION_UNKNOWN);

  const bool as_tension = AsTension(load, settings);
  out.analysed = AnalysedInputs(in, load, as_tension);
  // One analysis, with how each factor was read off its curve. The factors
  // depend on neither the load nor the side it points to.
  const LugReadings charts = ReadLug(out.analysed);
  out.record = RecordOfLoadAsGiven(
      in, load, as_tension, std::bit_cast<tarvex_lug_result>(charts.record));
  out.shear_bearing = BothBases(charts.bearing.allowable);
  out.net_tension = BothBases(charts.tension.allowable);
  out.transverse = BothBases(charts.transverse.allowable);

  if (SectionsValid(f)) SectionFindings(in, out.record, f);
  f.AddIf(load.known && load.compression && !as_tension,
          TARVEX_LUG_FINDING_AXIAL_COMPRESSION);
  f.AddIf(as_tension, TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION);
  if (!f.AnyOf(TARVEX_LUG_SEVERITY_INVALID_INPUT)) {
    StretchedMethod(in, out.record, charts, f);
  }
  Notes(in, load, f);

  out.findings = f.bits();
  out.status = StatusOf(f);
  if (out.status == TARVEX_LUG_STATUS_CHECKED) {
    out.margin = out.record.margin;
    out.reserve_factor = 1.0 + out.margin;
    out.governing = load.no_load ? TARVEX_LUG_GOVERNING_NONE
                                 : Governing(out.record);
  } else {
    // No margin is claimed for a case the method does not cover, in the
    // record either.
    out.margin = kNaN;
    out.reserve_factor = kNaN;
    out.record.margin = kNaN;
    out.governing = TARVEX_LUG_GOVERNING_NONE;
  }
  return out;
}

size_t tarvex_lug_check_batch(const tarvex_lug_inputs* inputs,
                              tarvex_lug_check_result* results,
                              size_t count) {
  return tarvex_lug_check_batch_with(inputs, results, count, nullptr);
}

size_t tarvex_lug_check_batch_with(const tarvex_lug_inputs* inputs,
                                   tarvex_lug_check_result* results,
                                   size_t count,
                                   const tarvex_lug_check_options* options) {
  if (inputs == nullptr || results == nullptr) return 0;
  for (size_t i = 0; i < count; ++i) {
    results[i] = tarvex_lug_check_with(&inputs[i], options);
  }
  return count;
}

int tarvex_lug_has_finding(const tarvex_lug_check_result* result,
                           tarvex_lug_finding code) {
  const int position = static_cast<int>(code);
  if (result == nullptr || position < 0 || position >= TARVEX_LUG_FINDING_COUNT) {
    return 0;
  }
  return (result->findings & TARVEX_LUG_FINDING_BIT(position)) != 0 ? 1 : 0;
}

}  // extern "C"
