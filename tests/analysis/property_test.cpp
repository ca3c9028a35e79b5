// Properties of the complete analysis that hold whatever the formulas are:
// the same lug in other units, the same lug seen from its other side, a
// thicker lug or a larger load, and the joins between the constructions and
// the chart regimes. Each is checked through main() on a few unlike lugs.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis_inputs.h"
#include "tarvex/lug_bear_tarvex.h"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using tarvex_test::Analyze;
using tarvex_test::SameBits;
using tarvex_test::WithinUlps;
using tarvex_test::WorkedLug;
using Record = LugBearTarvex::lug_data;

tarvex_lug_inputs Lug(double D, double R, double t, double p, double q,
                      double side_angle_1, double side_angle_2) {
  tarvex_lug_inputs in = WorkedLug();
  in.hole_dia = D;
  in.head_radius = R;
  in.thickness = t;
  in.hole_offset_axial = p;
  in.hole_offset_lateral = q;
  in.side_angle_1 = side_angle_1;
  in.side_angle_2 = side_angle_2;
  return in;
}

struct NamedLug {
  const char* what;
  tarvex_lug_inputs in;
};

// Unlike lugs: each takes another head case, strength basis, bearing regime
// or margin case.
NamedLug Lugs(int i) {
  switch (i) {
    case 0:
      return {"worked lug: combined load, yield basis, short edge", WorkedLug()};
    case 1: {
      // Hole behind the arc centre and toward side 2, load as magnitude and
      // angle; ftu 100 against 1.304 x 80 is the ultimate basis.
      tarvex_lug_inputs in = Lug(0.8, 1.1, 0.3, -0.12, 0.09, 14, 6);
      in.ftu = 100;
      in.fty = 80;
      in.ductility_k1 = 1000;
      in.ductility_k2 = 0.2;
      in.load_mode = 0;
      in.load_magnitude_in = 15;
      in.load_angle_in = 35;
      return {"offset hole, load by magnitude and angle, ultimate basis", in};
    }
    case 2: {
      // Converging flank on side 2 with the hole ahead of the arc centre;
      // axial load only.
      tarvex_lug_inputs in = Lug(1.0, 1.2, 0.4, 0.1, 0.15, 10, -20);
      in.load_transverse_in = 0;
      in.ftu = 150;
      in.fty = 105;
      return {"converging flank, axial load only", in};
    }
    default: {
      // Long edge distance (e/D 1.72), hole toward side 1, transverse load
      // only, margin factors other than 1.
      tarvex_lug_inputs in = Lug(0.9, 1.3, 0.35, 0.25, -0.07, 18, 9);
      in.load_axial_in = 0;
      in.load_transverse_in = 6;
      in.margin_factor_1 = 1.5;
      in.margin_factor_2 = 1.25;
      return {"long edge, transverse load only", in};
    }
  }
}
constexpr int kLugCount = 4;

// What a field of the record is, for a change of units.
enum class Kind { kCode, kRatio, kLength, kStrength, kLoad, kMargin };

struct Field {
  const char* name;
  double Record::*member;
  Kind kind;
};

const Field kFields[] = {
    {"load_magnitude", &Record::load_magnitude, Kind::kLoad},
    {"load_angle", &Record::load_angle, Kind::kRatio},
    {"load_axial", &Record::load_axial, Kind::kLoad},
    {"load_transverse", &Record::load_transverse, Kind::kLoad},
    {"width", &Record::width, Kind::kLength},
    {"a_over_d", &Record::a_over_d, Kind::kRatio},
    {"d_over_w", &Record::d_over_w, Kind::kRatio},
    {"d_over_t", &Record::d_over_t, Kind::kRatio},
    {"e_over_d", &Record::e_over_d, Kind::kRatio},
    {"ligament_1", &Record::ligament_1, Kind::kLength},
    {"section_45_2", &Record::section_45_2, Kind::kLength},
    {"ligament_2", &Record::ligament_2, Kind::kLength},
    {"head_section", &Record::head_section, Kind::kLength},
    {"section_45_1", &Record::section_45_1, Kind::kLength},
    {"h_av", &Record::h_av, Kind::kLength},
    {"hav_over_d", &Record::hav_over_d, Kind::kRatio},
    {"e_dist", &Record::e_dist, Kind::kLength},
    {"a_dist", &Record::a_dist, Kind::kLength},
    {"kbr", &Record::kbr, Kind::kRatio},
    {"kbr_ftu", &Record::kbr_ftu, Kind::kStrength},
    {"p_bru", &Record::p_bru, Kind::kLoad},
    {"kbr_regime", &Record::kbr_regime, Kind::kCode},
    {"kbr_basis", &Record::kbr_basis, Kind::kCode},
    {"kt", &Record::kt, Kind::kRatio},
    {"kt_ftu", &Record::kt_ftu, Kind::kStrength},
    {"p_tu", &Record::p_tu, Kind::kLoad},
    {"kt_basis", &Record::kt_basis, Kind::kCode},
    {"yield_ratio", &Record::yield_ratio, Kind::kRatio},
    {"ductility_ratio", &Record::ductility_ratio, Kind::kRatio},
    {"ktr", &Record::ktr, Kind::kRatio},
    {"ktr_ftu", &Record::ktr_ftu, Kind::kStrength},
    {"p_tru", &Record::p_tru, Kind::kLoad},
    {"ktr_basis", &Record::ktr_basis, Kind::kCode},
    {"p_axial", &Record::p_axial, Kind::kLoad},
    {"axial_mode", &Record::axial_mode, Kind::kCode},
    {"r_axial", &Record::r_axial, Kind::kRatio},
    {"r_transverse", &Record::r_transverse, Kind::kRatio},
    {"margin", &Record::margin, Kind::kMargin},
    {"margin_case", &Record::margin_case, Kind::kCode},
    {"side1_flank", &Record::side1_flank, Kind::kCode},
    {"side2_flank", &Record::side2_flank, Kind::kCode},
    {"head_case", &Record::head_case, Kind::kCode},
};

// A change of units: lengths times `length`, strengths times `strength`,
// and loads times strength x length^2, the load unit that goes with them
// (the library converts nothing, so only consistent units give the same
// lug). Inches, ksi and kips to millimetres, MPa and newtons is 25.4, 6.895
// and 4448.4 (4.448 kN to the kip).
struct Units {
  const char* what;
  double length;
  double strength;
  double load() const { return strength * length * length; }
};

const Units kUnits[] = {
    {"in, ksi, kip to mm, MPa, N", 25.4, 6.895},
    {"mm, MPa, N to in, ksi, kip: loads far below 0.01", 1 / 25.4, 1 / 6.895},
    {"lengths alone, in to mm", 25.4, 1},
    {"strengths alone, ksi to MPa", 1, 6.895},
};

tarvex_lug_inputs InUnits(tarvex_lug_inputs in, const Units& u) {
  in.hole_dia *= u.length;
  in.head_radius *= u.length;
  in.thickness *= u.length;
  in.hole_offset_axial *= u.length;
  in.hole_offset_lateral *= u.length;
  in.ftu *= u.strength;
  in.fty *= u.strength;
  in.ductility_k1 *= u.strength;  // ftu / (k1 x k2) is a pure number
  in.load_magnitude_in *= u.load();
  in.load_axial_in *= u.load();
  in.load_transverse_in *= u.load();
  return in;
}

// Each input is rounded once on conversion and every result passes through
// a handful of roundings, a chart lookup or an elementary function on the
// way: a few ulps in all.
constexpr std::uint64_t kUnitsUlps = 8;

TEST(Properties, SameLugInOtherUnits) {
  for (int i = 0; i < kLugCount; ++i) {
    const NamedLug lug = Lugs(i);
    const Record base = Analyze(lug.in);
    for (const Units& u : kUnits) {
      const Record scaled = Analyze(InUnits(lug.in, u));
      const std::string where = std::string(lug.what) + ", " + u.what + ": ";
      for (const Field& f : kFields) {
        const double b = base.*f.member;
        const double s = scaled.*f.member;
        switch (f.kind) {
          case Kind::kCode:
            EXPECT_EQ(s, b) << where << f.name;
            break;
          case Kind::kRatio:
            EXPECT_TRUE(WithinUlps(s, b, kUnitsUlps)) << where << f.name;
            break;
          case Kind::kLength:
            EXPECT_TRUE(WithinUlps(s, b * u.length, kUnitsUlps))
                << where << f.name;
            break;
          case Kind::kStrength:
            EXPECT_TRUE(WithinUlps(s, b * u.strength, kUnitsUlps))
                << where << f.name;
            break;
          case Kind::kLoad:
            EXPECT_TRUE(WithinUlps(s, b * u.load(), kUnitsUlps))
                << where << f.name;
            break;
          case Kind::kMargin:
            // The margin is 1 / (F x ratio) - 1: its reserve 1 + margin
            // carries the ratio, and a margin near 0 loses digits to the
            // subtraction.
            ASSERT_TRUE(std::isfinite(s)) << where << f.name << " " << s;
            EXPECT_TRUE(WithinUlps(1 + s, 1 + b, kUnitsUlps))
                << where << f.name;
            break;
        }
      }
    }
  }
}

// The outline seen from its other side: swap the side angles and negate the
// lateral offset, and side 1 and side 2 trade every section, the head
// section is built by the mirror-image construction (case k and k + 4) to
// the same length, and the lug's distances along the axis do not change.
// The transverse load keeps its sign: only a positive transverse component
// loads the lug, so a mirrored one would read as none.
tarvex_lug_inputs Mirrored(tarvex_lug_inputs in) {
  const double a1 = in.side_angle_1;
  in.side_angle_1 = in.side_angle_2;
  in.side_angle_2 = a1;
  in.hole_offset_lateral = -in.hole_offset_lateral;
  return in;
}

double MirroredCase(double head_case) {
  if (head_case == 8.0) return 8.0;
  return head_case < 4.0 ? head_case + 4.0 : head_case - 4.0;
}

// The outline's sections handed over as the caller's dimensions.
tarvex_lug_inputs AsCallerDimensions(tarvex_lug_inputs in, double ligament_1,
                                     double section_45_2, double ligament_2,
                                     double head_section, double section_45_1,
                                     double a_dist, double e_dist,
                                     double width) {
  in.geometry_mode = 1;
  in.user_ligament_1 = ligament_1;
  in.user_section_45_2 = section_45_2;
  in.user_ligament_2 = ligament_2;
  in.user_head_section = head_section;
  in.user_section_45_1 = section_45_1;
  in.user_a_dist = a_dist;
  in.user_e_dist = e_dist;
  in.user_width = width;
  return in;
}

TEST(Properties, MirroredOutline) {
  const NamedLug extra[] = {
      {"hole behind the arc centre, radial section",
       Lug(1.0, 1.2, 0.4, -0.1, -0.15, 15, 5)},
      {"converging flank on side 1", Lug(1.0, 1.2, 0.4, 0.1, -0.15, -20, 10)},
      {"hole level with the arc centre", Lug(0.6, 1.1, 0.5, 0.0, 0.2, 15, 60)},
      {"symmetric lug", Lug(1.0, 1.2, 0.5, 0.17, 0.0, 10, 10)},
  };
  std::vector<NamedLug> lugs(std::begin(extra), std::end(extra));
  for (int i = 0; i < kLugCount; ++i) lugs.push_back(Lugs(i));

  for (const NamedLug& lug : lugs) {
    const Record o = Analyze(lug.in);
    const Record m = Analyze(Mirrored(lug.in));
    const std::string what = lug.what;
    EXPECT_TRUE(SameBits(m.ligament_1, o.ligament_2)) << what;
    EXPECT_TRUE(SameBits(m.ligament_2, o.ligament_1)) << what;
    EXPECT_TRUE(SameBits(m.section_45_1, o.section_45_2)) << what;
    EXPECT_TRUE(SameBits(m.section_45_2, o.section_45_1)) << what;
    EXPECT_TRUE(SameBits(m.head_section, o.head_section)) << what;
    EXPECT_EQ(m.head_case, MirroredCase(o.head_case)) << what;
    EXPECT_EQ(m.side1_flank, o.side2_flank) << what;
    EXPECT_EQ(m.side2_flank, o.side1_flank) << what;
    EXPECT_TRUE(SameBits(m.e_dist, o.e_dist)) << what;
    EXPECT_TRUE(SameBits(m.a_dist, o.a_dist)) << what;
    EXPECT_TRUE(SameBits(m.kbr, o.kbr)) << what;
    EXPECT_TRUE(SameBits(m.p_bru, o.p_bru)) << what;
    // The width is the same three lengths summed in the other order.
    EXPECT_TRUE(WithinUlps(m.width, o.width, 1)) << what;

    // The average section and everything after it follow the swapped
    // sections: the mirrored outline analyses as the original one would
    // with its sections handed over side for side.
    const Record c = Analyze(AsCallerDimensions(
        lug.in, o.ligament_2, o.section_45_1, o.ligament_1, o.head_section,
        o.section_45_2, o.a_dist, o.e_dist, m.width));
    EXPECT_TRUE(SameBits(m.h_av, c.h_av)) << what;
    EXPECT_TRUE(SameBits(m.hav_over_d, c.hav_over_d)) << what;
    EXPECT_TRUE(SameBits(m.ktr, c.ktr)) << what;
    EXPECT_TRUE(SameBits(m.p_tru, c.p_tru)) << what;
    EXPECT_TRUE(SameBits(m.p_tu, c.p_tu)) << what;
    EXPECT_TRUE(SameBits(m.margin, c.margin)) << what;
    EXPECT_EQ(m.margin_case, c.margin_case) << what;

    if (lug.in.hole_offset_lateral == 0 &&
        lug.in.side_angle_1 == lug.in.side_angle_2) {
      // A symmetric lug is its own mirror image.
      EXPECT_TRUE(SameBits(o.ligament_1, o.ligament_2)) << what;
      EXPECT_TRUE(SameBits(o.section_45_1, o.section_45_2)) << what;
      EXPECT_TRUE(SameBits(m.h_av, o.h_av)) << what;
      EXPECT_TRUE(SameBits(m.margin, o.margin)) << what;
    }
  }
}

// A thicker lug is never weaker: every allowable grows with t, nothing read
// off a chart changes, and the margin under the same load never falls.
TEST(Properties, ThickerNeverWeaker) {
  for (int i = 0; i < kLugCount; ++i) {
    const NamedLug lug = Lugs(i);
    tarvex_lug_inputs in = lug.in;
    in.thickness = 0.1;
    Record before = Analyze(in);
    for (double t = 0.15; t <= 1.2; t += 0.05) {
      in.thickness = t;
      const Record r = Analyze(in);
      const std::string what = std::string(lug.what) + ", t " + std::to_string(t);
      EXPECT_GT(r.p_bru, before.p_bru) << what;
      EXPECT_GT(r.p_tu, before.p_tu) << what;
      EXPECT_GT(r.p_tru, before.p_tru) << what;
      EXPECT_GE(r.margin, before.margin) << what;
      EXPECT_TRUE(SameBits(r.kbr, before.kbr)) << what;
      EXPECT_TRUE(SameBits(r.kt, before.kt)) << what;
      EXPECT_TRUE(SameBits(r.ktr, before.ktr)) << what;
      EXPECT_TRUE(SameBits(r.h_av, before.h_av)) << what;
      before = r;
    }
  }
}

// A larger load never gives a larger margin, whether it grows as a whole or
// in one component.
TEST(Properties, LargerLoadNeverLargerMargin) {
  for (int i = 0; i < kLugCount; ++i) {
    const NamedLug lug = Lugs(i);
    const double factors[] = {0.001, 0.02, 0.5, 1, 1.7, 4, 30};
    double previous = std::numeric_limits<double>::infinity();
    for (const double k : factors) {
      tarvex_lug_inputs in = lug.in;
      in.load_magnitude_in *= k;
      in.load_axial_in *= k;
      in.load_transverse_in *= k;
      const Record r = Analyze(in);
      EXPECT_LT(r.margin, previous) << lug.what << ", load x " << k;
      EXPECT_TRUE(std::isfinite(r.margin)) << lug.what << ", load x " << k;
      previous = r.margin;
    }
  }
  // One component at a time on the worked lug.
  double axial_before = std::numeric_limits<double>::infinity();
  double transverse_before = std::numeric_limits<double>::infinity();
  for (const double load : {0.0, 0.004, 1.0, 8.0, 20.0, 45.0}) {
    tarvex_lug_inputs in = WorkedLug();
    in.load_axial_in = load;
    const double axial = Analyze(in).margin;
    in = WorkedLug();
    in.load_transverse_in = load;
    const double transverse = Analyze(in).margin;
    EXPECT_LE(axial, axial_before) << "axial " << load;
    EXPECT_LE(transverse, transverse_before) << "transverse " << load;
    axial_before = axial;
    transverse_before = transverse;
  }
}

// Where two constructions of the head section meet, they meet at the same
// length. (They do not everywhere: at p = 0 the radial section takes over as
// soon as the hole moves behind the arc centre, and with no lateral offset
// the section is R - r whatever p is; those joins are fixed by the boundary
// tests of the head cases.)
TEST(Properties, HeadSectionContinuousWhereConstructionsMeet) {
  struct Sweep {
    const char* what;
    double D, R, p;
    // Three outlines either side of and on the join: {q, angle 1, angle 2}.
    double outline[4][3];
    double cases[4];
    double join;       // the section on the join, by hand
    double tolerance;  // how far the steps either side lie from the join
  } sweeps[] = {
      {"side-2 flank turning from converging to widening, hole ahead",
       1.0, 1.2, 0.1,
       {{0.15, 10, -1e-6}, {0.15, 10, -0.0}, {0.15, 10, 0.0}, {0.15, 10, 1e-6}},
       {3, 8, 8, 1}, 1.2 - 0.5 - 0.15, 1e-8},
      {"side-1 flank turning from converging to widening, hole ahead",
       1.0, 1.2, 0.1,
       {{-0.15, -1e-6, 10}, {-0.15, -0.0, 10}, {-0.15, 0.0, 10}, {-0.15, 1e-6, 10}},
       {7, 8, 8, 5}, 1.2 - 0.5 - 0.15, 1e-8},
      // The tangent-point and perpendicular sections differ by about
      // q^2 sin^2(angle) / 2R here, which a smaller offset rounds away.
      {"lateral offset changing side, hole level with the arc centre",
       0.8, 1.1, 0.0,
       {{-1e-6, 20, 30}, {-0.0, 20, 30}, {0.0, 20, 30}, {1e-6, 20, 30}},
       {5, 8, 8, 1}, 1.1 - 0.4, 1e-6},
  };
  for (const Sweep& s : sweeps) {
    for (int k = 0; k < 4; ++k) {
      const Record r = Analyze(Lug(s.D, s.R, 0.5, s.p, s.outline[k][0],
                                   s.outline[k][1], s.outline[k][2]));
      EXPECT_EQ(r.head_case, s.cases[k]) << s.what << ", step " << k;
      EXPECT_NEAR(r.head_section, s.join, s.tolerance) << s.what << ", step " << k;
    }
  }
}

// The short-edge rule scales the bearing factor by a/D below e/D 1.5, where
// a/D reaches 1: the shear-bearing allowable runs on through the change of
// regime. And at ftu = 1.304 x fty the ultimate and the yield bases give the
// same bearing and net-tension allowables (the multipliers being equal), so
// those run on through the change of basis too.
TEST(Properties, AllowablesContinuousAcrossRegimeAndBasis) {
  for (const double dp : {-1e-9, 0.0, 1e-9}) {
    tarvex_lug_inputs in = Lug(1.0, 1.25, 0.5, 0.25 + dp, 0.0, 10, 10);
    const Record r = Analyze(in);
    in.hole_offset_axial = 0.25;
    const Record on = Analyze(in);
    EXPECT_EQ(r.kbr_regime, dp < 0 ? 1.0 : 2.0) << dp;
    EXPECT_NEAR(r.p_bru / on.p_bru, 1.0, 1e-7) << dp;
  }
  const double fty = 1000;
  const double ftu = 1.304 * fty;
  for (const double ftu_near : {std::nextafter(ftu, 0.0), ftu,
                                std::nextafter(ftu, 2 * ftu)}) {
    tarvex_lug_inputs in = WorkedLug();
    in.fty = fty;
    in.ftu = ftu_near;
    in.ductility_k1 = 1e6;  // ductility ratio about 0.0435
    const Record r = Analyze(in);
    in.ftu = ftu;
    const Record on = Analyze(in);
    const double basis = ftu_near > ftu ? 2.0 : 1.0;
    EXPECT_EQ(r.kbr_basis, basis);
    EXPECT_EQ(r.kt_basis, basis);
    EXPECT_NEAR(r.p_bru / on.p_bru, 1.0, 1e-14);
    EXPECT_NEAR(r.p_tu / on.p_tu, 1.0, 1e-14);
  }
}

}  // namespace
