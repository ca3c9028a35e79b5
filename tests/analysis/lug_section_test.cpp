/*
 * Checks LugSection, which takes either a lug outline or eight sections given by the caller and
 * returns ligaments, 45-degree sections, the head section, their average, ratios and codes.
 * Expected results are built once, when the case table is initialised, by FromOutline or
 * FromCaller, with Degenerate applied on top where a section is not positive. SectionOf runs a
 * case, and the tests walk kFields to compare the quantities one by one. The table allows a few
 * units of rounding where sines and cosines take part; the arithmetic-order test compares to the
 * bit instead, with inputs read at run time.
 */
#include "analysis/lug_section.h"

#include <cmath>
#include <cstdint>

#include "constants.h"
#include "test_util.h"

namespace {

using Tarvex::detail::kDegToRad;
using Tarvex::detail::kQuarterPi;
using Tarvex::detail::LugSection;
using Tarvex::detail::SectionResult;
using tarvex_test::ExactOrBothNaN;
using tarvex_test::kElementaryUlps;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::SameBits;
using tarvex_test::SignificantDigits;
using tarvex_test::WithinUlps;

// Inputs the mode does not read: a NaN there would show if they were read.
constexpr double kUnread = kNaN;

double Rad(double degrees) { return degrees * kDegToRad; }

// Expected results from the closed-form lengths of the outline: the
// ligaments at the hole station, the 45-degree sections, W, e and a, with
// the head section given by each case from its own construction, then the
// average and the ratios of a sound (non-degenerate) outline.
SectionResult FromOutline(double D, double R, double t, double p, double q,
                          double angle_1, double angle_2, double head_section,
                          double head_case) {
  // The point of the hole's rim at 45 degrees lies c45 along the axis from the arc centre and s45
  // to the side. The axial offset p enters c45 only; the lateral offset q is applied later with a
  // sign for each side.
  const double r = D / 2;
  const double c45 = r * std::cos(kQuarterPi) + p;
  const double s45 = r * std::sin(kQuarterPi);
  // Half-width of the head circle at the hole station, equal to sqrt(R^2 - p^2). Beyond the
  // circle, with |p| > R, the arcsine gives NaN, which matters only to a side with a negative
  // angle.
  const double to_circle = R * std::cos(std::asin(p / R));
  SectionResult s{};
  // A flank is the line tangent to the head circle, which stands R / cos + p * tan from the axis
  // at the hole station. With R 1.2, p 0.1, q 0.15 and 10 degrees that is 1.236145, less 0.5 plus
  // 0.15 gives 0.886145. A negative angle takes the circle instead.
  s.ligament_1 = (angle_1 < 0 ? to_circle
                              : R / std::cos(Rad(angle_1)) +
                                    p * std::tan(Rad(angle_1))) -
                 r + q;
  // A positive q moves the hole toward side 2, so it is taken off here and added on side 1.
  s.ligament_2 = (angle_2 < 0 ? to_circle
                              : R / std::cos(Rad(angle_2)) +
                                    p * std::tan(Rad(angle_2))) -
                 r - q;
  // Uses the same comparison as the ligament, so -0.0 and NaN both count as a flank and give 1.
  s.side1_flank = angle_1 < 0 ? 0.0 : 1.0;
  s.side2_flank = angle_2 < 0 ? 0.0 : 1.0;
  s.section_45_1 =
      R / std::cos(Rad(angle_1)) + std::tan(Rad(angle_1)) * c45 - s45 + q;
  // The 45-degree sections run to the flank line even for a converging side, unlike the ligaments.
  // At -20 degrees with p 0.1 and q 0.15 this gives 0.608380, while ligament 2 is measured to the
  // circle.
  s.section_45_2 =
      R / std::cos(Rad(angle_2)) + std::tan(Rad(angle_2)) * c45 - s45 - q;
  s.head_section = head_section;
  s.head_case = head_case;
  s.e_dist = R + p;
  s.a_dist = s.e_dist - r;
  s.width = s.ligament_2 + D + s.ligament_1;
  // A weighted harmonic mean: the weights 1, 3, 1 and 1 add up to the 6 on top. Ligament 1 takes
  // no part. The concentric lug gives 6 / (2 + 4.640754 + 2 + 1.546918) = 0.588947.
  s.h_av = 6 / (1 / s.ligament_2 + 3 / s.section_45_2 + 1 / s.head_section +
                1 / s.section_45_1);
  s.hav_over_d = s.h_av / D;
  s.a_over_d = s.a_dist / D;
  s.e_over_d = s.e_dist / D;
  s.d_over_w = D / s.width;
  s.d_over_t = D / t;
  return s;
}

// A degenerate outline: zero average and ratios, lengths and codes kept.
SectionResult Degenerate(SectionResult s, double D) {
  s.h_av = 0;
  // Divides and does not assign 0, because a zero hole diameter must give 0 / 0, a NaN, in this
  // ratio. The other four ratios are plain zeros even then.
  s.hav_over_d = 0 / D;
  s.a_over_d = s.e_over_d = s.d_over_w = s.d_over_t = 0;
  return s;
}

// The caller's eight values with geometry_mode 1.
SectionResult FromCaller(double D, double t, double l1, double s2, double l2,
                         double h, double s1, double a, double e, double W) {
  // The empty braces zero the three codes, which are not assigned below.
  SectionResult s{};
  s.ligament_1 = l1;
  s.section_45_2 = s2;
  s.ligament_2 = l2;
  s.head_section = h;
  s.section_45_1 = s1;
  s.a_dist = a;
  s.e_dist = e;
  s.width = W;
  // The same weighting as for an outline. For the shared values it is 6 / (2 + 5 + 2.5 + 1.666667)
  // = 0.537313.
  s.h_av = 6 / (1 / l2 + 3 / s2 + 1 / h + 1 / s1);
  s.hav_over_d = s.h_av / D;
  s.a_over_d = a / D;
  s.e_over_d = e / D;
  s.d_over_w = D / W;
  s.d_over_t = D / t;
  return s;  // codes stay 0.0
}

// One hand-checkable result, named by a pointer to member so that a case can quote whichever
// quantities it likes.
struct Quoted {
  double SectionResult::*field;  // nullptr ends the list
  double value;                  // worked value to six significant digits
};

// The caller's eight values; unread (NaN) unless a case gives them.
struct UserValues {
  // The order is that of LugSection's third argument: ligament 1, section 45 of side 2, ligament
  // 2, head section, section 45 of side 1, a, e, W.
  double v[8] = {kUnread, kUnread, kUnread, kUnread,
                 kUnread, kUnread, kUnread, kUnread};
};

// Rows are filled by position, so a field added or moved here shifts the meaning of every row.
// Entries of quoted that a row leaves out are zeroed to a null field, which ends the list; the
// longest row uses 14 of the 16.
struct SectionCase {
  const char* what;
  double D, R, t, p, q, angle_1, angle_2;
  std::int32_t geometry_mode;
  UserValues user;
  SectionResult expected;
  Quoted quoted[16];
};

// Constructions of the head section, written out for the cases below.
// Offset lug, D 1, R 1.2, p 0.1, q 0.15, angle 2 = 20: perpendicular to the
// flank line of side 2 through ligament 2.
const double kPerp2 =
    (1.2 / std::cos(Rad(20)) + 0.1 * std::tan(Rad(20)) - 0.5 - 0.15 + 0.5) *
        std::cos(Rad(20)) -
    0.5;
// Its mirror image, q -0.15, angle 1 = 20: perpendicular to flank line 1.
const double kPerp1 =
    (1.2 / std::cos(Rad(20)) + 0.1 * std::tan(Rad(20)) - 0.5 + -0.15 + 0.5) *
        std::cos(Rad(20)) -
    0.5;
// The same lug with a converging flank at -20 on the side of the offset.
const double kConverging2 =
    1.2 - (0.1 * std::tan(Rad(20)) + 0.15) * std::cos(Rad(20)) - 0.5;
// q is -0.15 for the mirrored lug, so subtracting it adds 0.15 and the section equals that of side
// 2: 1.2 - 0.186397 * cos(20) - 0.5 = 0.524844.
const double kConverging1 =
    1.2 - (0.1 * std::tan(Rad(20)) - -0.15) * std::cos(Rad(20)) - 0.5;
// Hole behind the arc centre, p -0.1, |q| 0.15: radial to the head circle.
const double kRadial = 1.2 - 0.5 - std::sqrt(-0.1 * -0.1 + 0.15 * 0.15);
// Converging flank with the hole beyond the circle (p 1.5 > R).
const double kConvergingFar =
    1.2 - (1.5 * std::tan(Rad(20)) + 0.15) * std::cos(Rad(20)) - 0.5;

// The caller's values of the geometry_mode 1 cases (items 1 to 5, a, e, W).
#define USER_SECTIONS 0.5, 0.6, 0.5, 0.4, 0.6, 0.45, 0.95, 2.0

// Codes 0 to 3 belong to a hole offset toward side 2: tangent, perpendicular, radial and
// converging-flank section. Codes 4 to 7 are the same four for side 1, and 8 is the plain lateral
// section R - D / 2 - |q|. The constants used here must stay defined above the table, since
// objects with run-time initialisers in one source file are set up in order of definition and a
// later one would still read as zero.
const SectionCase kCases[] = {
    {"concentric lug, parallel sides",
     1, 1, 0.5, 0, 0, 0, 0, 0, {},
     FromOutline(1, 1, 0.5, 0, 0, 0, 0, 1.0 - 0.5 - 0.0, 8),
     {{&SectionResult::ligament_1, 0.5}, {&SectionResult::ligament_2, 0.5},
      {&SectionResult::section_45_1, 0.646447},
      {&SectionResult::section_45_2, 0.646447},
      {&SectionResult::head_section, 0.5}, {&SectionResult::width, 2},
      {&SectionResult::e_dist, 1}, {&SectionResult::a_dist, 0.5},
      {&SectionResult::h_av, 0.588947}, {&SectionResult::a_over_d, 0.5},
      {&SectionResult::e_over_d, 1}, {&SectionResult::d_over_w, 0.5},
      {&SectionResult::d_over_t, 2}, {&SectionResult::hav_over_d, 0.588947}}},
    {"offset toward side 2, angles 10 and 20: tangent point farther than the "
     "flank line (case 1)",
     1, 1.2, 0.4, 0.1, 0.15, 10, 20, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, 0.15, 10, 20, kPerp2, 1),
     {{&SectionResult::ligament_1, 0.886145},
      {&SectionResult::ligament_2, 0.663410},
      {&SectionResult::section_45_1, 1.094932},
      {&SectionResult::section_45_2, 0.938540},
      {&SectionResult::head_section, 0.593248},
      {&SectionResult::width, 2.549555}, {&SectionResult::e_dist, 1.3},
      {&SectionResult::a_dist, 0.8}, {&SectionResult::h_av, 0.821608},
      {&SectionResult::d_over_w, 0.392225}, {&SectionResult::d_over_t, 2.5}}},
    {"the same with side angle 2 at -20: converging flank, p > 0 (case 3)",
     1, 1.2, 0.4, 0.1, 0.15, 10, -20, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, 0.15, 10, -20, kConverging2, 3),
     {{&SectionResult::ligament_2, 0.545826},
      {&SectionResult::section_45_2, 0.608380},
      {&SectionResult::head_section, 0.524844},
      {&SectionResult::width, 2.431971}, {&SectionResult::h_av, 0.626185}}},
    {"converging flank 2 with the hole on the arc-centre station (p 0): no "
     "converging-flank override, perpendicular through the circle-measured "
     "ligament (case 1)",
     1, 1.2, 0.4, 0, 0.15, 10, -20, 0, {},
     FromOutline(1, 1.2, 0.4, 0, 0.15, 10, -20,
                 (1.2 * std::cos(std::asin(0 / 1.2)) - 0.5 - 0.15 + 0.5) *
                         std::cos(Rad(-20)) -
                     0.5,
                 1),
     {}},
    {"offset toward side 1 behind the arc centre: radial section (case 6)",
     1, 1.2, 0.4, -0.1, -0.15, 15, 5, 0, {},
     FromOutline(1, 1.2, 0.4, -0.1, -0.15, 15, 5, kRadial, 6),
     {{&SectionResult::head_section, 0.519722}, {&SectionResult::e_dist, 1.1},
      {&SectionResult::a_dist, 0.6}}},
    {"offset toward side 1 with side angle 1 exactly 0 (case 8)",
     1, 1.2, 0.4, 0, -0.15, 0, 10, 0, {},
     FromOutline(1, 1.2, 0.4, 0, -0.15, 0, 10, 1.2 - 0.5 - 0.15, 8),
     {{&SectionResult::head_section, 0.55},
      {&SectionResult::ligament_1, 0.55}}},
    {"worked lug: no lateral offset (case 8)",
     1, 1.2, 0.5, 0.17, 0, 10, 10, 0, {},
     FromOutline(1, 1.2, 0.5, 0.17, 0, 10, 10, 1.2 - 0.5 - 0.0, 8),
     {{&SectionResult::width, 2.49698}, {&SectionResult::e_over_d, 1.37},
      {&SectionResult::a_dist, 0.87}, {&SectionResult::d_over_w, 0.400485},
      {&SectionResult::d_over_t, 2}, {&SectionResult::head_section, 0.7},
      {&SectionResult::hav_over_d, 0.864164}}},
    {"offset toward side 2 behind the arc centre: radial section (case 2)",
     1, 1.2, 0.4, -0.1, 0.15, 5, 15, 0, {},
     FromOutline(1, 1.2, 0.4, -0.1, 0.15, 5, 15, kRadial, 2),
     {{&SectionResult::head_section, 0.519722}}},
    {"offset toward side 1, angles 20 and 10: flank line of side 1 (case 5)",
     1, 1.2, 0.4, 0.1, -0.15, 20, 10, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, -0.15, 20, 10, kPerp1, 5),
     {{&SectionResult::head_section, 0.593248},
      {&SectionResult::ligament_1, 0.663410}}},
    {"offset toward side 1, side angle 1 at -20, p > 0 (case 7)",
     1, 1.2, 0.4, 0.1, -0.15, -20, 10, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, -0.15, -20, 10, kConverging1, 7),
     {{&SectionResult::head_section, 0.524844},
      {&SectionResult::ligament_1, 0.545826}}},
    {"infinite head radius behind the hole: h_tan, h_perp and h_rad all +inf, "
     "ties keep the tangent section (case 0); zero thickness",
     1, kInf, 0, -0.1, 0.15, 10, 20, 0, {},
     FromOutline(1, kInf, 0, -0.1, 0.15, 10, 20, kInf, 0), {}},
    {"NaN side angle 2 toward a positive offset: counts as not 0, NaN "
     "construction keeps the tangent section (case 0)",
     1, 1.2, 0.4, 0.1, 0.15, 10, kNaN, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, 0.15, 10, kNaN, kNaN, 0), {}},
    {"NaN side angle 1 toward a negative offset: counts as not 0, NaN "
     "construction keeps the tangent section (case 4), not degenerate",
     1, 1.2, 0.4, 0.1, -0.15, kNaN, 10, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, -0.15, kNaN, 10, kNaN, 4), {}},
    {"side angle 1 -0.0: measured to the flank, counts as 0 in the head "
     "section (case 8)",
     1, 1.2, 0.4, 0.1, -0.15, -0.0, 10, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, -0.15, -0.0, 10, 1.2 - 0.5 - 0.15, 8), {}},
    {"side angle 2 -0.0: measured to the flank, counts as 0 in the head "
     "section (case 8)",
     1, 1.2, 0.4, 0.1, 0.15, 10, -0.0, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, 0.15, 10, -0.0, 1.2 - 0.5 - 0.15, 8), {}},
    {"NaN lateral offset falls to the lateral section (case 8)",
     1, 1.2, 0.4, 0.1, kNaN, 10, 20, 0, {},
     FromOutline(1, 1.2, 0.4, 0.1, kNaN, 10, 20, kNaN, 8), {}},
    {"converging flank with p > R: NaN ligament through the arcsine flows "
     "into W and h_av, not degenerate",
     1, 1.2, 0.4, 1.5, 0.15, 10, -20, 0, {},
     FromOutline(1, 1.2, 0.4, 1.5, 0.15, 10, -20, kConvergingFar, 3), {}},
    {"zero hole diameter: ratios over D infinite",
     0, 1, 0.5, 0, 0, 0, 0, 0, {},
     FromOutline(0, 1, 0.5, 0, 0, 0, 0, 1.0 - 0.0 - 0.0, 8), {}},
    {"ligament 2 negative: degenerate, lengths kept",
     1, 1, 0.5, 0, 0.6, 0, 0, 0, {},
     Degenerate(FromOutline(1, 1, 0.5, 0, 0.6, 0, 0, 1.0 - 0.5 - 0.6, 8), 1),
     {}},
    {"caller's sections, outline inputs unread",
     1, kUnread, 0.5, kUnread, kUnread, kUnread, kUnread, 1, {{USER_SECTIONS}},
     FromCaller(1, 0.5, USER_SECTIONS),
     {{&SectionResult::h_av, 0.537313}}},
    {"caller's sections with ligament 1 zero: degenerate although ligament 1 "
     "takes no part in h_av",
     1, kUnread, 0.5, kUnread, kUnread, kUnread, kUnread, 1,
     {{0.0, 0.6, 0.5, 0.4, 0.6, 0.45, 0.95, 2.0}},
     Degenerate(FromCaller(1, 0.5, 0.0, 0.6, 0.5, 0.4, 0.6, 0.45, 0.95, 2.0),
                1),
     {}},
    {"caller's degenerate sections with D 0: hav_over_d is 0 / 0",
     0, kUnread, 0.5, kUnread, kUnread, kUnread, kUnread, 1,
     {{0.5, 0.6, -0.5, 0.4, 0.6, 0.45, 0.95, 2.0}},
     Degenerate(FromCaller(0, 0.5, 0.5, 0.6, -0.5, 0.4, 0.6, 0.45, 0.95, 2.0),
                0),
     {}},
};

#undef USER_SECTIONS

// Ties a quantity to the strictness of its comparison and to the name printed on failure.
struct Field {
  const char* name;
  double SectionResult::*member;
  bool exact;  // formed without an elementary function in every case
};

// The table tests look only at the quantities listed here, so one added to SectionResult goes
// unchecked until it has a row. d_over_w is not exact because it inherits the rounding of the
// width, while e_over_d and a_over_d come from sums and quotients alone.
constexpr Field kFields[] = {
    {"ligament_1", &SectionResult::ligament_1, false},
    {"section_45_2", &SectionResult::section_45_2, false},
    {"ligament_2", &SectionResult::ligament_2, false},
    {"head_section", &SectionResult::head_section, false},
    {"section_45_1", &SectionResult::section_45_1, false},
    {"width", &SectionResult::width, false},
    {"e_dist", &SectionResult::e_dist, true},
    {"a_dist", &SectionResult::a_dist, true},
    {"h_av", &SectionResult::h_av, false},
    {"a_over_d", &SectionResult::a_over_d, true},
    {"e_over_d", &SectionResult::e_over_d, true},
    {"d_over_w", &SectionResult::d_over_w, false},
    {"d_over_t", &SectionResult::d_over_t, true},
    {"hav_over_d", &SectionResult::hav_over_d, false},
    {"side1_flank", &SectionResult::side1_flank, true},
    {"side2_flank", &SectionResult::side2_flank, true},
    {"head_case", &SectionResult::head_case, true},
};

// The mode is a separate argument and not read from the case, so that one case can be run again
// under another mode.
SectionResult SectionOf(const SectionCase& c, std::int32_t geometry_mode) {
  return LugSection({c.D, c.R, c.t, c.p, c.q, c.angle_1, c.angle_2},
                    geometry_mode,
                    {c.user.v[0], c.user.v[1], c.user.v[2], c.user.v[3],
                     c.user.v[4], c.user.v[5], c.user.v[6], c.user.v[7]});
}

// The expected values show whether each construction is followed; the quoted ones are fixed
// numbers that would also catch a mistake made alike in the code and in FromOutline.
TEST(LugSection, EveryQuantityOfEveryCase) {
  for (const SectionCase& c : kCases) {
    const SectionResult got = SectionOf(c, c.geometry_mode);
    // The caller's values pass through arithmetic only.
    const bool all_exact = c.geometry_mode == 1;
    for (const Field& f : kFields) {
      const double actual = got.*f.member;
      const double expected = c.expected.*f.member;
      // The average h_av, for example, is compared loosely for an outline but exactly for caller's
      // sections, where no sine or cosine comes before it. NaN pairs have to be accepted, because
      // several cases expect NaN and NaN never equals itself.
      if (f.exact || all_exact) {
        EXPECT_TRUE(ExactOrBothNaN(actual, expected))
            << c.what << ": " << f.name;
      } else {
        // The expected side may have had its sines and cosines worked out at compile time, and
        // those can differ in the last bits from the run-time library.
        EXPECT_TRUE(WithinUlps(actual, expected, kElementaryUlps))
            << c.what << ": " << f.name;
      }
    }
    for (const Quoted& quoted : c.quoted) {
      // A null field marks the first unused entry; dereferencing it would be undefined.
      if (quoted.field == nullptr) break;
      EXPECT_TRUE(SignificantDigits(got.*quoted.field, quoted.value, 6))
          << c.what << ": quoted value " << quoted.value;
    }
  }
}

TEST(LugSection, EveryHeadCaseIsReached) {
  // One flag for each code from 0 to 8.
  bool reached[9] = {};
  for (const SectionCase& c : kCases) {
    const double head_case = SectionOf(c, c.geometry_mode).head_case;
    // Caller's sections report code 0 without choosing a head section, so counting them would hide
    // a missing case 0. The range test also rejects NaN, which keeps the conversion and the index
    // valid.
    if (c.geometry_mode != 1 && head_case >= 0 && head_case <= 8) {
      reached[static_cast<int>(head_case)] = true;
    }
  }
  for (int k = 0; k <= 8; ++k) EXPECT_TRUE(reached[k]) << "head case " << k;
}

// Two checks in one: base must not pick up the NaN caller's values, and the runs with finite ones
// must agree with it in every quantity.
TEST(LugSection, AnyGeometryModeButOneDerivesFromTheOutline) {
  // Outline cases carry NaN caller's values; give them finite ones too.
  for (const SectionCase& c : kCases) {
    if (c.geometry_mode == 1) continue;
    // The table is const, so the values are changed in a copy.
    SectionCase with_user = c;
    // Any length taken from the caller would turn up as 0.25.
    for (double& u : with_user.user.v) u = 0.25;
    const SectionResult base = SectionOf(c, 0);
    for (std::int32_t mode : {0, 2, -1, 7}) {
      const SectionResult got = SectionOf(with_user, mode);
      for (const Field& f : kFields) {
        EXPECT_TRUE(ExactOrBothNaN(got.*f.member, base.*f.member))
            << c.what << ", geometry_mode " << mode << ": " << f.name;
      }
    }
  }
}

TEST(LugSection, FormsEachLengthInItsOrderOfArithmetic) {
  // Against the same functions at run time (volatile: not folded at compile
  // time), so the comparison is to the bit and shows a changed order of
  // operations. The inputs are chosen where a changed order rounds
  // differently. Side 2 converges, the hole is offset toward it and lies
  // behind the arc centre, yet the perpendicular to the flank line through
  // the circle-measured ligament stays the least (case 1).
  volatile double in[7] = {2.385, 2.9, 0.5, -0.13, 0.15, 13, -11};
  // Reading the volatile array is what keeps the compiler from knowing the values, so the sines
  // and cosines below are called at run time just as they are in LugSection.
  const double D = in[0], R = in[1], t = in[2], p = in[3], q = in[4];
  const double theta_1 = in[5] * kDegToRad, theta_2 = in[6] * kDegToRad;
  const SectionResult s =
      LugSection({D, R, t, p, q, in[5], in[6]}, 0, {});

  const double r = D / 2;
  const double c45 = r * std::cos(kQuarterPi) + p;
  const double s45 = r * std::sin(kQuarterPi);
  // The terms are added strictly from left to right. Regrouping them, such as q - r first, can
  // change the last bit and fail the comparison.
  const double ligament_1 =
      R / std::cos(theta_1) + p * std::tan(theta_1) - r + q;
  const double ligament_2 = R * std::cos(std::asin(p / R)) - r - q;
  // About 1.5041 with these inputs, barely under the radial section 2.9 - 1.1925 - sqrt(0.13^2 +
  // 0.15^2) = 1.5090. A small change to the inputs could therefore switch the case. The
  // converging-flank construction stays out because p is negative.
  const double h_perp = (ligament_2 + r) * std::cos(theta_2) - r;
  const double section_45_1 =
      R / std::cos(theta_1) + std::tan(theta_1) * c45 - s45 + q;
  const double section_45_2 =
      R / std::cos(theta_2) + std::tan(theta_2) * c45 - s45 - q;
  // Starts from ligament 2, the order that the comparison to the bit expects.
  const double width = ligament_2 + D + ligament_1;
  const double h_av = 6 / (1 / ligament_2 + 3 / section_45_2 + 1 / h_perp +
                           1 / section_45_1);
  // Checked first because the comparison of the head section makes sense only if the perpendicular
  // was chosen. The flank code confirms that ligament 2 went to the circle.
  EXPECT_EQ(s.head_case, 1.0);
  EXPECT_EQ(s.side2_flank, 0.0);
  EXPECT_TRUE(SameBits(s.ligament_1, ligament_1));
  EXPECT_TRUE(SameBits(s.ligament_2, ligament_2));
  EXPECT_TRUE(SameBits(s.head_section, h_perp));
  EXPECT_TRUE(SameBits(s.section_45_1, section_45_1));
  EXPECT_TRUE(SameBits(s.section_45_2, section_45_2));
  EXPECT_TRUE(SameBits(s.width, width));
  EXPECT_TRUE(SameBits(s.h_av, h_av));
  EXPECT_TRUE(SameBits(s.d_over_w, D / width));

  // The radial section as the root of the sum of squares (case 2).
  volatile double radial_in[4] = {1.2, -0.2, 0.3, 15};
  // Here the radial section is 1.2 - 0.5 - sqrt(0.04 + 0.09), about 0.3394, and the perpendicular
  // to the 15-degree flank about 0.3585, so the radial one is the smaller. Using std::hypot for
  // the root could round differently and break the match.
  const double radial_R = radial_in[0], radial_p = radial_in[1];
  const double radial_q = radial_in[2];
  const SectionResult radial = LugSection(
      {1, radial_R, 0.4, radial_p, radial_q, 5, radial_in[3]}, 0, {});
  EXPECT_EQ(radial.head_case, 2.0);
  EXPECT_TRUE(SameBits(radial.head_section,
                       radial_R - 0.5 -
                           std::sqrt(radial_p * radial_p +
                                     radial_q * radial_q)));
}

// The eight values all differ, so two swapped arguments cannot cancel out. The outline inputs
// other than D and t are NaN, which would spread into any length still derived from them.
TEST(LugSection, CallerValuesInArgumentOrder) {
  // a stands before e among the caller's values; each lands in its own
  // quantity and leaves the three codes at 0.
  const SectionResult s =
      LugSection({2.385, kNaN, 0.5, kNaN, kNaN, kNaN, kNaN}, 1,
                 {1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8});
  EXPECT_EQ(s.ligament_1, 1.1);
  EXPECT_EQ(s.section_45_2, 1.2);
  EXPECT_EQ(s.ligament_2, 1.3);
  EXPECT_EQ(s.head_section, 1.4);
  EXPECT_EQ(s.section_45_1, 1.5);
  EXPECT_EQ(s.a_dist, 1.6);
  EXPECT_EQ(s.e_dist, 1.7);
  EXPECT_EQ(s.width, 1.8);
  // The ratios repeat the check on a and e: a swap inside the ratio step alone would leave the two
  // lengths right and fail here.
  EXPECT_EQ(s.a_over_d, 1.6 / 2.385);
  EXPECT_EQ(s.e_over_d, 1.7 / 2.385);
  EXPECT_EQ(s.side1_flank, 0.0);
  EXPECT_EQ(s.side2_flank, 0.0);
  EXPECT_EQ(s.head_case, 0.0);
}

}  // namespace
