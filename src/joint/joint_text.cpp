// The names, severities and sentences of the joint's findings and checks.
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "check/sentence.h"
#include "joint/joint_rules.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_joint.h"

namespace {

using namespace Tarvex::detail;

// Indexed by the finding code.
constexpr std::array<FindingInfo, TARVEX_LUG_JOINT_FINDING_COUNT> kFindings{{
    {"non_finite_input", kInvalid, "a joint input the check reads is NaN or infinite"},
    {"pin_diameter_not_positive", kInvalid, "the pin diameter is not positive"},
    {"pin_strength_not_positive", kInvalid, "the pin's fsu, ftu, ultimate moment or bending factor is not positive"},
    {"gap_negative", kInvalid, "the gap between the inner and an outer lug is negative"},
    {"peaking_not_positive", kInvalid, "a given peaking factor is not positive"},
    {"peaking_mode_unknown", kInvalid, "peaking_mode is none of one, given, chart, chart_or_one"},
    {"factor_not_positive", kInvalid, "the fitting or the ultimate factor is not positive"},
    {"load_magnitude_negative", kInvalid, "load_mode 0 with a negative magnitude (the angle gives the direction)"},
    {"inner_hole_disagrees", kInvalid, "the inner lug's hole_dia is not its bushing's outside diameter (or the pin's when unbushed)"},
    {"outer_hole_disagrees", kInvalid, "the outer lug's hole_dia is not its bushing's outside diameter (or the pin's when unbushed)"},
    {"inner_bushing_not_above_pin", kInvalid, "the inner bushing's outside diameter is not above the pin's"},
    {"outer_bushing_not_above_pin", kInvalid, "the outer bushing's outside diameter is not above the pin's"},
    {"bushing_input_not_positive", kInvalid, "a bushing's fcy or bearing length is not positive"},
    {"margin_factor_1_disagrees", kInvalid, "a lug's margin_factor_1 is neither 1 nor the joint's fitting factor"},
    {"pin_moment_above_plastic", kOutside, "the pin's ultimate moment above the fully plastic moment ftu D^3/6 (bending factor above 16/(3 pi)): not an allowable"},
    {"peaking_beyond_chart", kOutside, "the peaking-factor chart has no reading for the inner lug and gamma = 1 was not allowed"},
    {"yield_factor_beyond_chart", kOutside, "a lug's (Pu)min/(Abr ftu) above the yield-factor chart"},
    {"peaking_chart_oblique", kWarning, "the peaking-factor chart, drawn for axial load, read under an oblique load"},
    {"peaking_one_for_chart", kWarning, "the peaking-factor chart has no reading for the inner lug: gamma = 1 taken"},
    {"transverse_yield_beyond_chart", kWarning, "Aav/Abr beyond the transverse yield curve: its end value held for the lug's yield"},
    {"factor_below_one", kWarning, "a fitting or ultimate factor below 1"},
    {"peaking_above_one", kNote, "a given peaking factor above 1, beyond the conservative default"},
    {"no_load", kNote, "no joint load: every margin is +infinity"},
}};

// The code comes from callers of the C functions and may hold any integer, so it is range-checked
// before it indexes kFindings; a negative or too large code gives null. The four finding functions
// below all rely on this test. The lookup is by position alone, so a row of kFindings put in the
// wrong place would give a finding another one's name, severity and meaning.
const FindingInfo* Info(tarvex_lug_joint_finding code) noexcept {
  const int i = static_cast<int>(code);
  return i >= 0 && i < TARVEX_LUG_JOINT_FINDING_COUNT ? &kFindings[i] : nullptr;
}

// Each name is the first macro argument turned into text, so nested members keep their dot, as in
// "inner_bushing.fcy". The names come from the same list as JointInputValue, so one position means
// the same input in both: 5 is gap, 13 is inner_bushing.outside_dia. The array is sized by the
// JointInput enum, so a new input needs an entry in both the list and the enum, at the same
// position.
constexpr std::array<const char*, kJointInputCount> kInputNames{{
#define TARVEX_JOINT_NAME(name, member) #name,
    TARVEX_LUG_JOINT_INPUT_LIST(TARVEX_JOINT_NAME)
#undef TARVEX_JOINT_NAME
}};

// Bit i of non_finite_inputs stands for position i of the input list. The bits are counted first,
// because the second pass must know which input is the last to join the list with "and". With bits
// 0 and 5 set and both values infinite, the text is "The joint check reads pin_dia = inf and gap =
// inf, not finite numbers." At least one bit is expected to be set.
void NonFinite(Sentence& s, const tarvex_lug_joint_result& r) noexcept {
  s.Add("The joint check reads ");
  int total = 0;
  for (int i = 0; i < kJointInputCount; ++i) total += (r.non_finite_inputs >> i) & 1;
  int listed = 0;
  for (int i = 0; i < kJointInputCount; ++i) {
    if (((r.non_finite_inputs >> i) & 1) == 0) continue;
    // With three inputs the second is preceded by ", " (1 + 1 is not 3) and the third by " and "
    // (2 + 1 is 3); the first gets no separator.
    if (listed > 0) s.Add(listed + 1 == total ? " and " : ", ");
    s.Add("%s = %g", kInputNames[static_cast<std::size_t>(i)],
          JointInputValue(r.inputs, i));
    ++listed;
  }
  s.Add(", not %s.", total == 1 ? "a finite number" : "finite numbers");
}

// Each lug's yield result carries its own finding bits, and these decide which lug is named. The
// text thus follows what the check recorded instead of comparing x with the chart's end again. If
// only the inner lug has the bit and its x is 3.2, the sentence names the inner lug with 3.2 and
// leaves the outer one out.
void YieldBeyond(Sentence& s, const tarvex_lug_joint_result& r) noexcept {
  s.Add("The yield-factor chart ends at x = 3; ");
  const bool inner = (r.inner_yield.findings &
                      TARVEX_LUG_FINDING_BIT(TARVEX_LUG_JOINT_FINDING_YIELD_FACTOR_BEYOND_CHART)) != 0;
  const bool outer = (r.outer_yield.findings &
                      TARVEX_LUG_FINDING_BIT(TARVEX_LUG_JOINT_FINDING_YIELD_FACTOR_BEYOND_CHART)) != 0;
  if (inner) s.Add("the inner lug's (Pu)min/(Abr ftu) is %.6g", r.inner_yield.x);
  if (inner && outer) s.Add(" and ");
  if (outer) s.Add("the outer lug's (Pu)min/(Abr ftu) is %.6g", r.outer_yield.x);
  s.Add(": no yield margin.");
}

// Builds the sentence from the result alone: its copy of the inputs and the values derived from
// them. It does not test whether the finding was raised, so a code should come from this result's
// findings, or the sentence will state something the numbers do not bear out. There is no default
// case: a new finding needs a case here as well as a row in kFindings, or its message stays empty.
void Write(Sentence& s, tarvex_lug_joint_finding code,
           const tarvex_lug_joint_result& r) noexcept {
  const tarvex_lug_joint_inputs& in = r.inputs;
  const tarvex_lug_pin_bending_result& b = r.pin_bending;
  switch (code) {
    case TARVEX_LUG_JOINT_FINDING_NON_FINITE_INPUT:
      NonFinite(s, r);
      break;
    case TARVEX_LUG_JOINT_FINDING_PIN_DIAMETER_NOT_POSITIVE:
      s.Add("The pin diameter pin_dia = %.6g is not positive.", in.pin_dia);
      break;
    case TARVEX_LUG_JOINT_FINDING_PIN_STRENGTH_NOT_POSITIVE:
      // One finding covers four inputs, so all four are printed and the reader picks out the one
      // at fault. "Where read" matters because an input the check did not use may be printed here
      // too, whatever its value.
      s.Add("The pin's pin_fsu = %.6g, pin_ftu = %.6g, pin_moment_ultimate = "
            "%.6g and pin_bending_factor = %.6g must be positive where read.",
            in.pin_fsu, in.pin_ftu, in.pin_moment_ultimate,
            in.pin_bending_factor);
      break;
    case TARVEX_LUG_JOINT_FINDING_GAP_NEGATIVE:
      s.Add("The gap = %.6g is negative.", in.gap);
      break;
    case TARVEX_LUG_JOINT_FINDING_PEAKING_NOT_POSITIVE:
      s.Add("The given peaking_factor = %.6g is not positive.",
            in.peaking_factor);
      break;
    case TARVEX_LUG_JOINT_FINDING_PEAKING_MODE_UNKNOWN:
      s.Add("peaking_mode = %d is none of 0 (one), 1 (given), 2 (chart) and "
            "3 (chart or one).",
            static_cast<int>(in.peaking_mode));
      break;
    case TARVEX_LUG_JOINT_FINDING_FACTOR_NOT_POSITIVE:
      // Either factor can raise this finding, so both are shown.
      s.Add("fitting_factor = %.6g and ultimate_factor = %.6g must both be "
            "positive.",
            in.fitting_factor, in.ultimate_factor);
      break;
    case TARVEX_LUG_JOINT_FINDING_LOAD_MAGNITUDE_NEGATIVE:
      s.Add("The joint load magnitude %.6g is negative; the angle gives its "
            "direction.",
            in.load_magnitude_in);
      break;
    case TARVEX_LUG_JOINT_FINDING_INNER_HOLE_DISAGREES:
      // A NaN outside diameter means the lug has no bushing, and its hole must then fit the pin.
      // The same test picks both the label and the number, so the two must change together. With a
      // bushing of 0.625 on a 0.5 pin, a hole_dia of 0.5 is reported against the bushing's 0.625,
      // not the pin.
      s.Add("The inner lug's hole_dia = %.6g disagrees with its hole, the %s "
            "%.6g.",
            in.inner.hole_dia,
            std::isnan(in.inner_bushing.outside_dia) ? "pin diameter"
                                                     : "bushing's outside diameter",
            std::isnan(in.inner_bushing.outside_dia) ? in.pin_dia
                                                     : in.inner_bushing.outside_dia);
      break;
    case TARVEX_LUG_JOINT_FINDING_OUTER_HOLE_DISAGREES:
      // The outer lug is judged by its own bushing, so one lug may be compared with the pin and
      // the other with a bushing.
      s.Add("The outer lug's hole_dia = %.6g disagrees with its hole, the %s "
            "%.6g.",
            in.outer.hole_dia,
            std::isnan(in.outer_bushing.outside_dia) ? "pin diameter"
                                                     : "bushing's outside diameter",
            std::isnan(in.outer_bushing.outside_dia) ? in.pin_dia
                                                     : in.outer_bushing.outside_dia);
      break;
    case TARVEX_LUG_JOINT_FINDING_INNER_BUSHING_NOT_ABOVE_PIN:
      s.Add("The inner bushing's outside diameter %.6g is not above the pin "
            "diameter %.6g.",
            in.inner_bushing.outside_dia, in.pin_dia);
      break;
    case TARVEX_LUG_JOINT_FINDING_OUTER_BUSHING_NOT_ABOVE_PIN:
      s.Add("The outer bushing's outside diameter %.6g is not above the pin "
            "diameter %.6g.",
            in.outer_bushing.outside_dia, in.pin_dia);
      break;
    case TARVEX_LUG_JOINT_FINDING_BUSHING_INPUT_NOT_POSITIVE: {
      // The values are taken from the bushing results, not from r.inputs, and the two bushings
      // share one finding. The loop therefore repeats the test to find which of them to name.
      const tarvex_lug_bushing_result* bushings[2] = {&r.inner_bushing,
                                                      &r.outer_bushing};
      const char* names[2] = {"inner", "outer"};
      int listed = 0;
      for (int i = 0; i < 2; ++i) {
        const tarvex_lug_bushing_result& u = *bushings[i];
        // NaN marks an absent bushing, which has nothing to report.
        if (std::isnan(u.outside_dia)) continue;
        // Comparisons with NaN are false, so a NaN here does not count as "not positive". A
        // bushing with fcy = 0 and both lengths at 0.4 is listed; one with three positive values
        // is skipped.
        if (!(u.fcy <= 0.0 || u.length_on_pin <= 0.0 || u.length_on_lug <= 0.0)) {
          continue;
        }
        // Each bushing gets a full sentence; the leading space parts the second from the first
        // when both are listed.
        s.Add("%sThe %s bushing's fcy = %.6g, length_on_pin = %.6g and "
              "length_on_lug = %.6g must be positive.",
              listed > 0 ? " " : "", names[i], u.fcy, u.length_on_pin,
              u.length_on_lug);
        ++listed;
      }
      break;
    }
    case TARVEX_LUG_JOINT_FINDING_MARGIN_FACTOR_1_DISAGREES:
      // Both lugs' values are printed even if only one disagrees. With a fitting factor of 1.15, a
      // margin_factor_1 of 1 or 1.15 is accepted and 1.25 is not.
      s.Add("The fitting factor %.6g takes the place of each lug's "
            "margin_factor_1; the inner lug gives %.6g and the outer %.6g.",
            in.fitting_factor, in.inner.margin_factor_1,
            in.outer.margin_factor_1);
      break;
    case TARVEX_LUG_JOINT_FINDING_PIN_MOMENT_ABOVE_PLASTIC:
      // A NaN bending factor selects the wording in terms of the moment; otherwise the factor is
      // quoted. Both state the same limit: with ftu = 180 and D = 0.5 the plastic moment is 180 x
      // 0.125 / 6 = 3.75 and the elastic one about 2.209, a ratio of about 1.698, which is
      // kPlasticBendingFactor.
      if (std::isnan(b.bending_factor)) {
        s.Add("The pin's ultimate moment %.6g is above its fully plastic "
              "moment ftu D^3/6 = %.6g, which is not an allowable: no margin "
              "for pin bending.",
              b.moment_ultimate, b.plastic_moment);
      } else {
        s.Add("The bending factor %.6g is above the fully plastic bound "
              "16/(3 pi) = %.6g, which is not an allowable: no margin for pin "
              "bending.",
              b.bending_factor, kPlasticBendingFactor);
      }
      break;
    case TARVEX_LUG_JOINT_FINDING_PEAKING_BEYOND_CHART:
      // The chart's range is written out in this text and again in the warning for gamma = 1
      // taken, so both must follow any change to the chart. Here the missing reading costs the pin
      // bending margin; in the warning the check goes on with gamma = 1.
      s.Add("The peaking-factor chart (x 0.45 .. 1.95, r from 0.04) has no "
            "reading at the inner lug's x = %.6g, r = %.6g, and gamma = 1 was "
            "not allowed (peaking_mode chart_or_one): no margin for pin "
            "bending.",
            b.chart_x, b.chart_r);
      break;
    case TARVEX_LUG_JOINT_FINDING_YIELD_FACTOR_BEYOND_CHART:
      YieldBeyond(s, r);
      break;
    case TARVEX_LUG_JOINT_FINDING_PEAKING_CHART_OBLIQUE:
      // The gamma printed is the one in the pin bending result, not the peaking_factor input,
      // since it was read off the chart.
      s.Add("gamma = %.6g was read off the peaking-factor chart at x = %.6g, "
            "r = %.6g; the chart is drawn for an axial load, and this one has "
            "a transverse component.",
            b.peaking, b.chart_x, b.chart_r);
      break;
    case TARVEX_LUG_JOINT_FINDING_PEAKING_ONE_FOR_CHART:
      s.Add("The peaking-factor chart (x 0.45 .. 1.95, r from 0.04) has no "
            "reading at the inner lug's x = %.6g, r = %.6g: the conservative "
            "gamma = 1 is taken.",
            b.chart_x, b.chart_r);
      break;
    case TARVEX_LUG_JOINT_FINDING_TRANSVERSE_YIELD_BEYOND_CHART:
      s.Add("Aav/Abr of %s is beyond the transverse yield curve: its end "
            "value is held for the yield check across the lug.",
            (r.inner_yield.findings &
             TARVEX_LUG_FINDING_BIT(TARVEX_LUG_JOINT_FINDING_TRANSVERSE_YIELD_BEYOND_CHART)) != 0
                ? "the inner lug"
                : "the outer lug");
      break;
    case TARVEX_LUG_JOINT_FINDING_FACTOR_BELOW_ONE:
      s.Add("fitting_factor = %.6g and ultimate_factor = %.6g: a factor below "
            "1 lowers the factored load.",
            in.fitting_factor, in.ultimate_factor);
      break;
    case TARVEX_LUG_JOINT_FINDING_PEAKING_ABOVE_ONE:
      s.Add("The given peaking_factor = %.6g is above 1, the conservative "
            "default.",
            in.peaking_factor);
      break;
    case TARVEX_LUG_JOINT_FINDING_NO_LOAD:
      s.Add("The joint carries no load: every margin is +infinity.");
      break;
  }
}

}  // namespace

extern "C" {

// The text returned is a string literal from kFindings: it lives as long as the program and must
// not be freed. An unknown code gives null.
const char* tarvex_lug_joint_finding_name(tarvex_lug_joint_finding code) {
  const FindingInfo* info = Info(code);
  return info != nullptr ? info->name : nullptr;
}

// An unknown code gives the "none" severity, so callers need no separate error path.
tarvex_lug_severity tarvex_lug_joint_finding_severity(
    tarvex_lug_joint_finding code) {
  const FindingInfo* info = Info(code);
  return info != nullptr ? info->severity : TARVEX_LUG_SEVERITY_NONE;
}

// This is the fixed description without numbers; tarvex_lug_joint_finding_message gives the
// sentence with the values of one result.
const char* tarvex_lug_joint_finding_meaning(tarvex_lug_joint_finding code) {
  const FindingInfo* info = Info(code);
  return info != nullptr ? info->meaning : nullptr;
}

size_t tarvex_lug_joint_finding_message(tarvex_lug_joint_finding code,
                                        const tarvex_lug_joint_result* result,
                                        char* buf, size_t n) {
  Sentence s(buf, n);
  // Info serves here only as the range check, so Write is reached with a code that has a row in
  // kFindings. A null result or an unknown code returns 0.
  if (result == nullptr || Info(code) == nullptr) return 0;
  Write(s, code, *result);
  return s.length();
}

// "none" is the name of a real value, while null means that the number is not a known check.
const char* tarvex_lug_joint_check_name(int32_t check) {
  switch (check) {
    case TARVEX_LUG_JOINT_NONE: return "none";
    case TARVEX_LUG_JOINT_INNER_LUG: return "inner_lug";
    case TARVEX_LUG_JOINT_OUTER_LUG: return "outer_lug";
    case TARVEX_LUG_JOINT_INNER_LUG_YIELD: return "inner_lug_yield";
    case TARVEX_LUG_JOINT_OUTER_LUG_YIELD: return "outer_lug_yield";
    case TARVEX_LUG_JOINT_INNER_BUSHING: return "inner_bushing";
    case TARVEX_LUG_JOINT_OUTER_BUSHING: return "outer_bushing";
    case TARVEX_LUG_JOINT_PIN_SHEAR: return "pin_shear";
    case TARVEX_LUG_JOINT_PIN_BENDING: return "pin_bending";
    default: return nullptr;
  }
}

// "one" and "one_for_chart" both stand for gamma = 1, but the second says that it replaced a
// reading the chart could not give.
const char* tarvex_lug_peaking_source_name(int32_t source) {
  switch (source) {
    case TARVEX_LUG_PEAKING_FROM_NONE: return "none";
    case TARVEX_LUG_PEAKING_FROM_ONE: return "one";
    case TARVEX_LUG_PEAKING_FROM_GIVEN: return "given";
    case TARVEX_LUG_PEAKING_FROM_CHART: return "chart";
    case TARVEX_LUG_PEAKING_FROM_ONE_FOR_CHART: return "one_for_chart";
    default: return nullptr;
  }
}

// The index is also the bit number in non_finite_inputs, so a caller can name the set bits, or
// list all the names by counting up from 0 until null comes back.
const char* tarvex_lug_joint_input_name(int32_t i) {
  return i >= 0 && i < kJointInputCount ? kInputNames[static_cast<std::size_t>(i)]
                                        : nullptr;
}

}  // extern "C"
