// The names, severities and sentences of the check's findings.
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "check/chart_limits.h"
#include "check/check_rules.h"
#include "check/sentence.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_codes.h"

namespace {

using namespace Tarvex;
using namespace Tarvex::detail;

// Indexed by the finding code.
constexpr std::array<FindingInfo, TARVEX_LUG_FINDING_COUNT> kFindings{{
    {"non_finite_input", kInvalid, "an input the analysis reads is NaN or infinite"},
    {"strength_not_positive", kInvalid, "ftu or fty is not positive"},
    {"ductility_not_positive", kInvalid, "the ductility product ductility_k1 x ductility_k2 is not positive"},
    {"dimension_not_positive", kInvalid, "the hole diameter, head radius or thickness is not positive"},
    {"strength_multiplier_not_positive", kInvalid, "a strength multiplier is not positive"},
    {"margin_factor_not_positive", kInvalid, "a margin factor is not positive"},
    {"load_magnitude_negative", kInvalid, "load_mode 0 with a negative magnitude (the angle gives the direction)"},
    {"side_angle_not_below_90", kInvalid, "a flank angle of 90 degrees or more either way"},
    {"hole_breaks_out", kInvalid, "the hole reaches the outline: a net section or the edge distance is not positive"},
    {"d_over_w_not_below_one", kInvalid, "the hole is as wide as the lug or wider (D/W >= 1)"},
    {"caller_section_not_positive", kInvalid, "geometry_mode 1 with a caller's section dimension not positive"},
    {"override_not_positive", kInvalid, "k_override_mode 1 with a caller's factor not positive"},
    {"adjustment_removes_factor", kInvalid, "a factor adjustment of -100 % or less"},
    {"yield_above_ultimate", kInvalid, "fty above ftu, which no material has"},
    {"axial_compression", kOutside, "an axial component toward the base (compression): outside the method"},
    {"e_over_d_beyond_chart", kWarning, "e/D beyond the bearing chart: its end value held"},
    {"d_over_w_beyond_chart", kWarning, "D/W beyond the digitised net-tension points: the factor runs straight to 1 at D/W 1"},
    {"hav_over_d_beyond_chart", kWarning, "Aav/Abr beyond the transverse chart: its end value held"},
    {"thin_lug", kWarning, "D/t above 5, beyond the bearing chart: the factor of a thicker lug is used"},
    {"yield_ratio_clamped", kWarning, "fty/ftu outside the net-tension chart's 0.6 .. 1: read at the nearer end"},
    {"ductility_beyond_grid", kOutside, "ductility ratio outside the net-tension grid's 0 .. 1: the chart has no curve for the material"},
    {"margin_factor_below_one", kWarning, "a margin factor below 1 lowers the factored load"},
    {"override_beyond_chart", kWarning, "a caller's factor above the greatest value of its chart"},
    {"caller_sections_inconsistent", kWarning, "the caller's e, a, W and ligaments do not fit the hole diameter"},
    {"transverse_toward_side_1", kNote, "transverse component toward side 1: analysed on the mirror image of the lug"},
    {"no_load", kNote, "no load: the margin is +infinity"},
    {"load_angle_reduced", kNote, "load angle beyond +-180 degrees, taken modulo 360"},
    {"factor_overridden", kNote, "the efficiency factors are the caller's (k_override_mode 1)"},
    {"factor_adjusted", kNote, "a chart factor is adjusted by a percentage"},
    {"sections_given", kNote, "the section dimensions are the caller's (geometry_mode 1)"},
    {"check_option_unknown", kInvalid, "a setting of the check has a value it does not know"},
    {"compression_analysed_as_tension", kWarning, "a compressive axial component analysed as the tensile one of the same size; buckling and a base cut away behind the hole are not checked"},
    {"side_angle_beyond_sections", kWarning, "a flank angle beyond 45 degrees either way: the 45-degree sections and the width no longer describe the lug at the hole"},
    {"adjustment_beyond_range", kWarning, "a factor adjustment beyond -50 .. +50 %"},
    {"ductility_outside_metals", kWarning, "the modulus E (ductility_k1) outside 50 .. 2000 ftu or the elongation e (ductility_k2) above 1: no structural metal"},
    {"strength_multiplier_beyond_range", kWarning, "a strength multiplier outside 0.5 .. 1.5"},
    {"margin_not_a_number", kOutside, "the inputs, each taken, give no number for the margin (NaN): no margin is claimed"},
}};

// Looks up a row of kFindings by position, so the rows must stay in the order of the finding
// codes: a row put in the middle would shift the name, severity and meaning of each code after it.
// The code arrives from C callers as a plain number in effect, so both ends are tested before the
// array is indexed; outside them the result is null.
const FindingInfo* Info(tarvex_lug_finding code) noexcept {
  const int i = static_cast<int>(code);
  return i >= 0 && i < TARVEX_LUG_FINDING_COUNT ? &kFindings[i] : nullptr;
}

// "a = 1", "a = 1 and b = 2", "a = 1, b = 2 and c = 3" over the inputs
// among `positions` for which `keep` holds.
template <typename Keep>
void ListInputs(Sentence& s, const tarvex_lug_inputs& in,
                std::initializer_list<InputPosition> positions,
                Keep keep) noexcept {
  // The first pass only counts the matches, because the separator before the last one differs and
  // the second pass must know which one is last.
  int total = 0;
  for (const InputPosition p : positions) total += keep(InputValue(in, p)) ? 1 : 0;
  int listed = 0;
  for (const InputPosition p : positions) {
    const double value = InputValue(in, p);
    if (!keep(value)) continue;
    // With three matches, total is 3: before the second, 1 + 1 is not 3 and gives a comma; before
    // the third, 2 + 1 is 3 and gives "and". With two matches the comma is not used at all.
    if (listed > 0) s.Add(listed + 1 == total ? " and " : ", ");
    s.Add("%s = %.6g", InputName(p), value);
    ++listed;
  }
}

// A NaN compares false here and is therefore not listed; 0 and negative zero are.
bool NotPositive(double v) noexcept { return v <= 0.0; }

// Reads the mask of the result instead of testing the values again. Bit i belongs to input i of
// TARVEX_LUG_INPUT_LIST, the same position that InputName and InputValue take, so an infinite
// input that the current switches leave unread is named only if the check set its bit.
void NonFinite(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  s.Add("The analysis reads ");
  int total = 0;
  // The count serves twice: it places the "and" before the last input and picks the singular or
  // plural ending. A mask with bits 2 and 5 set gives 2, hence "finite numbers".
  for (int i = 0; i < kInputCount; ++i) total += (r.non_finite_inputs >> i) & 1;
  int listed = 0;
  for (int i = 0; i < kInputCount; ++i) {
    if (((r.non_finite_inputs >> i) & 1) == 0) continue;
    if (listed > 0) s.Add(listed + 1 == total ? " and " : ", ");
    s.Add("%s = %g", InputName(i), InputValue(r.inputs, i));
    ++listed;
  }
  s.Add(", not %s.", total == 1 ? "a finite number" : "finite numbers");
}

// Calls FindBreakout again, so the sentence names the first length that fails in its fixed order,
// even where several fail. A NaN section counts as not positive and is printed as it stands. For
// the head circle the length is computed, not read: R 1, D 1, p -0.6 and q 0.8 give 1 - 0.5 - 1 =
// -0.5.
void Breakouts(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const Breakout b = FindBreakout(r.inputs, r.record);
  s.Add("The hole breaks out of the %s: %s = %.6g is not positive.",
        b == Breakout::kHeadCircle ? "head circle" : "outline",
        BreakoutName(b), BreakoutLength(r.inputs, r.record, b));
}

// In magnitude mode the inputs hold no axial component, so both it and the angle come from the
// record. In the other branch the caller's own number is quoted, so that it can be found again in
// the input.
void Compression(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  if (r.inputs.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    s.Add("The load at %.6g degrees has its axial component %.6g toward the "
          "base (compression), which the method does not cover: no margin "
          "is claimed.",
          r.record.load_angle, r.record.load_axial);
  } else {
    s.Add("The axial component %.6g points toward the base (compression), "
          "which the method does not cover: no margin is claimed.",
          r.inputs.load_axial_in);
  }
}

// The result keeps no curve reading, so the analysis is run again to get it. It must run on
// r.analysed, the inputs that the recorded result belongs to, and not on r.inputs. The first and
// last points of the curve give the range, and x0 is the abscissa of the end point whose value was
// held.
void EOverDBeyond(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const CurveSpan chart = SpanOf(BearingCurve().points);
  const CurveReading reading = ReadLug(r.analysed).bearing.curve;
  s.Add("e/D = %.6g is beyond the bearing chart (e/D %.6g to %.6g): its end "
        "value %.6g at e/D %.6g is held.",
        reading.x, chart.first.x, chart.last.x, reading.value, reading.x0);
}

// Two curves exist, and the range, the reading and the word in the sentence must all belong to the
// same one. The range and the word follow ktr_basis of the record; the reading follows the basis
// of its own allowable.
void HavOverDBeyond(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const DesignCurve& curve = TransverseCurveOnBasis(r.record.ktr_basis);
  const CurveSpan chart = SpanOf(curve.points);
  // Taken as a copy: TransverseReadingOnBasis returns a reference into its argument, which here
  // belongs to the result of a call and need not outlive this statement.
  const CurveReading reading =
      TransverseReadingOnBasis(ReadLug(r.analysed).transverse);
  s.Add("Aav/Abr = %.6g is beyond the transverse %s curve (Aav/Abr %.6g to "
        "%.6g): its end value %.6g is held.",
        reading.x,
        r.record.ktr_basis == TARVEX_LUG_BASIS_YIELD ? "yield" : "ultimate",
        chart.first.x, chart.last.x, reading.value);
}

// Tests each factor against the greatest ordinate of its own chart and names those above it; a
// factor equal to the limit is not named. The transverse limit depends on the basis, so the same
// ktr_override may pass on one curve and be named on the other.
void OverrideBeyond(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const tarvex_lug_inputs& in = r.inputs;
  const double kbr_limit = SpanOf(BearingCurve().points).greatest;
  const double kt_limit = TensionGreatestFactor();
  const double ktr_limit =
      SpanOf(TransverseCurveOnBasis(r.record.ktr_basis).points).greatest;
  s.Add("A caller's factor is above the greatest value of its chart:");
  // A space follows the colon before the first factor named, a comma comes before later ones. If
  // kbr_override is within its limit, kt_override still finds the space here.
  const char* separator = " ";
  if (in.kbr_override > kbr_limit) {
    s.Add("%skbr_override = %.6g (bearing chart %.6g)", separator,
          in.kbr_override, kbr_limit);
    separator = ", ";
  }
  if (in.kt_override > kt_limit) {
    s.Add("%skt_override = %.6g (net-tension chart %.6g)", separator,
          in.kt_override, kt_limit);
    separator = ", ";
  }
  if (in.ktr_override > ktr_limit) {
    s.Add("%sktr_override = %.6g (transverse chart %.6g)", separator,
          in.ktr_override, ktr_limit);
  }
  s.Add(".");
}

// The raw ratio is the one before clamping, and yield_ratio the one the chart was read at, so a
// raw 0.5 on a chart from 0.6 is reported as read at 0.6. The range is printed from back() to
// front() because these nodes run from the greatest to the least.
void YieldRatioClamped(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const TensionReading t = ReadLug(r.analysed).tension;
  s.Add("fty/ftu = %.6g is outside the net-tension chart (%.6g to %.6g): it "
        "is read as %.6g.",
        t.yield_ratio_raw, YieldRatioNodes().back(), YieldRatioNodes().front(),
        t.yield_ratio);
}

// Here front() is the lower end, the reverse of the yield-ratio nodes. Unlike a clamped yield
// ratio, this one is not moved to the nearest curve, so the sentence gives no value that was used
// instead.
void DuctilityBeyond(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  s.Add("The ductility ratio ftu / (k1 x k2) = %.6g is outside the "
        "net-tension grid (%.6g to %.6g): the chart has no curve for this "
        "material and no margin is claimed.",
        r.record.ductility_ratio, DuctilityRatioNodes().front(),
        DuctilityRatioNodes().back());
}

// The record still holds the load as it was given, toward the base, so the analysed direction is
// derived from it: the angle is reflected and the axial component negated. A load at 150 degrees
// is reported as analysed at 30, one at -150 as at -30; the transverse part keeps its side.
void AsTension(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  if (r.inputs.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    s.Add("The load at %.6g degrees has its axial component %.6g toward the "
          "base (compression); it is analysed as the load at %.6g degrees, "
          "the axial component %.6g toward the free end.",
          r.record.load_angle, r.record.load_axial,
          AngleAsTension(r.record.load_angle), -r.record.load_axial);
  } else {
    // In component mode the analysed inputs already carry the component with its sign turned, so
    // both numbers can be quoted directly.
    s.Add("The axial component %.6g points toward the base (compression); "
          "it is analysed as %.6g toward the free end.",
          r.inputs.load_axial_in, r.analysed.load_axial_in);
  }
  s.Add(" Not checked: the lug as a column in compression (buckling) and a "
        "base cut away behind the hole.");
}

// Repeats the tests of DuctilityOutsideMetals one by one, to name only the property that is out of
// range; a change to the rule must be made in both places. With ftu 60, k1 2000 and k2 3, the
// modulus is 33.3 ftu, below 50, and the elongation is above 1, so both parts are written.
void DuctilityOutside(Sentence& s, const tarvex_lug_inputs& in) noexcept {
  const double modulus_over_ftu = in.ductility_k1 / in.ftu;
  s.Add("No structural metal has ");
  const bool modulus = modulus_over_ftu < kLeastModulusOverFtu ||
                       modulus_over_ftu > kGreatestModulusOverFtu;
  if (modulus) {
    s.Add("the modulus E = ductility_k1 = %.6g, %.6g ftu (metals %.6g to "
          "%.6g ftu)",
          in.ductility_k1, modulus_over_ftu, kLeastModulusOverFtu,
          kGreatestModulusOverFtu);
  }
  if (in.ductility_k2 > kGreatestElongation) {
    // The "or" is needed only when the modulus part has been written before it.
    s.Add("%sthe elongation e = ductility_k2 = %.6g (a fraction, at most "
          "%.6g; 0.03 for 3 %%)",
          modulus ? " or " : "", in.ductility_k2, kGreatestElongation);
  }
  s.Add(".");
}

// Prints both comparisons even if only one failed, since the finding does not record which. For D
// = 1 the tolerance is 0.001: e - a = 0.6 against 0.5 fails, while 0.5005 would pass.
void CallerInconsistent(Sentence& s, const tarvex_lug_inputs& in) noexcept {
  s.Add("The caller's sections do not fit the hole D = %.6g: e - a = %.6g "
        "against D/2 = %.6g, W - D = %.6g against ligament_1 + ligament_2 = "
        "%.6g.",
        in.hole_dia, in.user_e_dist - in.user_a_dist, in.hole_dia / 2.0,
        in.user_width - in.hole_dia, in.user_ligament_1 + in.user_ligament_2);
}

// The angles and the offset are quoted from the caller's inputs, as they were before the swap and
// the negation, so the reader can match them with what was entered.
void TowardSide1(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const tarvex_lug_inputs& in = r.inputs;
  s.Add("The transverse component %.6g points toward side 1: the lug is "
        "analysed as its mirror image loaded toward side 2 (",
        r.record.load_transverse);
  // The outline inputs are not read when the sections are the caller's, so naming the flank angles
  // in that mode would point at values without effect.
  if (SectionsFromCaller(in)) {
    s.Add("the caller's side-1 and side-2 sections swapped).");
  } else {
    s.Add("flank angles %.6g and %.6g swapped, lateral offset %.6g "
          "negated).",
          in.side_angle_1, in.side_angle_2, in.hole_offset_lateral);
  }
}

// Each load_mode has its own way to carry no load: a zero magnitude whatever the angle, two zero
// components, or a mode that reads no load input. The last is worded apart, because the load
// fields may then hold numbers that were ignored.
void NoLoad(Sentence& s, const tarvex_lug_inputs& in) noexcept {
  if (in.load_mode == TARVEX_LUG_LOAD_BY_MAGNITUDE) {
    s.Add("The load magnitude is 0: nothing loads the lug and the margin is "
          "+infinity.");
  } else if (in.load_mode == TARVEX_LUG_LOAD_BY_COMPONENTS) {
    s.Add("Both load components are 0: nothing loads the lug and the margin "
          "is +infinity.");
  } else {
    s.Add("load_mode %d reads no load (0 magnitude and angle, 1 components): "
          "the margin is +infinity.",
          static_cast<int>(in.load_mode));
  }
}

// Zero means no adjustment and is left out; an adjustment of either sign is listed. The unit is
// written once, after the list.
void Adjusted(Sentence& s, const tarvex_lug_inputs& in) noexcept {
  s.Add("The chart factors are adjusted: ");
  ListInputs(s, in,
             {kInput_kbr_adjust_pct, kInput_kt_adjust_pct, kInput_ktr_adjust_pct},
             [](double v) { return v != 0.0; });
  s.Add(" percent.");
}

// Picks the sentence for one code. Values the caller typed are quoted from the inputs, values the
// analysis derived from the record. It does not test whether the finding was raised: it formats
// whatever the result holds. A code without a case would leave the sentence empty, so a new
// finding needs a case here as well as a row in kFindings.
void Write(Sentence& s, tarvex_lug_finding code,
           const tarvex_lug_check_result& r) noexcept {
  const tarvex_lug_inputs& in = r.inputs;
  const tarvex_lug_result& rec = r.record;
  switch (code) {
    case TARVEX_LUG_FINDING_NON_FINITE_INPUT:
      NonFinite(s, r);
      return;
    case TARVEX_LUG_FINDING_STRENGTH_NOT_POSITIVE:
      s.Add("A strength must be positive: ");
      ListInputs(s, in, {kInput_ftu, kInput_fty}, NotPositive);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE:
      // The product is what is tested, so both factors are shown with it: 10000 x -0.05 = -500
      // tells which of them has the wrong sign.
      s.Add("The ductility product ductility_k1 x ductility_k2 = %.6g x %.6g "
            "= %.6g must be positive.",
            in.ductility_k1, in.ductility_k2,
            in.ductility_k1 * in.ductility_k2);
      return;
    case TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE:
      s.Add("A dimension of the lug must be positive: ");
      // With the caller's sections the analysis does not read head_radius, so a head radius left
      // at 0 must not be blamed.
      if (SectionsFromCaller(in)) {
        ListInputs(s, in, {kInput_hole_dia, kInput_thickness}, NotPositive);
      } else {
        ListInputs(s, in, {kInput_hole_dia, kInput_head_radius, kInput_thickness},
                   NotPositive);
      }
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_NOT_POSITIVE:
      s.Add("A strength multiplier must be positive: ");
      ListInputs(s, in,
                 {kInput_ftu_factor_bearing, kInput_ftu_factor_tension,
                  kInput_fty_factor_bearing, kInput_fty_factor_tension},
                 NotPositive);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_MARGIN_FACTOR_NOT_POSITIVE:
      s.Add("A margin factor must be positive: ");
      ListInputs(s, in, {kInput_margin_factor_1, kInput_margin_factor_2},
                 NotPositive);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_LOAD_MAGNITUDE_NEGATIVE:
      s.Add("The load magnitude %.6g is negative: give it positive and the "
            "direction by the angle (load_angle_in = %.6g degrees).",
            in.load_magnitude_in, in.load_angle_in);
      return;
    case TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90:
      s.Add("A flank angle must lie strictly between -90 and 90 degrees: ");
      // The limit itself is refused: 90 and -90 are both listed, 89.9 is not.
      ListInputs(s, in, {kInput_side_angle_1, kInput_side_angle_2},
                 [](double v) { return std::fabs(v) >= 90.0; });
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_HOLE_BREAKS_OUT:
      Breakouts(s, r);
      return;
    case TARVEX_LUG_FINDING_D_OVER_W_NOT_BELOW_ONE:
      // W comes from the record, because without the caller's sections there is no width among the
      // inputs that are read.
      s.Add("The hole is as wide as the lug or wider: D = %.6g against W = "
            "%.6g.",
            in.hole_dia, rec.width);
      return;
    case TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE:
      s.Add("The caller's section dimensions must be positive: ");
      ListInputs(s, in,
                 {kInput_user_ligament_1, kInput_user_section_45_2,
                  kInput_user_ligament_2, kInput_user_head_section,
                  kInput_user_section_45_1, kInput_user_a_dist,
                  kInput_user_e_dist, kInput_user_width},
                 NotPositive);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_OVERRIDE_NOT_POSITIVE:
      s.Add("The caller's efficiency factors must be positive: ");
      ListInputs(s, in,
                 {kInput_kbr_override, kInput_kt_override, kInput_ktr_override},
                 NotPositive);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_ADJUSTMENT_REMOVES_FACTOR:
      s.Add("An adjustment of -100 percent or less leaves the factor at or "
            "below 0: ");
      // At -100 nothing of the factor is left, so the bound is included.
      ListInputs(s, in,
                 {kInput_kbr_adjust_pct, kInput_kt_adjust_pct,
                  kInput_ktr_adjust_pct},
                 [](double v) { return v <= -100.0; });
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_YIELD_ABOVE_ULTIMATE:
      s.Add("The yield strength fty = %.6g is above the ultimate strength "
            "ftu = %.6g, which no material has.",
            in.fty, in.ftu);
      return;
    case TARVEX_LUG_FINDING_AXIAL_COMPRESSION:
      Compression(s, r);
      return;
    case TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART:
      EOverDBeyond(s, r);
      return;
    case TARVEX_LUG_FINDING_D_OVER_W_BEYOND_CHART:
      // One limit serves the whole grid: the greatest of the next-to-last abscissas of its curves,
      // the last being the closing point. A single curve may therefore end its digitised points
      // earlier than the figure quoted.
      s.Add("D/W = %.6g is beyond the last digitised point of the "
            "net-tension curves (D/W %.6g): the factor is the straight run "
            "to 1 at D/W 1.",
            rec.d_over_w, TensionGreatestDigitisedDOverW());
      return;
    case TARVEX_LUG_FINDING_HAV_OVER_D_BEYOND_CHART:
      HavOverDBeyond(s, r);
      return;
    case TARVEX_LUG_FINDING_THIN_LUG:
      // For example a hole of 1.2 in a thickness of 0.2 has D/t 6, above 5.
      s.Add("D/t = %.6g is above %.6g, the thinnest lug the bearing chart is "
            "drawn for: the bearing factor is that of a thicker lug.",
            rec.d_over_t, kGreatestDOverT);
      return;
    case TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED:
      YieldRatioClamped(s, r);
      return;
    case TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID:
      DuctilityBeyond(s, r);
      return;
    case TARVEX_LUG_FINDING_MARGIN_FACTOR_BELOW_ONE:
      s.Add("A margin factor below 1 lowers the factored load: ");
      // Each factor is judged alone, not their product: 0.9 and 1.5 multiply to 1.35, yet 0.9 is
      // still listed.
      ListInputs(s, in, {kInput_margin_factor_1, kInput_margin_factor_2},
                 [](double v) { return v < 1.0; });
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART:
      OverrideBeyond(s, r);
      return;
    case TARVEX_LUG_FINDING_CALLER_SECTIONS_INCONSISTENT:
      CallerInconsistent(s, in);
      return;
    case TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1:
      TowardSide1(s, r);
      return;
    case TARVEX_LUG_FINDING_NO_LOAD:
      NoLoad(s, in);
      return;
    case TARVEX_LUG_FINDING_LOAD_ANGLE_REDUCED:
      // Uses the same remainder as JudgeLoad, so the angle named is the one that was judged. It
      // rounds to the nearest full turn: 200 becomes -160, where a truncating fmod would leave
      // 200.
      s.Add("The load angle %.6g degrees is taken as %.6g degrees (modulo "
            "360).",
            in.load_angle_in, std::remainder(in.load_angle_in, 360.0));
      return;
    case TARVEX_LUG_FINDING_FACTOR_OVERRIDDEN:
      // All three are printed, since the override mode replaces the three factors together and not
      // one by one.
      s.Add("The efficiency factors are the caller's, not read from the "
            "charts: kbr %.6g, kt %.6g, ktr %.6g.",
            in.kbr_override, in.kt_override, in.ktr_override);
      return;
    case TARVEX_LUG_FINDING_FACTOR_ADJUSTED:
      Adjusted(s, in);
      return;
    case TARVEX_LUG_FINDING_CHECK_OPTION_UNKNOWN:
      // Quotes the options kept in the result, not the inputs: this is a fault of how the check
      // was asked, not of the lug.
      s.Add("The check's setting compression = %d is none of 0 (refuse) and "
            "1 (as_tension).",
            static_cast<int>(r.options.compression));
      return;
    case TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION:
      AsTension(s, r);
      return;
    case TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS:
      s.Add("A flank angle beyond %.6g degrees either way diverges faster "
            "than the 45-degree sections run, so the sections and W = %.6g "
            "no longer describe the lug at the hole: ",
            kGreatestSectionSideAngle, rec.width);
      // The rule function is passed as the filter, so the list cannot drift from the limit. A
      // flank at exactly 45 degrees is not listed.
      ListInputs(s, in, {kInput_side_angle_1, kInput_side_angle_2},
                 SideAngleBeyondSections);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE:
      s.Add("An adjustment beyond %.6g percent either way replaces the chart "
            "factor rather than correcting it: ",
            kGreatestAdjustmentPct);
      // An adjustment of -120 satisfies this filter as well as the one for -100 or less; the two
      // lists are independent.
      ListInputs(s, in,
                 {kInput_kbr_adjust_pct, kInput_kt_adjust_pct,
                  kInput_ktr_adjust_pct},
                 AdjustmentBeyondRange);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS:
      DuctilityOutside(s, in);
      return;
    case TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE:
      s.Add("A strength multiplier outside %.6g to %.6g is no scaling of a "
            "material allowable: ",
            kLeastStrengthMultiplier, kGreatestStrengthMultiplier);
      // Both bounds are allowed values: 0.5 and 1.5 are not listed, 0.49 and 1.51 are.
      ListInputs(s, in,
                 {kInput_ftu_factor_bearing, kInput_ftu_factor_tension,
                  kInput_fty_factor_bearing, kInput_fty_factor_tension},
                 StrengthMultiplierBeyondRange);
      s.Add(".");
      return;
    case TARVEX_LUG_FINDING_MARGIN_NOT_A_NUMBER:
      // Shows everything that enters the margin, so the reader can see which term is NaN or
      // infinite; such values are printed as they are.
      s.Add("The margin is not a number: the load ratios r_axial = %.6g and "
            "r_transverse = %.6g under the margin factors %.6g x %.6g give none, "
            "and no margin is claimed.",
            rec.r_axial, rec.r_transverse, in.margin_factor_1, in.margin_factor_2);
      return;
    case TARVEX_LUG_FINDING_SECTIONS_GIVEN:
      s.Add("The section dimensions are the caller's (geometry_mode 1), not "
            "derived from the outline: W %.6g, e %.6g, a %.6g.",
            in.user_width, in.user_e_dist, in.user_a_dist);
      return;
  }
}

// Any value other than the bearing code, a NaN included, gives "net-tension", so callers must
// first rule out the cases without an axial mode. The hyphenated form is meant for use in front of
// "ratio" or in brackets.
const char* AxialModeName(double axial_mode) noexcept {
  return axial_mode == TARVEX_LUG_AXIAL_BEARING ? "shear-bearing"
                                                : "net-tension";
}

// The order of the tests matters. The status comes first, because without a claimed margin the
// ratios must not be presented as a result; then the absence of a load, since no mode governs it;
// only then the ratios. The margin case tells one load component from two, and in a combined load
// the governing mode decides which ratio is named first.
void Governs(Sentence& s, const tarvex_lug_check_result& r) noexcept {
  const tarvex_lug_result& rec = r.record;
  if (r.status == TARVEX_LUG_STATUS_INVALID_INPUT) {
    s.Add("no margin is claimed: an input is invalid");
    return;
  }
  if (r.status == TARVEX_LUG_STATUS_OUTSIDE_METHOD) {
    s.Add("no margin is claimed: the load is outside the method");
    return;
  }
  if (r.governing == TARVEX_LUG_GOVERNING_NONE) {
    s.Add("no load");
    return;
  }
  const char* axial = AxialModeName(rec.axial_mode);
  if (rec.margin_case == TARVEX_LUG_MARGIN_AXIAL_ONLY) {
    // The mode is spelled out here instead of taken from AxialModeName, because as a noun "net
    // tension" has no hyphen.
    s.Add("axial load only: %s governs (ratio %.3g)",
          rec.axial_mode == TARVEX_LUG_AXIAL_BEARING ? "shear-bearing"
                                                     : "net tension",
          rec.r_axial);
  } else if (rec.margin_case == TARVEX_LUG_MARGIN_TRANSVERSE_ONLY) {
    s.Add("transverse load only: the transverse mode governs (ratio %.3g)",
          rec.r_transverse);
  } else if (r.governing == TARVEX_LUG_GOVERNING_TRANSVERSE) {
    // With ratios 0.6 transverse and 0.4 axial this reads "the transverse ratio 0.6 dominates the
    // axial (net-tension) 0.4".
    s.Add("combined load: the transverse ratio %.3g dominates the axial (%s) "
          "%.3g",
          rec.r_transverse, axial, rec.r_axial);
  } else {
    // Reached when the governing mode is not the transverse one, so the axial ratio is put first.
    s.Add("combined load: the axial (%s) ratio %.3g dominates the transverse "
          "%.3g",
          axial, rec.r_axial, rec.r_transverse);
  }
}

}  // namespace

extern "C" {

// The text is a string literal from the table: it lives as long as the program and the caller must
// not free it. An unknown code gives null, which must be tested before printing.
const char* tarvex_lug_finding_name(tarvex_lug_finding code) {
  const FindingInfo* info = Info(code);
  return info != nullptr ? info->name : nullptr;
}

// Has no null to return, so an unknown code gives the separate value NONE, for which
// tarvex_lug_severity_name in turn returns null.
tarvex_lug_severity tarvex_lug_finding_severity(tarvex_lug_finding code) {
  const FindingInfo* info = Info(code);
  return info != nullptr ? info->severity : TARVEX_LUG_SEVERITY_NONE;
}

// The general meaning of the code, independent of a result; the sentence with the numbers of one
// lug comes from tarvex_lug_finding_message.
const char* tarvex_lug_finding_meaning(tarvex_lug_finding code) {
  const FindingInfo* info = Info(code);
  return info != nullptr ? info->meaning : nullptr;
}

// Writes into the caller's buffer through Sentence and returns the length that Sentence reports. A
// null result or an unknown code returns 0 before Write is reached, so Write may take both as
// valid. The result must be a finished one: some sentences run the analysis again on its analysed
// inputs.
size_t tarvex_lug_finding_message(tarvex_lug_finding code,
                                  const tarvex_lug_check_result* result,
                                  char* buf, size_t n) {
  Sentence s(buf, n);
  if (result == nullptr || Info(code) == nullptr) return 0;
  Write(s, code, *result);
  return s.length();
}

// One clause without a closing period, unlike the finding sentences, so that it can be set into a
// longer line. A null result returns 0.
size_t tarvex_lug_governing_message(const tarvex_lug_check_result* result,
                                    char* buf, size_t n) {
  Sentence s(buf, n);
  if (result == nullptr) return 0;
  Governs(s, *result);
  return s.length();
}

// Takes a plain integer, as the result stores it, so a value outside the known codes is possible
// and gives null.
const char* tarvex_lug_status_name(int32_t status) {
  switch (status) {
    case TARVEX_LUG_STATUS_CHECKED: return "checked";
    case TARVEX_LUG_STATUS_OUTSIDE_METHOD: return "outside_method";
    case TARVEX_LUG_STATUS_INVALID_INPUT: return "invalid_input";
    default: return nullptr;
  }
}

// NONE is a proper answer here, for a lug without load, and has a name; null is left for unknown
// numbers.
const char* tarvex_lug_governing_name(int32_t governing) {
  switch (governing) {
    case TARVEX_LUG_GOVERNING_NONE: return "none";
    case TARVEX_LUG_GOVERNING_SHEAR_BEARING: return "shear_bearing";
    case TARVEX_LUG_GOVERNING_NET_TENSION: return "net_tension";
    case TARVEX_LUG_GOVERNING_TRANSVERSE: return "transverse";
    default: return nullptr;
  }
}

// NONE has no case: it marks an unknown finding rather than a grade of severity, and so gives null
// like any other number not listed.
const char* tarvex_lug_severity_name(int32_t severity) {
  switch (severity) {
    case TARVEX_LUG_SEVERITY_NOTE: return "note";
    case TARVEX_LUG_SEVERITY_WARNING: return "warning";
    case TARVEX_LUG_SEVERITY_OUTSIDE_METHOD: return "outside_method";
    case TARVEX_LUG_SEVERITY_INVALID_INPUT: return "invalid_input";
    default: return nullptr;
  }
}

}  // extern "C"
