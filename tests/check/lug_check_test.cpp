// The engineering check: sign-safe loads, no margin for what the method does
// not cover, a finding for each input outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis_inputs.h"
#include "tarvex/lug_check.h"
#include "tarvex/lug_codes.h"
#include "tarvex/lug_fields.h"
#include "test_util.h"

namespace {

using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::SameBits;
using tarvex_test::WorkedLug;

using Mutation = std::function<void(tarvex_lug_inputs&)>;

tarvex_lug_inputs Mutated(const Mutation& change) {
  tarvex_lug_inputs in = WorkedLug();
  change(in);
  return in;
}

bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool Same(std::int32_t a, std::int32_t b) { return a == b; }

// Every field of two records, bit for bit (padding aside).
::testing::AssertionResult SameRecord(const tarvex_lug_result& a,
                                      const tarvex_lug_result& b) {
  std::string differ;
#define TARVEX_COMPARE(name, type, ...) \
  if (!Same(a.name, b.name)) differ += " " #name;
  TARVEX_LUG_RECORD_LIST(TARVEX_COMPARE)
#undef TARVEX_COMPARE
  if (differ.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "fields differ:" << differ;
}

std::string Message(tarvex_lug_finding code, const tarvex_lug_check_result& r) {
  char buf[512];
  tarvex_lug_finding_message(code, &r, buf, sizeof buf);
  return buf;
}

// The lug seen in a mirror across its axis: sides swap, q changes sign.
tarvex_lug_inputs MirrorImage(tarvex_lug_inputs in) {
  std::swap(in.side_angle_1, in.side_angle_2);
  in.hole_offset_lateral = -in.hole_offset_lateral;
  std::swap(in.user_ligament_1, in.user_ligament_2);
  std::swap(in.user_section_45_1, in.user_section_45_2);
  return in;
}

// Flanks of 4 and 16 degrees, the hole 0.08 toward side 2: every section
// differs between the sides and the head section is a side-2 construction.
tarvex_lug_inputs AsymmetricLug() {
  tarvex_lug_inputs in = WorkedLug();
  in.side_angle_1 = 4;
  in.side_angle_2 = 16;
  in.hole_offset_lateral = 0.08;
  return in;
}

void ByAngle(tarvex_lug_inputs& in, double magnitude, double angle) {
  in.load_mode = TARVEX_LUG_LOAD_BY_MAGNITUDE;
  in.load_magnitude_in = magnitude;
  in.load_angle_in = angle;
}

void ByComponents(tarvex_lug_inputs& in, double axial, double transverse) {
  in.load_mode = TARVEX_LUG_LOAD_BY_COMPONENTS;
  in.load_axial_in = axial;
  in.load_transverse_in = transverse;
}

// The worked lug: margin 0.640334 (net tension governs the axial part, the
// axial ratio 0.418 outweighs the transverse 0.178), nothing to report.
TEST(Check, WorkedLugIsCheckedWithNoFindingAndMainsRecord) {
  const tarvex_lug_inputs in = WorkedLug();
  const tarvex_lug_check_result r = tarvex_lug_check(&in);
  EXPECT_EQ(r.status, TARVEX_LUG_STATUS_CHECKED);
  EXPECT_EQ(r.findings, 0u);
  EXPECT_EQ(r.non_finite_inputs, 0u);
  EXPECT_TRUE(SameRecord(r.record, tarvex_lug_analyze_inputs(&in)));
  EXPECT_TRUE(SameBits(r.margin, r.record.margin));
  EXPECT_TRUE(tarvex_test::SignificantDigits(r.margin, 0.640334, 6));
  EXPECT_TRUE(SameBits(r.reserve_factor, 1.0 + r.margin));
  EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NET_TENSION);
  char buf[128];
  tarvex_lug_governing_message(&r, buf, sizeof buf);
  EXPECT_STREQ(buf,
               "combined load: the axial (net-tension) ratio 0.418 dominates "
               "the transverse 0.178");
}

// ftu 100 > 1.304 x 72 = 93.888: all three allowables on the yield basis.
// The basis taken gives the record's allowable exactly; bearing and net
// tension use one factor on both bases, so the other basis differs by
// 93.888 / 100; the transverse yield and ultimate curves differ as well.
TEST(Check, EachAllowableOnBothBases) {
  const tarvex_lug_inputs in = WorkedLug();
  const tarvex_lug_check_result r = tarvex_lug_check(&in);
  const tarvex_lug_result& rec = r.record;
  EXPECT_EQ(r.shear_bearing.basis, TARVEX_LUG_BASIS_YIELD);
  EXPECT_EQ(r.net_tension.basis, TARVEX_LUG_BASIS_YIELD);
  EXPECT_EQ(r.transverse.basis, TARVEX_LUG_BASIS_YIELD);
  EXPECT_TRUE(SameBits(r.shear_bearing.yield, rec.p_bru));
  EXPECT_TRUE(SameBits(r.net_tension.yield, rec.p_tu));
  EXPECT_TRUE(SameBits(r.transverse.yield, rec.p_tru));
  const double basis_ratio = 1.304 * 72.0 / 100.0;
  EXPECT_TRUE(tarvex_test::WithinUlps(
      r.shear_bearing.yield / r.shear_bearing.ultimate, basis_ratio, 8));
  EXPECT_TRUE(tarvex_test::WithinUlps(
      r.net_tension.yield / r.net_tension.ultimate, basis_ratio, 8));
  // Ultimate transverse: the ultimate-curve factor x ftu (ktr_ftu) x D x t.
  EXPECT_TRUE(SameBits(r.transverse.ultimate, rec.ktr_ftu * 1.0 * 1.0 * 0.5));

  // fty 80: 1.304 x 80 = 104.32 >= 100, the ultimate basis.
  const tarvex_lug_inputs ult = Mutated([](auto& i) { i.fty = 80; });
  const tarvex_lug_check_result u = tarvex_lug_check(&ult);
  EXPECT_EQ(u.shear_bearing.basis, TARVEX_LUG_BASIS_ULTIMATE);
  EXPECT_TRUE(SameBits(u.shear_bearing.ultimate, u.record.p_bru));
  EXPECT_TRUE(SameBits(u.net_tension.ultimate, u.record.p_tu));
  EXPECT_TRUE(SameBits(u.transverse.ultimate, u.record.p_tru));
}

// Loads toward side 2 in tension: the check's record is the analysis
// record itself, every field bit for bit, and its margin is claimed.
TEST(Check, SideTwoTensionKeepsTheAnalysisRecord) {
  const std::vector<Mutation> loads = {
      [](auto& i) { ByComponents(i, 20, 8); },
      [](auto& i) { ByComponents(i, 20, 0); },
      [](auto& i) { ByComponents(i, 0, 8); },
      [](auto& i) { ByComponents(i, 1e-300, 1e300); },
      [](auto& i) { ByAngle(i, 21.5, 0); },
      [](auto& i) { ByAngle(i, 21.5, 30); },
      [](auto& i) { ByAngle(i, 21.5, 89.99); },
  };
  for (const tarvex_lug_inputs& lug : {WorkedLug(), AsymmetricLug()}) {
    for (std::size_t k = 0; k < loads.size(); ++k) {
      tarvex_lug_inputs in = lug;
      loads[k](in);
      const tarvex_lug_check_result r = tarvex_lug_check(&in);
      EXPECT_EQ(r.status, TARVEX_LUG_STATUS_CHECKED) << "load " << k;
      EXPECT_TRUE(SameRecord(r.record, tarvex_lug_analyze_inputs(&in)))
          << "load " << k;
      EXPECT_TRUE(SameBits(r.margin, r.record.margin)) << "load " << k;
    }
  }
}

// At exactly 90 degrees the load is transverse alone, not combined with the
// rounding remainder of cos 90 (1.3e-15 of it here): the record is that of
// the components (0, 21.5), with load_mode and angle as given.
TEST(Check, RightAngleIsAPureTransverseLoad) {
  tarvex_lug_inputs components = WorkedLug();
  ByComponents(components, 0, 21.5);
  const tarvex_lug_result expected = tarvex_lug_analyze_inputs(&components);
  for (const double angle : {90.0, 450.0, -270.0}) {
    tarvex_lug_inputs in = WorkedLug();
    ByAngle(in, 21.5, angle);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_CHECKED) << angle;
    EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_TRANSVERSE) << angle;
    EXPECT_EQ(r.record.margin_case, TARVEX_LUG_MARGIN_TRANSVERSE_ONLY) << angle;
    EXPECT_EQ(r.record.load_mode, TARVEX_LUG_LOAD_BY_MAGNITUDE);
    EXPECT_TRUE(SameBits(r.record.load_angle, 90.0)) << angle;
    EXPECT_TRUE(SameBits(r.record.load_axial, 0.0)) << angle;
    EXPECT_TRUE(SameBits(r.margin, expected.margin)) << angle;
    EXPECT_TRUE(SameBits(r.record.p_tru, expected.p_tru));
  }
}

// A symmetric lug has the same margin for a transverse component of either
// sign, in both load modes; 270 degrees is -90, a pure transverse load.
TEST(Check, SymmetricLugSameMarginEitherSide) {
  struct Case {
    Mutation toward_2;
    Mutation toward_1;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { ByAngle(i, 21.5, 30); }, [](auto& i) { ByAngle(i, 21.5, -30); }},
      {[](auto& i) { ByAngle(i, 21.5, 90); }, [](auto& i) { ByAngle(i, 21.5, -90); }},
      {[](auto& i) { ByAngle(i, 21.5, 90); }, [](auto& i) { ByAngle(i, 21.5, 270); }},
      {[](auto& i) { ByAngle(i, 21.5, 60); }, [](auto& i) { ByAngle(i, 21.5, 300); }},
      {[](auto& i) { ByComponents(i, 20, 8); }, [](auto& i) { ByComponents(i, 20, -8); }},
      {[](auto& i) { ByComponents(i, 0, 8); }, [](auto& i) { ByComponents(i, 0, -8); }},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const tarvex_lug_inputs a = Mutated(cases[k].toward_2);
    const tarvex_lug_inputs b = Mutated(cases[k].toward_1);
    const tarvex_lug_check_result ra = tarvex_lug_check(&a);
    const tarvex_lug_check_result rb = tarvex_lug_check(&b);
    EXPECT_EQ(rb.status, TARVEX_LUG_STATUS_CHECKED) << "case " << k;
    EXPECT_TRUE(tarvex_lug_has_finding(&rb, TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1));
    EXPECT_FALSE(tarvex_lug_has_finding(&ra, TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1));
    EXPECT_TRUE(SameBits(rb.margin, ra.margin)) << "case " << k;
    EXPECT_EQ(rb.governing, ra.governing) << "case " << k;
    EXPECT_TRUE(SameBits(rb.record.load_transverse, -ra.record.load_transverse))
        << "case " << k;
  }
  // The component is not dropped: -8 and -1e6 give different margins.
  const tarvex_lug_inputs big = Mutated([](auto& i) { ByComponents(i, 20, -1e6); });
  EXPECT_LT(tarvex_lug_check(&big).margin, -0.99);
}

// An asymmetric lug loaded toward side 1 has the margin of its mirror image
// loaded toward side 2, to the bit; its record names each section by its own
// side: the geometry is that of the lug as given.
TEST(Check, AsymmetricLugTowardSideOneIsItsMirrorImage) {
  const std::vector<double> angles = {10, 30, 45, 75, 90};
  for (const double theta : angles) {
    tarvex_lug_inputs given = AsymmetricLug();
    ByAngle(given, 21.5, -theta);
    tarvex_lug_inputs mirror = MirrorImage(AsymmetricLug());
    ByAngle(mirror, 21.5, theta);
    const tarvex_lug_check_result g = tarvex_lug_check(&given);
    const tarvex_lug_check_result m = tarvex_lug_check(&mirror);
    EXPECT_TRUE(SameBits(g.margin, m.margin)) << theta;
    if (theta < 90) {  // at 90 the check drops the rounding remainder of cos
      EXPECT_TRUE(SameBits(g.margin, tarvex_lug_analyze_inputs(&mirror).margin));
    }

    const tarvex_lug_result as_given = tarvex_lug_analyze_inputs(&given);
    const tarvex_lug_result& r = g.record;
    EXPECT_TRUE(SameBits(r.side_angle_1, 4) && SameBits(r.side_angle_2, 16));
    EXPECT_TRUE(SameBits(r.hole_offset_lateral, 0.08));
    EXPECT_TRUE(SameBits(r.load_angle, -theta));
    for (const auto field :
         {&tarvex_lug_result::ligament_1, &tarvex_lug_result::ligament_2,
          &tarvex_lug_result::section_45_1, &tarvex_lug_result::section_45_2,
          &tarvex_lug_result::head_section, &tarvex_lug_result::side1_flank,
          &tarvex_lug_result::side2_flank, &tarvex_lug_result::head_case,
          &tarvex_lug_result::width, &tarvex_lug_result::e_over_d}) {
      EXPECT_TRUE(SameBits(r.*field, as_given.*field)) << theta;
    }
    EXPECT_LT(r.head_case, TARVEX_LUG_HEAD_TANGENT_1);  // a side-2 construction
    // The average section is weighted toward the loaded side 1.
    EXPECT_TRUE(SameBits(r.h_av, m.record.h_av));
    // The inputs of the analysis performed are the mirror image's, so a
    // reader of its factors needs no mirror rule of its own.
    EXPECT_TRUE(SameBits(g.analysed.side_angle_1, 16) && SameBits(g.analysed.side_angle_2, 4));
    EXPECT_TRUE(SameBits(g.analysed.hole_offset_lateral, -0.08));
    const tarvex_lug_result performed = tarvex_lug_analyze_inputs(&g.analysed);
    EXPECT_TRUE(SameBits(performed.margin, g.margin)) << theta;
    EXPECT_TRUE(SameBits(performed.kt, r.kt) && SameBits(performed.ktr, r.ktr));
  }

  // The caller's sections: side 1 and side 2 swap with the load.
  tarvex_lug_inputs caller = AsymmetricLug();
  const tarvex_lug_result sections = tarvex_lug_analyze_inputs(&caller);
  caller.geometry_mode = TARVEX_LUG_GEOMETRY_FROM_CALLER;
  caller.user_ligament_1 = sections.ligament_1;
  caller.user_ligament_2 = sections.ligament_2;
  caller.user_section_45_1 = sections.section_45_1;
  caller.user_section_45_2 = sections.section_45_2;
  caller.user_head_section = sections.head_section;
  caller.user_a_dist = sections.a_dist;
  caller.user_e_dist = sections.e_dist;
  caller.user_width = sections.width;
  ByComponents(caller, 20, -8);
  tarvex_lug_inputs caller_mirror = MirrorImage(caller);
  caller_mirror.load_transverse_in = 8;
  const tarvex_lug_check_result c = tarvex_lug_check(&caller);
  EXPECT_TRUE(SameBits(c.margin, tarvex_lug_check(&caller_mirror).margin));
  EXPECT_TRUE(SameBits(c.record.ligament_1, sections.ligament_1));
  EXPECT_TRUE(SameBits(c.record.head_case, 0.0));
}

// Compression, toward the base, in either load mode: no margin.
TEST(Check, AxialCompressionIsOutsideTheMethod) {
  const std::vector<Mutation> loads = {
      [](auto& i) { ByAngle(i, 21.5, 180); },
      [](auto& i) { ByAngle(i, 21.5, -180); },
      [](auto& i) { ByAngle(i, 21.5, 135); },
      [](auto& i) { ByAngle(i, 21.5, -100); },
      [](auto& i) { ByAngle(i, 21.5, 90.001); },
      [](auto& i) { ByComponents(i, -20, 8); },
      [](auto& i) { ByComponents(i, -20, 0); },
      [](auto& i) { ByComponents(i, -1e300, 8); },
  };
  for (std::size_t k = 0; k < loads.size(); ++k) {
    const tarvex_lug_inputs in = Mutated(loads[k]);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_OUTSIDE_METHOD) << "load " << k;
    EXPECT_TRUE(tarvex_lug_has_finding(&r, TARVEX_LUG_FINDING_AXIAL_COMPRESSION));
    EXPECT_TRUE(std::isnan(r.margin) && std::isnan(r.reserve_factor)) << k;
    EXPECT_TRUE(std::isnan(r.record.margin)) << "load " << k;
    EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NONE);
  }
}

// No load at all: checked, margin +infinity, nothing governs.
TEST(Check, NoLoad) {
  const std::vector<Mutation> loads = {
      [](auto& i) { ByAngle(i, 0, 30); },
      [](auto& i) { ByComponents(i, 0, 0); },
      [](auto& i) { ByComponents(i, -0.0, -0.0); },
      [](auto& i) { i.load_mode = 2; },
  };
  for (std::size_t k = 0; k < loads.size(); ++k) {
    const tarvex_lug_inputs in = Mutated(loads[k]);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_CHECKED) << "load " << k;
    EXPECT_EQ(r.findings, TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_NO_LOAD));
    EXPECT_EQ(r.margin, kInf) << "load " << k;
    EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NONE);
  }
}

// Inputs no lug can have: no margin, and the finding that names the input.
TEST(Check, InvalidInputsClaimNoMargin) {
  struct Case {
    const char* what;
    Mutation change;
    tarvex_lug_finding finding;
    const char* named;  // in the finding's sentence
  };
  const std::vector<Case> cases = {
      {"fty above ftu", [](auto& i) { i.fty = 150; }, TARVEX_LUG_FINDING_YIELD_ABOVE_ULTIMATE, "fty = 150"},
      {"margin factor 0", [](auto& i) { i.margin_factor_1 = 0; }, TARVEX_LUG_FINDING_MARGIN_FACTOR_NOT_POSITIVE, "margin_factor_1 = 0"},
      {"margin factors -1", [](auto& i) { i.margin_factor_1 = i.margin_factor_2 = -1; }, TARVEX_LUG_FINDING_MARGIN_FACTOR_NOT_POSITIVE, "margin_factor_1 = -1 and margin_factor_2 = -1"},
      {"fty -inf", [](auto& i) { i.fty = -kInf; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT, "fty = -inf"},
      {"NaN multiplier", [](auto& i) { i.fty_factor_tension = kNaN; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT, "fty_factor_tension = nan"},
      {"NaN hole offset", [](auto& i) { i.hole_offset_lateral = kNaN; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT, "hole_offset_lateral"},
      {"NaN load", [](auto& i) { i.load_transverse_in = kNaN; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT, "load_transverse_in"},
      {"side angle 90", [](auto& i) { i.side_angle_2 = 90; }, TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90, "side_angle_2 = 90"},
      {"side angle -95", [](auto& i) { i.side_angle_1 = -95; }, TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90, "side_angle_1 = -95"},
      {"negative magnitude", [](auto& i) { ByAngle(i, -21.5, 30); }, TARVEX_LUG_FINDING_LOAD_MAGNITUDE_NEGATIVE, "-21.5"},
      {"ftu 0", [](auto& i) { i.ftu = 0; }, TARVEX_LUG_FINDING_STRENGTH_NOT_POSITIVE, "ftu = 0"},
      {"ductility k2 negative", [](auto& i) { i.ductility_k2 = -0.03; }, TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE, "-300"},
      {"thickness 0", [](auto& i) { i.thickness = 0; }, TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE, "thickness = 0"},
      {"head radius negative", [](auto& i) { i.head_radius = -1.2; }, TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE, "head_radius = -1.2"},
      {"multiplier 0", [](auto& i) { i.ftu_factor_bearing = 0; }, TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_NOT_POSITIVE, "ftu_factor_bearing = 0"},
      {"hole through side 2", [](auto& i) { i.hole_offset_lateral = 0.8; }, TARVEX_LUG_FINDING_HOLE_BREAKS_OUT, "ligament_2"},
      {"hole through the free end", [](auto& i) { i.hole_offset_axial = -0.8; }, TARVEX_LUG_FINDING_HOLE_BREAKS_OUT, "a_dist = -0.1"},
      // Parallel flanks, hole 0.5 ahead of the arc centre and 0.5 aside:
      // 0.707 + 0.5 from the centre of a head of radius 1.2.
      {"hole through the head circle", [](auto& i) { i.side_angle_1 = i.side_angle_2 = 0; i.hole_offset_axial = -0.5; i.hole_offset_lateral = 0.5; }, TARVEX_LUG_FINDING_HOLE_BREAKS_OUT, "head circle"},
      {"converging flank beyond the head", [](auto& i) { i.side_angle_1 = -10; i.hole_offset_axial = 1.3; }, TARVEX_LUG_FINDING_HOLE_BREAKS_OUT, "ligament_1 = nan"},
      {"caller's width 0", [](auto& i) { i.geometry_mode = 1; i.user_ligament_1 = i.user_ligament_2 = 0.75; i.user_section_45_1 = i.user_section_45_2 = 0.95; i.user_head_section = 0.7; i.user_a_dist = 0.87; i.user_e_dist = 1.37; i.user_width = 0; }, TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE, "user_width = 0"},
      {"caller's width below D", [](auto& i) { i.geometry_mode = 1; i.user_ligament_1 = i.user_ligament_2 = 0.75; i.user_section_45_1 = i.user_section_45_2 = 0.95; i.user_head_section = 0.7; i.user_a_dist = 0.87; i.user_e_dist = 1.37; i.user_width = 0.9; }, TARVEX_LUG_FINDING_D_OVER_W_NOT_BELOW_ONE, "W = 0.9"},
      {"override 0", [](auto& i) { i.k_override_mode = 1; i.kbr_override = 1.2; i.kt_override = 0; i.ktr_override = 0.9; }, TARVEX_LUG_FINDING_OVERRIDE_NOT_POSITIVE, "kt_override = 0"},
      {"adjustment -100", [](auto& i) { i.kbr_adjust_pct = -100; }, TARVEX_LUG_FINDING_ADJUSTMENT_REMOVES_FACTOR, "kbr_adjust_pct = -100"},
  };
  for (const Case& c : cases) {
    const tarvex_lug_inputs in = Mutated(c.change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_INVALID_INPUT) << c.what;
    EXPECT_TRUE(tarvex_lug_has_finding(&r, c.finding)) << c.what;
    EXPECT_TRUE(std::isnan(r.margin) && std::isnan(r.reserve_factor)) << c.what;
    EXPECT_TRUE(std::isnan(r.record.margin)) << c.what;
    EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NONE) << c.what;
    const std::string message = Message(c.finding, r);
    EXPECT_NE(message.find(c.named), std::string::npos) << c.what << ": " << message;
  }

  // A NULL lug is the defaults: every required input NaN, each one named.
  const tarvex_lug_check_result none = tarvex_lug_check(nullptr);
  EXPECT_EQ(none.status, TARVEX_LUG_STATUS_INVALID_INPUT);
  EXPECT_EQ(none.non_finite_inputs & 0x7ff, 0x70fu);  // ftu .. k2, D, R, t
  EXPECT_NE(Message(TARVEX_LUG_FINDING_NON_FINITE_INPUT, none)
                .find("ftu = nan, fty = nan, ductility_k1 = nan"),
            std::string::npos);
  // Inputs the switches leave unread may be anything.
  const tarvex_lug_inputs unread = Mutated([](auto& i) {
    i.load_magnitude_in = kNaN;
    i.user_width = kNaN;
    i.kt_override = -kInf;
  });
  EXPECT_EQ(tarvex_lug_check(&unread).status, TARVEX_LUG_STATUS_CHECKED);
}

// The caller's sections of the worked lug, as its outline gives them.
void WorkedLugSections(tarvex_lug_inputs& in) {
  const tarvex_lug_result s = tarvex_lug_analyze_inputs(&in);
  in.geometry_mode = TARVEX_LUG_GEOMETRY_FROM_CALLER;
  in.user_ligament_1 = s.ligament_1;
  in.user_section_45_2 = s.section_45_2;
  in.user_ligament_2 = s.ligament_2;
  in.user_head_section = s.head_section;
  in.user_section_45_1 = s.section_45_1;
  in.user_a_dist = s.a_dist;
  in.user_e_dist = s.e_dist;
  in.user_width = s.width;
}

// Each warning and note on a case of its own; the worked lug has none.
TEST(Check, WarningsAndNotesFireOnTheirCase) {
  struct Case {
    Mutation change;
    tarvex_lug_finding finding;
    const char* named;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { i.hole_offset_axial = 2.0; }, TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART, "e/D = 3.2"},
      {[](auto& i) { WorkedLugSections(i); i.user_ligament_1 = i.user_ligament_2 = 0.005; i.user_width = 1.01; }, TARVEX_LUG_FINDING_D_OVER_W_BEYOND_CHART, "D/W = 0.990099"},
      {[](auto& i) { i.head_radius = 2.5; i.hole_offset_axial = -0.9; }, TARVEX_LUG_FINDING_HAV_OVER_D_BEYOND_CHART, "transverse yield curve"},
      {[](auto& i) { i.thickness = 0.1; }, TARVEX_LUG_FINDING_THIN_LUG, "D/t = 10"},
      {[](auto& i) { i.fty = 50; }, TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED, "fty/ftu = 0.5"},
      {[](auto& i) { i.side_angle_2 = 60; }, TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS, "side_angle_2 = 60"},
      {[](auto& i) { i.kt_adjust_pct = 1e6; }, TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE, "kt_adjust_pct = 1e+06"},
      {[](auto& i) { i.ductility_k2 = 1e300; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, "ductility_k2 = 1e+300 (a fraction, at most 1"},
      {[](auto& i) { i.ductility_k2 = 3; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, "e = ductility_k2 = 3"},
      {[](auto& i) { i.ductility_k1 = 1e6; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, "E = ductility_k1 = 1e+06, 10000 ftu (metals 50 to 2000 ftu)"},
      {[](auto& i) { i.ftu_factor_bearing = 2; }, TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE, "ftu_factor_bearing = 2"},
      {[](auto& i) { i.margin_factor_2 = 0.9; }, TARVEX_LUG_FINDING_MARGIN_FACTOR_BELOW_ONE, "margin_factor_2 = 0.9"},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 2.5; i.kt_override = 0.7; i.ktr_override = 0.9; }, TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART, "kbr_override = 2.5"},
      {[](auto& i) { WorkedLugSections(i); i.user_a_dist = 0.97; }, TARVEX_LUG_FINDING_CALLER_SECTIONS_INCONSISTENT, "e - a = 0.4"},
      {[](auto& i) { ByComponents(i, 20, -8); }, TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1, "-8"},
      {[](auto& i) { ByAngle(i, 21.5, 390); }, TARVEX_LUG_FINDING_LOAD_ANGLE_REDUCED, "taken as 30"},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 1.2; i.kt_override = 0.7; i.ktr_override = 0.9; }, TARVEX_LUG_FINDING_FACTOR_OVERRIDDEN, "kt 0.7"},
      {[](auto& i) { i.kt_adjust_pct = -5; }, TARVEX_LUG_FINDING_FACTOR_ADJUSTED, "kt_adjust_pct = -5"},
      {[](auto& i) { WorkedLugSections(i); }, TARVEX_LUG_FINDING_SECTIONS_GIVEN, "geometry_mode 1"},
  };
  const tarvex_lug_inputs worked = WorkedLug();
  EXPECT_EQ(tarvex_lug_check(&worked).findings, 0u);
  for (const Case& c : cases) {
    const char* name = tarvex_lug_finding_name(c.finding);
    const tarvex_lug_inputs in = Mutated(c.change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_CHECKED) << name;
    EXPECT_TRUE(std::isfinite(r.margin)) << name;
    EXPECT_TRUE(tarvex_lug_has_finding(&r, c.finding)) << name;
    const std::string message = Message(c.finding, r);
    EXPECT_NE(message.find(c.named), std::string::npos) << name << ": " << message;
  }
  // Overriding the factors silences what the charts would say.
  const tarvex_lug_inputs thin = Mutated([](auto& i) {
    i.thickness = 0.1;
    i.k_override_mode = 1;
    i.kbr_override = 1.2;
    i.kt_override = 0.7;
    i.ktr_override = 0.9;
  });
  const tarvex_lug_check_result thin_result = tarvex_lug_check(&thin);
  EXPECT_FALSE(tarvex_lug_has_finding(&thin_result, TARVEX_LUG_FINDING_THIN_LUG));
}

// Each stretched-method warning at the edge of its chart: silent on the
// edge, raised just past it. The edges are those of the published charts:
// bearing e/D 0.5 to 2.4, D/t up to 5, fty/ftu 0.6 to 1, ductility ratio 0
// to 1.
TEST(Check, WarningsStartJustPastTheChartEdge) {
  struct Case {
    Mutation change;
    tarvex_lug_finding finding;
    bool fires;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { i.hole_offset_axial = 1.2; }, TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART, false},  // e/D 2.4
      {[](auto& i) { i.hole_offset_axial = 1.2000001; }, TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART, true},
      {[](auto& i) { i.thickness = 0.2; }, TARVEX_LUG_FINDING_THIN_LUG, false},  // D/t 5
      {[](auto& i) { i.thickness = 0.1999; }, TARVEX_LUG_FINDING_THIN_LUG, true},
      {[](auto& i) { i.fty = 60; }, TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED, false},
      {[](auto& i) { i.fty = 59.99; }, TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED, true},
      {[](auto& i) { i.fty = 100; }, TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED, false},  // fty/ftu 1
      {[](auto& i) { i.ductility_k1 = 1000; i.ductility_k2 = 0.1; }, TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID, false},
      {[](auto& i) { i.ductility_k1 = 1000; i.ductility_k2 = 0.0999; }, TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID, true},
      {[](auto& i) { i.margin_factor_1 = 1; }, TARVEX_LUG_FINDING_MARGIN_FACTOR_BELOW_ONE, false},
      // The stated ranges of the stretched inputs: flank 45 degrees,
      // adjustment 50 %, E 50 .. 2000 ftu, e up to 1, multipliers 0.5 .. 1.5.
      {[](auto& i) { i.side_angle_1 = 45; }, TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS, false},
      {[](auto& i) { i.side_angle_1 = -45.001; }, TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS, true},
      {[](auto& i) { i.kbr_adjust_pct = -50; }, TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE, false},
      {[](auto& i) { i.kbr_adjust_pct = -50.01; }, TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE, true},
      {[](auto& i) { i.ktr_adjust_pct = 50.01; }, TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE, true},
      {[](auto& i) { i.ductility_k1 = 5000; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, false},
      {[](auto& i) { i.ductility_k1 = 4999; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, true},
      {[](auto& i) { i.ductility_k1 = 200000; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, false},
      {[](auto& i) { i.ductility_k1 = 200001; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, true},
      {[](auto& i) { i.ductility_k2 = 1; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, false},
      {[](auto& i) { i.ductility_k2 = 1.001; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS, true},
      {[](auto& i) { i.fty_factor_tension = 0.5; i.ftu_factor_tension = 1.5; }, TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE, false},
      {[](auto& i) { i.fty_factor_tension = 0.4999; }, TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE, true},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const tarvex_lug_inputs in = Mutated(cases[k].change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    // Off the ductility grid the chart has no value: no margin at all.
    const bool no_curve =
        cases[k].fires && cases[k].finding == TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID;
    EXPECT_EQ(r.status, no_curve ? TARVEX_LUG_STATUS_OUTSIDE_METHOD
                                 : TARVEX_LUG_STATUS_CHECKED)
        << k;
    EXPECT_EQ(tarvex_lug_has_finding(&r, cases[k].finding) == 1, cases[k].fires)
        << tarvex_lug_finding_name(cases[k].finding) << " case " << k;
  }
  // The sentences quote the chart's ends and the value held.
  const tarvex_lug_inputs far = Mutated([](auto& i) { i.hole_offset_axial = 2.8; });
  EXPECT_EQ(Message(TARVEX_LUG_FINDING_E_OVER_D_BEYOND_CHART, tarvex_lug_check(&far)),
            "e/D = 4 is beyond the bearing chart (e/D 0.5 to 2.4): its end value "
            "1.94352 at e/D 2.4 is held.");
  const tarvex_lug_inputs soft = Mutated([](auto& i) { i.fty = 50; });
  EXPECT_EQ(Message(TARVEX_LUG_FINDING_YIELD_RATIO_CLAMPED, tarvex_lug_check(&soft)),
            "fty/ftu = 0.5 is outside the net-tension chart (0.6 to 1): it is read as 0.6.");
  // Beyond the transverse chart the factor is its end value; on the yield
  // basis that of the yield curve, 1.33828 at Aav/Abr 1.48851.
  const tarvex_lug_inputs wide = Mutated([](auto& i) { i.head_radius = 2.5; i.hole_offset_axial = -0.9; });
  const tarvex_lug_check_result w = tarvex_lug_check(&wide);
  EXPECT_GT(w.record.hav_over_d, 1.48851);
  EXPECT_EQ(w.record.ktr_basis, TARVEX_LUG_BASIS_YIELD);
  EXPECT_NE(Message(TARVEX_LUG_FINDING_HAV_OVER_D_BEYOND_CHART, w)
                .find("transverse yield curve (Aav/Abr 0 to 1.48851): its end value 1.33828 is held."),
            std::string::npos);
}

// Off the net-tension grid the chart holds no curve for the material: the
// factor the analysis reads there (0) is no reading, so no margin, and the
// sentence says why with the ratio and the grid's ends.
TEST(Check, DuctilityOffTheGridClaimsNoMargin) {
  for (const double k1 : {2500.0, 1e-3}) {
    const tarvex_lug_inputs in = Mutated([k1](auto& i) { i.ductility_k1 = k1; });
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_OUTSIDE_METHOD) << k1;
    EXPECT_TRUE(tarvex_lug_has_finding(&r, TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID));
    EXPECT_TRUE(std::isnan(r.margin) && std::isnan(r.record.margin)) << k1;
    EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NONE);
  }
  const tarvex_lug_inputs in = Mutated([](auto& i) { i.ductility_k1 = 2500; });
  EXPECT_EQ(Message(TARVEX_LUG_FINDING_DUCTILITY_BEYOND_GRID, tarvex_lug_check(&in)),
            "The ductility ratio ftu / (k1 x k2) = 1.33333 is outside the "
            "net-tension grid (0 to 1): the chart has no curve for this "
            "material and no margin is claimed.");
  // With the caller's factors the grid is not read, so nothing is off it.
  const tarvex_lug_inputs given = Mutated([](auto& i) {
    i.ductility_k1 = 2500;
    i.k_override_mode = 1;
    i.kbr_override = 1.2;
    i.kt_override = 0.7;
    i.ktr_override = 0.9;
  });
  EXPECT_EQ(tarvex_lug_check(&given).status, TARVEX_LUG_STATUS_CHECKED);
}

// Each input that no lug can have, alone, claims no margin: never "checked,
// MS -1" from a factor or a section read as 0.
TEST(Check, EachBadInputAloneIsInvalid) {
  struct Case {
    Mutation change;
    tarvex_lug_finding finding;
  };
  std::vector<Case> cases = {
      {[](auto& i) { i.ductility_k2 = 0; }, TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE},
      {[](auto& i) { i.ductility_k1 = 0; }, TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE},
      {[](auto& i) { i.ductility_k1 = -10000; }, TARVEX_LUG_FINDING_DUCTILITY_NOT_POSITIVE},
  };
  // Each of the caller's eight sections at 0 on its own.
  const std::vector<double tarvex_lug_inputs::*> sections = {
      &tarvex_lug_inputs::user_ligament_1, &tarvex_lug_inputs::user_section_45_2,
      &tarvex_lug_inputs::user_ligament_2, &tarvex_lug_inputs::user_head_section,
      &tarvex_lug_inputs::user_section_45_1, &tarvex_lug_inputs::user_a_dist,
      &tarvex_lug_inputs::user_e_dist, &tarvex_lug_inputs::user_width};
  for (const auto member : sections) {
    cases.push_back({[member](auto& i) { WorkedLugSections(i); i.*member = 0.0; },
                     TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE});
  }
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const tarvex_lug_inputs in = Mutated(cases[k].change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_INVALID_INPUT) << k;
    EXPECT_TRUE(tarvex_lug_has_finding(&r, cases[k].finding)) << k;
    EXPECT_TRUE(std::isnan(r.margin)) << k;
  }
}

tarvex_lug_check_result CheckAsTension(const tarvex_lug_inputs& in) {
  tarvex_lug_check_options options = tarvex_lug_default_check_options();
  options.compression = TARVEX_LUG_COMPRESSION_AS_TENSION;
  return tarvex_lug_check_with(&in, &options);
}

// A compressive axial component analysed, on request, as the tensile one of
// the same size: the margin of (Pa, Pt) at (-Pa, Pt), on either side, with a
// warning that names the component and what is left unchecked.
TEST(Check, CompressionAsTensionTakesTheTensileMargin) {
  for (const tarvex_lug_inputs& lug : {WorkedLug(), AsymmetricLug()}) {
    for (const auto& [axial, transverse] :
         std::vector<std::pair<double, double>>{{20, 8}, {20, -8}, {0.02, 7.5}, {20, 0}}) {
      tarvex_lug_inputs tension = lug;
      ByComponents(tension, axial, transverse);
      tarvex_lug_inputs compression = lug;
      ByComponents(compression, -axial, transverse);
      const tarvex_lug_check_result t = tarvex_lug_check(&tension);
      const tarvex_lug_check_result c = CheckAsTension(compression);
      EXPECT_EQ(c.status, TARVEX_LUG_STATUS_CHECKED) << axial << " " << transverse;
      EXPECT_TRUE(SameBits(c.margin, t.margin)) << axial << " " << transverse;
      EXPECT_EQ(c.governing, t.governing);
      EXPECT_EQ(c.findings, t.findings |
                                TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION));
      // The record keeps the load as given.
      EXPECT_EQ(c.record.load_axial, -axial);
      EXPECT_EQ(c.record.load_transverse, transverse);
      EXPECT_TRUE(SameBits(c.record.p_axial, t.record.p_axial));
      // Refused unless asked.
      EXPECT_EQ(tarvex_lug_check(&compression).status, TARVEX_LUG_STATUS_OUTSIDE_METHOD);
    }
  }
  tarvex_lug_inputs in = WorkedLug();
  ByComponents(in, -0.02, 7.5);
  EXPECT_EQ(Message(TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION, CheckAsTension(in)),
            "The axial component -0.02 points toward the base (compression); it "
            "is analysed as 0.02 toward the free end. Not checked: the lug as a "
            "column in compression (buckling) and a base cut away behind the hole.");
  // By angle, toward side 1: the reflection is said as such, the mirror
  // image apart.
  tarvex_lug_inputs by_angle = WorkedLug();
  ByAngle(by_angle, 21.5, -135);
  EXPECT_EQ(Message(TARVEX_LUG_FINDING_COMPRESSION_ANALYSED_AS_TENSION, CheckAsTension(by_angle)),
            "The load at -135 degrees has its axial component -15.2028 toward the base "
            "(compression); it is analysed as the load at -45 degrees, the axial component "
            "15.2028 toward the free end. Not checked: the lug as a column in compression "
            "(buckling) and a base cut away behind the hole.");
  // A tensile load is not touched by the setting.
  const tarvex_lug_inputs worked = WorkedLug();
  const tarvex_lug_check_result plain = tarvex_lug_check(&worked);
  const tarvex_lug_check_result asked = CheckAsTension(worked);
  EXPECT_EQ(asked.findings, plain.findings);
  EXPECT_TRUE(SameRecord(asked.record, plain.record));
}

// By angle: the margin through 90 degrees is continuous and symmetric about
// it, so 90 + e takes the margin of 90 - e (e a power of 2: both exact), and
// the step from 90 is of the order of e.
TEST(Check, CompressionAsTensionIsContinuousThrough90) {
  for (const tarvex_lug_inputs& lug : {WorkedLug(), AsymmetricLug()}) {
    for (const double sign : {1.0, -1.0}) {
      const auto margin = [&](double angle) {
        tarvex_lug_inputs in = lug;
        ByAngle(in, 21.5, sign * angle);
        return CheckAsTension(in);
      };
      const double at_90 = margin(90).margin;
      ASSERT_TRUE(std::isfinite(at_90));
      for (const double e : {0x1p-10, 0x1p-20, 0x1p-30}) {
        const tarvex_lug_check_result above = margin(90 + e);
        const tarvex_lug_check_result below = margin(90 - e);
        EXPECT_EQ(above.status, TARVEX_LUG_STATUS_CHECKED);
        EXPECT_TRUE(SameBits(above.margin, below.margin)) << e;
        EXPECT_LT(std::fabs(above.margin - at_90), 0.05 * e + 1e-14) << e;
        EXPECT_EQ(above.record.load_angle, sign * (90 + e));
      }
      for (const double angle : {100.0, 135.0, 170.0}) {
        EXPECT_TRUE(SameBits(margin(angle).margin, margin(180 - angle).margin)) << angle;
      }
      // Exactly 180 is the pure axial load toward the base.
      EXPECT_TRUE(SameBits(margin(180).margin, margin(0).margin)) << sign;
    }
  }
}

// The settings: NULL is the defaults, a value not listed is invalid input
// naming it, and the batch takes the settings of the single check.
TEST(Check, CheckOptions) {
  const tarvex_lug_check_options defaults = tarvex_lug_default_check_options();
  EXPECT_EQ(defaults.compression, TARVEX_LUG_COMPRESSION_REFUSE);
  EXPECT_STREQ(tarvex_lug_compression_name(TARVEX_LUG_COMPRESSION_REFUSE), "refuse");
  EXPECT_STREQ(tarvex_lug_compression_name(TARVEX_LUG_COMPRESSION_AS_TENSION), "as_tension");
  EXPECT_EQ(tarvex_lug_compression_name(2), nullptr);
  EXPECT_EQ(tarvex_lug_compression_name(-1), nullptr);

  tarvex_lug_inputs in = WorkedLug();
  ByComponents(in, -20, 8);
  const tarvex_lug_check_result by_null = tarvex_lug_check_with(&in, nullptr);
  const tarvex_lug_check_result by_default = tarvex_lug_check_with(&in, &defaults);
  const tarvex_lug_check_result plain = tarvex_lug_check(&in);
  for (const auto& r : {by_null, by_default}) {
    EXPECT_EQ(r.status, plain.status);
    EXPECT_EQ(r.findings, plain.findings);
    EXPECT_TRUE(SameRecord(r.record, plain.record));
  }

  tarvex_lug_check_options odd = defaults;
  odd.compression = 7;
  const tarvex_lug_check_result r = tarvex_lug_check_with(&in, &odd);
  EXPECT_EQ(r.status, TARVEX_LUG_STATUS_INVALID_INPUT);
  EXPECT_EQ(r.options.compression, 7);
  EXPECT_EQ(Message(TARVEX_LUG_FINDING_CHECK_OPTION_UNKNOWN, r),
            "The check's setting compression = 7 is none of 0 (refuse) and 1 (as_tension).");

  tarvex_lug_check_options as_tension = defaults;
  as_tension.compression = TARVEX_LUG_COMPRESSION_AS_TENSION;
  std::vector<tarvex_lug_inputs> lugs = {in, WorkedLug()};
  std::vector<tarvex_lug_check_result> results(lugs.size());
  EXPECT_EQ(tarvex_lug_check_batch_with(lugs.data(), results.data(), lugs.size(), &as_tension),
            lugs.size());
  for (std::size_t k = 0; k < lugs.size(); ++k) {
    const tarvex_lug_check_result one = tarvex_lug_check_with(&lugs[k], &as_tension);
    EXPECT_EQ(results[k].findings, one.findings);
    EXPECT_TRUE(SameBits(results[k].margin, one.margin));
  }
  EXPECT_EQ(tarvex_lug_check_batch_with(nullptr, results.data(), 1, nullptr), 0u);
}

// The sentences are written as snprintf writes: never past n, whatever n,
// for every finding; nothing for a NULL result or a code that is none.
TEST(Check, MessagesNeverWritePastTheirBuffer) {
  std::vector<tarvex_lug_check_result> results = {
      tarvex_lug_check(nullptr),
      CheckAsTension(Mutated([](auto& i) { ByAngle(i, 21.5, 135); })),
      tarvex_lug_check_with(nullptr, nullptr),
  };
  for (const Mutation& m : std::vector<Mutation>{
           [](auto& i) { i.thickness = 0.1; i.side_angle_1 = 60; },
           [](auto& i) { ByComponents(i, -20, -8); i.kt_adjust_pct = 70; },
           [](auto& i) { WorkedLugSections(i); i.user_a_dist = 0.97; },
           [](auto& i) { i.k_override_mode = 1; i.kbr_override = 2.5; i.kt_override = 0.7; i.ktr_override = 9; },
           [](auto& i) { i.ductility_k1 = 1e7; i.ductility_k2 = 5; i.ftu_factor_bearing = 3; }}) {
    const tarvex_lug_inputs in = Mutated(m);
    results.push_back(tarvex_lug_check(&in));
  }
  constexpr char kGuard = '\x5a';
  for (const tarvex_lug_check_result& r : results) {
    for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
      const auto f = static_cast<tarvex_lug_finding>(code);
      const std::size_t full = tarvex_lug_finding_message(f, &r, nullptr, 0);
      ASSERT_GT(full, 0u) << code;
      for (const std::size_t n : {std::size_t{1}, std::size_t{8}, full / 2, full, full + 1}) {
        std::vector<char> buf(n + 16, kGuard);
        EXPECT_EQ(tarvex_lug_finding_message(f, &r, buf.data(), n), full);
        EXPECT_EQ(std::strlen(buf.data()), std::min(full, n - 1)) << code << " n " << n;
        for (std::size_t k = n; k < buf.size(); ++k) ASSERT_EQ(buf[k], kGuard) << code << " n " << n;
      }
    }
    const std::size_t full = tarvex_lug_governing_message(&r, nullptr, 0);
    for (const std::size_t n : {std::size_t{1}, std::size_t{8}, full / 2 + 1}) {
      std::vector<char> buf(n + 16, kGuard);
      EXPECT_EQ(tarvex_lug_governing_message(&r, buf.data(), n), full);
      for (std::size_t k = n; k < buf.size(); ++k) ASSERT_EQ(buf[k], kGuard);
    }
  }
  char buf[8] = "xxxxxxx";
  EXPECT_EQ(tarvex_lug_finding_message(TARVEX_LUG_FINDING_THIN_LUG, nullptr, buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(tarvex_lug_governing_message(nullptr, buf, sizeof buf), 0u);
  for (const int code : {-1, TARVEX_LUG_FINDING_COUNT, 1000}) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    EXPECT_EQ(tarvex_lug_finding_name(f), nullptr) << code;
    EXPECT_EQ(tarvex_lug_finding_meaning(f), nullptr) << code;
    EXPECT_EQ(tarvex_lug_finding_severity(f), TARVEX_LUG_SEVERITY_NONE) << code;
    EXPECT_EQ(tarvex_lug_finding_message(f, &results[0], buf, sizeof buf), 0u) << code;
    EXPECT_EQ(tarvex_lug_has_finding(&results[0], f), 0) << code;
  }
}

// The whole sentence of a finding, word for word, where the values are
// plain: what is listed and how (", " and " and "), and the closing stop.
TEST(Check, SentencesWordForWord) {
  struct Case {
    Mutation change;
    tarvex_lug_finding finding;
    const char* sentence;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { i.ftu = kNaN; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT,
       "The analysis reads ftu = nan, not a finite number."},
      {[](auto& i) { i.ftu = kNaN; i.thickness = kInf; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT,
       "The analysis reads ftu = nan and thickness = inf, not finite numbers."},
      {[](auto& i) { i.ftu = kNaN; i.fty = kNaN; i.thickness = -kInf; }, TARVEX_LUG_FINDING_NON_FINITE_INPUT,
       "The analysis reads ftu = nan, fty = nan and thickness = -inf, not finite numbers."},
      {[](auto& i) { i.fty = 0; }, TARVEX_LUG_FINDING_STRENGTH_NOT_POSITIVE,
       "A strength must be positive: fty = 0."},
      {[](auto& i) { i.thickness = 0; }, TARVEX_LUG_FINDING_DIMENSION_NOT_POSITIVE,
       "A dimension of the lug must be positive: thickness = 0."},
      {[](auto& i) { i.margin_factor_1 = 1; i.margin_factor_2 = 0.9; }, TARVEX_LUG_FINDING_MARGIN_FACTOR_BELOW_ONE,
       "A margin factor below 1 lowers the factored load: margin_factor_2 = 0.9."},
      {[](auto& i) { i.kbr_adjust_pct = 5; i.ktr_adjust_pct = 1; }, TARVEX_LUG_FINDING_FACTOR_ADJUSTED,
       "The chart factors are adjusted: kbr_adjust_pct = 5 and ktr_adjust_pct = 1 percent."},
      {[](auto& i) { i.kbr_adjust_pct = 60; i.ktr_adjust_pct = -70; }, TARVEX_LUG_FINDING_ADJUSTMENT_BEYOND_RANGE,
       "An adjustment beyond 50 percent either way replaces the chart factor rather than "
       "correcting it: kbr_adjust_pct = 60 and ktr_adjust_pct = -70."},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 2.5; i.kt_override = 1.5; i.ktr_override = 0.9; },
       TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART,
       "A caller's factor is above the greatest value of its chart: kbr_override = 2.5 "
       "(bearing chart 1.9915), kt_override = 1.5 (net-tension chart 1)."},
      // The chart's greatest values themselves are on the chart.
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 1.9915; i.kt_override = 1; i.ktr_override = 2; },
       TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART,
       "A caller's factor is above the greatest value of its chart: ktr_override = 2 "
       "(transverse chart 1.33828)."},
      {[](auto& i) { WorkedLugSections(i); i.user_a_dist = 0.97; }, TARVEX_LUG_FINDING_CALLER_SECTIONS_INCONSISTENT,
       "The caller's sections do not fit the hole D = 1: e - a = 0.4 against D/2 = 0.5, "
       "W - D = 1.49698 against ligament_1 + ligament_2 = 1.49698."},
      {[](auto& i) { WorkedLugSections(i); ByComponents(i, 20, -8); }, TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1,
       "The transverse component -8 points toward side 1: the lug is analysed as its mirror "
       "image loaded toward side 2 (the caller's side-1 and side-2 sections swapped)."},
      {[](auto& i) { ByAngle(i, 21.5, 135); }, TARVEX_LUG_FINDING_AXIAL_COMPRESSION,
       "The load at 135 degrees has its axial component -15.2028 toward the base "
       "(compression), which the method does not cover: no margin is claimed."},
      {[](auto& i) { ByAngle(i, 0, 30); }, TARVEX_LUG_FINDING_NO_LOAD,
       "The load magnitude is 0: nothing loads the lug and the margin is +infinity."},
      {[](auto& i) { ByComponents(i, 0, 0); }, TARVEX_LUG_FINDING_NO_LOAD,
       "Both load components are 0: nothing loads the lug and the margin is +infinity."},
      {[](auto& i) { i.load_mode = 2; }, TARVEX_LUG_FINDING_NO_LOAD,
       "load_mode 2 reads no load (0 magnitude and angle, 1 components): the margin is +infinity."},
      {[](auto& i) { i.ductility_k1 = 1000; i.ductility_k2 = 3; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS,
       "No structural metal has the modulus E = ductility_k1 = 1000, 10 ftu (metals 50 to "
       "2000 ftu) or the elongation e = ductility_k2 = 3 (a fraction, at most 1; 0.03 for 3 %)."},
      // Each part alone, the other on its bound.
      {[](auto& i) { i.ductility_k1 = 5000; i.ductility_k2 = 1.5; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS,
       "No structural metal has the elongation e = ductility_k2 = 1.5 (a fraction, at most 1; 0.03 for 3 %)."},
      {[](auto& i) { i.ductility_k1 = 200001; i.ductility_k2 = 1; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS,
       "No structural metal has the modulus E = ductility_k1 = 200001, 2000.01 ftu (metals 50 to 2000 ftu)."},
      {[](auto& i) { i.ductility_k1 = 200000; i.ductility_k2 = 1.5; }, TARVEX_LUG_FINDING_DUCTILITY_OUTSIDE_METALS,
       "No structural metal has the elongation e = ductility_k2 = 1.5 (a fraction, at most 1; 0.03 for 3 %)."},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 1.2; i.kt_override = 1.5; i.ktr_override = 9; },
       TARVEX_LUG_FINDING_OVERRIDE_BEYOND_CHART,
       "A caller's factor is above the greatest value of its chart: kt_override = 1.5 "
       "(net-tension chart 1), ktr_override = 9 (transverse chart 1.33828)."},
      {[](auto& i) { i.ftu_factor_tension = 0; i.fty_factor_bearing = -1; }, TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_NOT_POSITIVE,
       "A strength multiplier must be positive: ftu_factor_tension = 0 and fty_factor_bearing = -1."},
      {[](auto& i) { i.margin_factor_2 = 0; }, TARVEX_LUG_FINDING_MARGIN_FACTOR_NOT_POSITIVE,
       "A margin factor must be positive: margin_factor_2 = 0."},
      {[](auto& i) { WorkedLugSections(i); i.user_head_section = -0.1; }, TARVEX_LUG_FINDING_CALLER_SECTION_NOT_POSITIVE,
       "The caller's section dimensions must be positive: user_head_section = -0.1."},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 1.2; i.kt_override = 0; i.ktr_override = 0.9; },
       TARVEX_LUG_FINDING_OVERRIDE_NOT_POSITIVE, "The caller's efficiency factors must be positive: kt_override = 0."},
      {[](auto& i) { i.kt_adjust_pct = -100; }, TARVEX_LUG_FINDING_ADJUSTMENT_REMOVES_FACTOR,
       "An adjustment of -100 percent or less leaves the factor at or below 0: kt_adjust_pct = -100."},
      {[](auto& i) { i.side_angle_1 = 95; }, TARVEX_LUG_FINDING_SIDE_ANGLE_NOT_BELOW_90,
       "A flank angle must lie strictly between -90 and 90 degrees: side_angle_1 = 95."},
      {[](auto& i) { i.side_angle_2 = 50; }, TARVEX_LUG_FINDING_SIDE_ANGLE_BEYOND_SECTIONS,
       "A flank angle beyond 45 degrees either way diverges faster than the 45-degree sections "
       "run, so the sections and W = 3.31795 no longer describe the lug at the hole: side_angle_2 = 50."},
      {[](auto& i) { i.ftu_factor_bearing = 0.4; i.fty_factor_tension = 1.6; }, TARVEX_LUG_FINDING_STRENGTH_MULTIPLIER_BEYOND_RANGE,
       "A strength multiplier outside 0.5 to 1.5 is no scaling of a material allowable: "
       "ftu_factor_bearing = 0.4 and fty_factor_tension = 1.6."},
  };
  for (const Case& c : cases) {
    const tarvex_lug_inputs in = Mutated(c.change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_TRUE(tarvex_lug_has_finding(&r, c.finding)) << c.sentence;
    // Exactly as long as the sentence, the buffer one byte longer.
    const std::size_t n = std::strlen(c.sentence);
    EXPECT_EQ(tarvex_lug_finding_message(c.finding, &r, nullptr, 0), n) << c.sentence;
    std::vector<char> buf(n + 1, 'x');
    tarvex_lug_finding_message(c.finding, &r, buf.data(), buf.size());
    EXPECT_STREQ(buf.data(), c.sentence);
  }
  // The governing sentence of each kind of outcome.
  const std::vector<std::pair<Mutation, const char*>> verdicts = {
      {[](auto& i) { i.thickness = 0; }, "no margin is claimed: an input is invalid"},
      {[](auto& i) { ByComponents(i, 0, 0); }, "no load"},
  };
  for (const auto& [change, sentence] : verdicts) {
    const tarvex_lug_inputs in = Mutated(change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    char buf[128];
    EXPECT_EQ(tarvex_lug_governing_message(&r, buf, sizeof buf), std::strlen(sentence));
    EXPECT_STREQ(buf, sentence);
  }
  // A one-byte buffer holds the terminator alone, for a finding or not.
  const tarvex_lug_check_result worked = tarvex_lug_check(nullptr);
  for (const int code : {0, TARVEX_LUG_FINDING_COUNT}) {
    char one[2] = {'x', 'y'};
    tarvex_lug_finding_message(static_cast<tarvex_lug_finding>(code), &worked, one, 1);
    EXPECT_EQ(one[0], '\0') << code;
    EXPECT_EQ(one[1], 'y') << code;
  }
  // n = 0 leaves even a real buffer untouched.
  char none[1] = {'x'};
  tarvex_lug_finding_message(TARVEX_LUG_FINDING_NON_FINITE_INPUT, &worked, none, 0);
  EXPECT_EQ(none[0], 'x');
}

// A section of exactly 0 breaks out as a negative one does, each named;
// a hole beyond the head circle on the base side, inside wide flanks, does
// not.
TEST(Check, ZeroSectionsBreakOut) {
  struct Case {
    Mutation change;
    const char* named;  // nullptr: no breakout
  };
  const std::vector<Case> cases = {
      // R = D/2, concentric, parallel flanks: both ligaments 0.
      {[](auto& i) { i.head_radius = 0.5; i.hole_offset_axial = 0; i.side_angle_1 = i.side_angle_2 = 0; }, "ligament_1 = 0 is not positive"},
      // R - D/2 - q = 0 on side 2 only.
      {[](auto& i) { i.head_radius = 0.75; i.hole_offset_axial = 0; i.hole_offset_lateral = 0.25; i.side_angle_1 = i.side_angle_2 = 0; }, "ligament_2 = 0 is not positive"},
      // e = R + p... a = R + p - D/2 = 0 toward the free end.
      {[](auto& i) { i.head_radius = 1.25; i.hole_offset_axial = -0.75; i.side_angle_1 = i.side_angle_2 = 0; }, "a_dist = 0 is not positive"},
      {[](auto& i) { i.hole_offset_axial = 0.8; }, nullptr},
  };
  for (const Case& c : cases) {
    const tarvex_lug_inputs in = Mutated(c.change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    if (c.named == nullptr) {
      EXPECT_EQ(r.status, TARVEX_LUG_STATUS_CHECKED);
      EXPECT_FALSE(tarvex_lug_has_finding(&r, TARVEX_LUG_FINDING_HOLE_BREAKS_OUT));
      continue;
    }
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_INVALID_INPUT) << c.named;
    EXPECT_NE(Message(TARVEX_LUG_FINDING_HOLE_BREAKS_OUT, r).find(c.named), std::string::npos)
        << Message(TARVEX_LUG_FINDING_HOLE_BREAKS_OUT, r);
  }
}

// The inputs each mode reads, NaN there and only there: a NaN the switches
// read is the one finding; a NaN load leaves no note on its direction.
TEST(Check, NonFiniteInputsByMode) {
  struct Case {
    Mutation change;
    const char* named;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { ByAngle(i, kNaN, 30); }, "load_magnitude_in = nan"},
      {[](auto& i) { ByAngle(i, 21.5, kNaN); }, "load_angle_in = nan"},
      {[](auto& i) { ByComponents(i, kNaN, -8); }, "load_axial_in = nan"},
      {[](auto& i) { ByComponents(i, -20, kNaN); }, "load_transverse_in = nan"},
      {[](auto& i) { WorkedLugSections(i); i.user_width = kNaN; }, "user_width = nan"},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 1.2; i.kt_override = kNaN; i.ktr_override = 0.9; }, "kt_override = nan"},
  };
  for (const Case& c : cases) {
    const tarvex_lug_inputs in = Mutated(c.change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.status, TARVEX_LUG_STATUS_INVALID_INPUT) << c.named;
    std::uint64_t expected = TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_NON_FINITE_INPUT);
    if (in.geometry_mode == 1) expected |= TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_SECTIONS_GIVEN);
    if (in.k_override_mode == 1) expected |= TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_FACTOR_OVERRIDDEN);
    EXPECT_EQ(r.findings, expected) << c.named;
    EXPECT_NE(Message(TARVEX_LUG_FINDING_NON_FINITE_INPUT, r).find(c.named), std::string::npos)
        << Message(TARVEX_LUG_FINDING_NON_FINITE_INPUT, r);
  }
  // A negative magnitude is said once, whatever its angle.
  const tarvex_lug_inputs negative = Mutated([](auto& i) { ByAngle(i, -21.5, 135); });
  EXPECT_EQ(tarvex_lug_check(&negative).findings,
            TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_LOAD_MAGNITUDE_NEGATIVE));
}

// The edges of the other rules, on either side: each adjustment alone just
// past -100 %, D = W, a margin factor of exactly 1, the last digitised D/W,
// caller's sections at D = 2 within and beyond the tolerance of 0.1 % of D.
TEST(Check, RuleEdgesOnEitherSide) {
  for (double tarvex_lug_inputs::*pct :
       {&tarvex_lug_inputs::kbr_adjust_pct, &tarvex_lug_inputs::kt_adjust_pct,
        &tarvex_lug_inputs::ktr_adjust_pct}) {
    const tarvex_lug_inputs in = Mutated([pct](auto& i) { i.*pct = -100.5; });
    EXPECT_EQ(tarvex_lug_check(&in).status, TARVEX_LUG_STATUS_INVALID_INPUT);
  }
  const tarvex_lug_inputs as_wide = Mutated([](auto& i) {
    WorkedLugSections(i);
    i.user_width = i.hole_dia;
  });
  const tarvex_lug_check_result wide = tarvex_lug_check(&as_wide);
  EXPECT_TRUE(tarvex_lug_has_finding(&wide, TARVEX_LUG_FINDING_D_OVER_W_NOT_BELOW_ONE));

  const tarvex_lug_inputs one = Mutated([](auto& i) { i.margin_factor_1 = i.margin_factor_2 = 1; });
  EXPECT_EQ(tarvex_lug_check(&one).findings, 0u);

  // The greatest D/W digitised on the net-tension chart is 0.9870795.
  for (const auto& [d_over_w, warned] : {std::pair{0.98707, false}, std::pair{0.98709, true}}) {
    const tarvex_lug_inputs in = Mutated([d = d_over_w](auto& i) {
      WorkedLugSections(i);
      i.user_width = 1.0 / d;
      i.user_ligament_1 = i.user_ligament_2 = (i.user_width - 1.0) / 2.0;
    });
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(tarvex_lug_has_finding(&r, TARVEX_LUG_FINDING_D_OVER_W_BEYOND_CHART) == 1, warned)
        << d_over_w;
  }

  // The worked lug at twice its size: its own sections fit; e - a off D/2 by
  // 0.09 % of D fits, by 0.11 % does not.
  const auto twice = [](tarvex_lug_inputs& i) {
    i.hole_dia *= 2;
    i.head_radius *= 2;
    i.thickness *= 2;
    i.hole_offset_axial *= 2;
    i.load_axial_in *= 4;
    i.load_transverse_in *= 4;
    WorkedLugSections(i);
  };
  const tarvex_lug_inputs big = Mutated(twice);
  EXPECT_EQ(tarvex_lug_check(&big).findings,
            TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_SECTIONS_GIVEN));
  for (const auto& [off, warned] : {std::pair{0.0009, false}, std::pair{0.0011, true}}) {
    const tarvex_lug_inputs in = Mutated([&twice, o = off](auto& i) {
      twice(i);
      i.user_a_dist -= o * i.hole_dia;
    });
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(tarvex_lug_has_finding(&r, TARVEX_LUG_FINDING_CALLER_SECTIONS_INCONSISTENT) == 1,
              warned)
        << off;
  }
  // The caller's factors on the charts' greatest values raise nothing but
  // the note that they are the caller's.
  const tarvex_lug_inputs given = Mutated([](auto& i) {
    i.k_override_mode = 1;
    i.kbr_override = 1.9915;
    i.kt_override = 1;
    i.ktr_override = 1.3;
  });
  EXPECT_EQ(tarvex_lug_check(&given).findings,
            TARVEX_LUG_FINDING_BIT(TARVEX_LUG_FINDING_FACTOR_OVERRIDDEN));
}

// Toward side 1 the record names each construction and flank by its own
// side: the head case and the flank codes of the lug as given are those of
// the analysis of the same lug loaded toward side 2 (the sections do not
// depend on the load). Head cases 1 and 3 (side 2) and 5 and 7 (side 1).
TEST(Check, MirroredRecordKeepsEachSidesCodes) {
  const std::vector<Mutation> lugs = {
      [](auto& i) { i.hole_offset_lateral = 0.1; i.side_angle_2 = 30; },
      [](auto& i) { i.hole_offset_lateral = 0.1; i.side_angle_2 = -10; },
      [](auto& i) { i.hole_offset_lateral = -0.1; i.side_angle_1 = 30; },
      [](auto& i) { i.hole_offset_lateral = -0.1; i.side_angle_1 = -10; },
  };
  std::vector<double> head_cases;
  for (const Mutation& lug : lugs) {
    const tarvex_lug_inputs toward_2 = Mutated(lug);
    const tarvex_lug_result plain = tarvex_lug_analyze_inputs(&toward_2);
    tarvex_lug_inputs toward_1 = toward_2;
    ByComponents(toward_1, 20, -8);
    const tarvex_lug_check_result r = tarvex_lug_check(&toward_1);
    ASSERT_TRUE(tarvex_lug_has_finding(&r, TARVEX_LUG_FINDING_TRANSVERSE_TOWARD_SIDE_1));
    EXPECT_EQ(r.record.head_case, plain.head_case);
    EXPECT_EQ(r.record.side1_flank, plain.side1_flank);
    EXPECT_EQ(r.record.side2_flank, plain.side2_flank);
    EXPECT_EQ(r.record.head_section, plain.head_section);
    head_cases.push_back(plain.head_case);
  }
  EXPECT_EQ(head_cases, (std::vector<double>{1, 3, 5, 7}));
  // Exactly -90 degrees (270 given): the record keeps load_mode 0 and the
  // reduced angle.
  const tarvex_lug_inputs down = Mutated([](auto& i) { ByAngle(i, 21.5, 270); });
  const tarvex_lug_check_result r = tarvex_lug_check(&down);
  EXPECT_EQ(r.record.load_mode, TARVEX_LUG_LOAD_BY_MAGNITUDE);
  EXPECT_EQ(r.record.load_angle, -90.0);
}

// Equal load ratios: the axial mode governs (the tie goes to it). Halving
// each allowable is exact, so both ratios are 0.5 to the bit.
TEST(Check, TieOfRatiosGoesToTheAxialMode) {
  tarvex_lug_inputs in = WorkedLug();
  const tarvex_lug_result plain = tarvex_lug_analyze_inputs(&in);
  ByComponents(in, plain.p_axial * 0.5, plain.p_tru * 0.5);
  const tarvex_lug_check_result r = tarvex_lug_check(&in);
  ASSERT_EQ(r.record.r_axial, r.record.r_transverse);
  EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NET_TENSION);
}

// has_finding with no result, or a code beyond the list, is 0 even where
// every bit of the mask is set.
TEST(Check, HasFindingOnlyForListedCodes) {
  tarvex_lug_check_result all = tarvex_lug_check(nullptr);
  all.findings = ~std::uint64_t{0};
  EXPECT_EQ(tarvex_lug_has_finding(&all, TARVEX_LUG_FINDING_THIN_LUG), 1);
  for (const int code : {-1, -64, TARVEX_LUG_FINDING_COUNT, 63, 1000}) {
    EXPECT_EQ(tarvex_lug_has_finding(&all, static_cast<tarvex_lug_finding>(code)), 0) << code;
  }
  EXPECT_EQ(tarvex_lug_has_finding(nullptr, TARVEX_LUG_FINDING_THIN_LUG), 0);
}

TEST(Check, GoverningModeNamedRight) {
  struct Case {
    Mutation change;
    tarvex_lug_governing governing;
    const char* sentence;
  };
  const std::vector<Case> cases = {
      {[](auto& i) { ByComponents(i, 20, 40); }, TARVEX_LUG_GOVERNING_TRANSVERSE, "combined load: the transverse ratio 0.889 dominates the axial (net-tension) 0.418"},
      {[](auto& i) { ByComponents(i, 20, 0); }, TARVEX_LUG_GOVERNING_NET_TENSION, "axial load only: net tension governs (ratio 0.418)"},
      {[](auto& i) { ByComponents(i, 0, -8); }, TARVEX_LUG_GOVERNING_TRANSVERSE, "transverse load only: the transverse mode governs (ratio 0.178)"},
      {[](auto& i) { i.k_override_mode = 1; i.kbr_override = 0.5; i.kt_override = 0.68; i.ktr_override = 0.96; }, TARVEX_LUG_GOVERNING_SHEAR_BEARING, "the axial (shear-bearing) ratio"},
      {[](auto& i) { ByComponents(i, -20, 8); }, TARVEX_LUG_GOVERNING_NONE, "no margin is claimed: the load is outside the method"},
  };
  for (const Case& c : cases) {
    const tarvex_lug_inputs in = Mutated(c.change);
    const tarvex_lug_check_result r = tarvex_lug_check(&in);
    EXPECT_EQ(r.governing, c.governing) << c.sentence;
    char buf[160];
    tarvex_lug_governing_message(&r, buf, sizeof buf);
    EXPECT_NE(std::string(buf).find(c.sentence), std::string::npos) << buf;
  }
}

TEST(Check, FindingNamesSeveritiesAndMessages) {
  std::vector<std::string> names;
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const auto f = static_cast<tarvex_lug_finding>(code);
    const char* name = tarvex_lug_finding_name(f);
    ASSERT_NE(name, nullptr) << code;
    for (const char* c = name; *c != '\0'; ++c) {
      EXPECT_TRUE((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_') << name;
    }
    for (const std::string& other : names) EXPECT_NE(other, name);
    names.push_back(name);
    EXPECT_NE(tarvex_lug_finding_severity(f), TARVEX_LUG_SEVERITY_NONE) << name;
    EXPECT_NE(tarvex_lug_finding_meaning(f), nullptr) << name;
  }
  const auto unknown = static_cast<tarvex_lug_finding>(TARVEX_LUG_FINDING_COUNT);
  EXPECT_EQ(tarvex_lug_finding_name(unknown), nullptr);
  EXPECT_EQ(tarvex_lug_finding_severity(unknown), TARVEX_LUG_SEVERITY_NONE);
  EXPECT_EQ(tarvex_lug_finding_severity(TARVEX_LUG_FINDING_THIN_LUG), TARVEX_LUG_SEVERITY_WARNING);
  EXPECT_EQ(tarvex_lug_finding_severity(TARVEX_LUG_FINDING_NO_LOAD), TARVEX_LUG_SEVERITY_NOTE);
  EXPECT_STREQ(tarvex_lug_status_name(TARVEX_LUG_STATUS_OUTSIDE_METHOD), "outside_method");
  EXPECT_STREQ(tarvex_lug_governing_name(TARVEX_LUG_GOVERNING_SHEAR_BEARING), "shear_bearing");
  EXPECT_STREQ(tarvex_lug_severity_name(TARVEX_LUG_SEVERITY_WARNING), "warning");
  EXPECT_EQ(tarvex_lug_status_name(3), nullptr);

  // snprintf's contract: the whole length, the buffer cut and terminated.
  const tarvex_lug_inputs in = Mutated([](auto& i) { i.thickness = 0.1; });
  const tarvex_lug_check_result r = tarvex_lug_check(&in);
  const std::string full = Message(TARVEX_LUG_FINDING_THIN_LUG, r);
  EXPECT_EQ(tarvex_lug_finding_message(TARVEX_LUG_FINDING_THIN_LUG, &r, nullptr, 0),
            full.size());
  char small[12];
  EXPECT_EQ(tarvex_lug_finding_message(TARVEX_LUG_FINDING_THIN_LUG, &r, small, sizeof small),
            full.size());
  EXPECT_EQ(std::string(small), full.substr(0, sizeof small - 1));
  EXPECT_EQ(tarvex_lug_finding_message(unknown, &r, small, sizeof small), 0u);
  EXPECT_STREQ(small, "");
}

// Random lugs around the worked one, some of them nonsense: a margin only
// when checked, every sentence written, and the mirror property on each.
TEST(Check, RandomLugsKeepTheInvariants) {
  std::mt19937_64 random(20261222);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const auto sometimes = [&](double value, double odd) {
    return std::uniform_int_distribution<int>(0, 19)(random) == 0 ? odd : value;
  };
  for (int k = 0; k < 3000; ++k) {
    tarvex_lug_inputs in = WorkedLug();
    in.ftu = uniform(60, 160);
    in.fty = sometimes(in.ftu * uniform(0.5, 0.98), kNaN);
    in.ductility_k1 = uniform(1000, 20000);
    in.thickness = sometimes(uniform(0.1, 1.5), -0.5);
    in.head_radius = uniform(0.7, 2.0);
    in.hole_offset_axial = uniform(-0.5, 0.8);
    in.hole_offset_lateral = uniform(-0.3, 0.3);
    in.side_angle_1 = uniform(-20, 40);
    in.side_angle_2 = sometimes(uniform(-20, 40), 90);
    in.margin_factor_2 = uniform(0.8, 1.5);
    ByAngle(in, sometimes(uniform(1, 60), -1), uniform(-400, 400));
    const tarvex_lug_check_result r = tarvex_lug_check(&in);

    EXPECT_EQ(r.findings >> TARVEX_LUG_FINDING_COUNT, 0u);
    if (r.status == TARVEX_LUG_STATUS_CHECKED) {
      EXPECT_TRUE(SameBits(r.margin, r.record.margin)) << k;
      EXPECT_TRUE(SameBits(r.reserve_factor, 1.0 + r.margin)) << k;
    } else {
      EXPECT_TRUE(std::isnan(r.margin) && std::isnan(r.record.margin)) << k;
      EXPECT_EQ(r.governing, TARVEX_LUG_GOVERNING_NONE) << k;
    }
    for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
      const auto f = static_cast<tarvex_lug_finding>(code);
      if (!tarvex_lug_has_finding(&r, f)) continue;
      const std::string message = Message(f, r);
      EXPECT_EQ(message.back(), '.') << tarvex_lug_finding_name(f) << ": " << message;
    }

    const double reduced = std::remainder(in.load_angle_in, 360.0);
    tarvex_lug_inputs mirror = MirrorImage(in);
    mirror.load_angle_in = -reduced;
    const tarvex_lug_check_result m = tarvex_lug_check(&mirror);
    EXPECT_EQ(m.status, r.status) << k;
    EXPECT_TRUE(SameBits(m.margin, r.margin) || (std::isnan(m.margin) && std::isnan(r.margin)))
        << k;
    if (r.status == TARVEX_LUG_STATUS_CHECKED && reduced >= 0.0 &&
        reduced == in.load_angle_in) {
      EXPECT_TRUE(SameRecord(r.record, tarvex_lug_analyze_inputs(&in))) << k;
    }
  }
}

// The README's table of findings lists every code by its name.
TEST(Check, ReadmeListsEveryFinding) {
  std::ifstream file(TARVEX_LUG_README);
  ASSERT_TRUE(file) << TARVEX_LUG_README;
  std::stringstream text;
  text << file.rdbuf();
  for (int code = 0; code < TARVEX_LUG_FINDING_COUNT; ++code) {
    const std::string row =
        std::string("| `") + tarvex_lug_finding_name(static_cast<tarvex_lug_finding>(code)) + "` |";
    EXPECT_NE(text.str().find(row), std::string::npos) << row;
  }
}

TEST(Check, BatchIsOneCheckPerLug) {
  std::vector<tarvex_lug_inputs> lugs = {WorkedLug(), AsymmetricLug(),
                                         Mutated([](auto& i) { ByComponents(i, -1, 0); })};
  ByAngle(lugs[1], 21.5, -40);
  std::vector<tarvex_lug_check_result> results(lugs.size());
  EXPECT_EQ(tarvex_lug_check_batch(lugs.data(), results.data(), lugs.size()), lugs.size());
  for (std::size_t k = 0; k < lugs.size(); ++k) {
    const tarvex_lug_check_result one = tarvex_lug_check(&lugs[k]);
    EXPECT_EQ(results[k].status, one.status);
    EXPECT_EQ(results[k].findings, one.findings);
    EXPECT_TRUE(SameBits(results[k].margin, one.margin));
    EXPECT_TRUE(SameRecord(results[k].record, one.record));
  }
  EXPECT_EQ(tarvex_lug_check_batch(nullptr, results.data(), 1), 0u);
  EXPECT_EQ(tarvex_lug_check_batch(lugs.data(), nullptr, 1), 0u);
}

}  // namespace
