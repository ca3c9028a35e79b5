// Boundaries of the complete analysis, through the exported functions: every
// head-section construction, holes level with the head-arc centre or just
// ahead of it, the grid nodes of the net-tension chart, dimensions that are
// not binary fractions and loads far below one unit.
//
// Expected sections are worked by hand from the outline (distances to the
// flank lines and to the head circle), not with the library's expressions.
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "analysis_inputs.h"
#include "tarvex/lug_bear_tarvex.h"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using tarvex_test::Analyze;
using tarvex_test::kElementaryUlps;
using tarvex_test::WithinUlps;
using tarvex_test::WorkedLug;
using Record = LugBearTarvex::lug_data;

const double kSqrt3 = std::sqrt(3.0);

// The worked lug's material and load on another outline.
tarvex_lug_inputs Outline(double D, double R, double p, double q,
                          double side_angle_1, double side_angle_2) {
  tarvex_lug_inputs in = WorkedLug();
  in.hole_dia = D;
  in.head_radius = R;
  in.hole_offset_axial = p;
  in.hole_offset_lateral = q;
  in.side_angle_1 = side_angle_1;
  in.side_angle_2 = side_angle_2;
  return in;
}

// The same outline seen from the other side: side 1 and side 2 trade
// places, so the angles swap and the lateral offset changes sign.
tarvex_lug_inputs Mirrored(tarvex_lug_inputs in) {
  const double a1 = in.side_angle_1;
  in.side_angle_1 = in.side_angle_2;
  in.side_angle_2 = a1;
  in.hole_offset_lateral = -in.hole_offset_lateral;
  return in;
}

// Head case of the mirrored outline: cases 0 to 3 are built toward side 2,
// 4 to 7 are the same constructions toward side 1, 8 belongs to neither.
double MirroredCase(double head_case) {
  if (head_case == 8.0) return 8.0;
  return head_case < 4.0 ? head_case + 4.0 : head_case - 4.0;
}

struct HeadRow {
  const char* what;
  double D, R, p, q, side_angle_1, side_angle_2;
  double head_case;
  double head_section;  // by hand
};

// Hand values, with r = D / 2, the hole centre at (p, -q) and the flank of
// side 2 tangent to the head circle at T2 = (-R sin a2, -R cos a2): the
// distance from the hole centre to that flank line is
// R + p sin a2 - q cos a2, to the head circle along the radius
// R - sqrt(p^2 + q^2). Rows built toward side 2; their mirror images give
// cases 4 to 7.
//
// The tangent-point construction (cases 0 and 4) is never shorter than the
// perpendicular to a flank measured to its line, since the tangent point
// lies on that line; for a converging flank the hole is either ahead of the
// arc centre, where case 3 takes over, or level with it or behind it, where
// the tangent point on the base side is farther still. With finite inputs no
// NaN can reach the comparison except through the arcsine for |p| > R, and
// there the radial or the converging case takes over. So the tangent point
// governs a finite lug only where it coincides with the foot of the
// perpendicular: the hole centre on the radius to T2. Half-way along that
// radius (R = 2: p = -R sin a2 / 2, q = R cos a2 / 2, written as the sine and
// cosine of 30 degrees round) the tangent, perpendicular and radial sections
// agree to the last bit, and the ties keep the tangent section: R / 2 - r.
// At 60 degrees the tangent section comes out an ulp or so the shorter.
const HeadRow kHeadRows[] = {
    {"no lateral offset: the lateral section R - r",
     0.75, 1.3, 0.2, 0.0, 12, 25, 8, 1.3 - 0.375},
    {"offset toward a parallel flank: R - r - q",
     0.8, 1.2, 0.15, 0.1, 12, 0, 8, 1.2 - 0.4 - 0.1},
    {"hole level with the arc centre, widening flank: R - q cos 60 - r",
     0.6, 1.1, 0.0, 0.2, 15, 60, 1, 1.1 - 0.1 - 0.3},
    {"hole just ahead of the arc centre, widening flank",
     0.6, 1.1, 0.005, 0.2, 15, 60, 1, 1.1 + 0.005 * kSqrt3 / 2 - 0.1 - 0.3},
    {"hole level with the arc centre, converging flank: (R - q) cos 60 - r",
     0.6, 1.1, 0.0, 0.2, 15, -60, 1, (1.1 - 0.2) / 2 - 0.3},
    {"hole on the radius to the tangent point at 30 degrees: R / 2 - r",
     0.5, 2.0, -0.49999999999999994, 0.8660254037844387, 30, 30, 0, 0.75},
    {"hole on the radius to the tangent point at 60 degrees: R / 2 - r",
     0.5, 2.0, -0.8660254037844386, 0.5, 60, 60, 0, 0.75},
    {"hole behind the arc centre: radial section R - r - 0.5",
     0.4, 1.2, -0.3, 0.4, 10, 20, 2, 1.2 - 0.2 - 0.5},
    {"hole just ahead of the arc centre, converging flank at -60",
     0.6, 1.1, 0.005, 0.2, 15, -60, 3,
     1.1 - (0.005 * kSqrt3 / 2 + 0.2 / 2) - 0.3},
    {"hole ahead of the arc centre, converging flank at -30",
     1.0, 1.2, 0.3, 0.15, 10, -30, 3,
     1.2 - (0.3 / 2 + 0.15 * kSqrt3 / 2) - 0.5},
};

TEST(HeadSectionBoundaries, EveryConstructionWithFiniteInputs) {
  std::set<double> reached;
  for (const HeadRow& row : kHeadRows) {
    const tarvex_lug_inputs in =
        Outline(row.D, row.R, row.p, row.q, row.side_angle_1,
                row.side_angle_2);
    for (const bool mirror : {false, true}) {
      const Record r = Analyze(mirror ? Mirrored(in) : in);
      const double head_case =
          mirror ? MirroredCase(row.head_case) : row.head_case;
      EXPECT_EQ(r.head_case, head_case)
          << row.what << (mirror ? ", mirrored" : "");
      EXPECT_TRUE(WithinUlps(r.head_section, row.head_section,
                             kElementaryUlps))
          << row.what << (mirror ? ", mirrored" : "");
      reached.insert(r.head_case);
    }
  }
  EXPECT_EQ(reached, (std::set<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// The 45-degree sections against sin 45 = cos 45 = sqrt(1/2). With parallel
// flanks the section is R - r sin 45 + q toward side 1 (R - r sin 45 - q
// toward side 2); at 45-degree flanks the r terms cancel and the section is
// R / cos 45 + p + q (the same with -q).
TEST(FortyFiveDegreeSections, AgainstTheRootOfOneHalf) {
  const double half_root2 = std::sqrt(0.5);
  struct Row {
    const char* what;
    double D, R, p, q, angle;
    double section_45_1, section_45_2;
  } rows[] = {
      {"parallel flanks, large hole", 1.6, 1.2, 0.17, 0.05, 0,
       1.2 - 0.8 * half_root2 + 0.05, 1.2 - 0.8 * half_root2 - 0.05},
      {"parallel flanks, hole behind the arc centre", 0.9, 1.0, -0.1, -0.08,
       0, 1.0 - 0.45 * half_root2 - 0.08, 1.0 - 0.45 * half_root2 + 0.08},
      {"flanks at 45 degrees", 0.8, 1.1, 0.2, 0.1, 45,
       1.1 / half_root2 + 0.2 + 0.1, 1.1 / half_root2 + 0.2 - 0.1},
  };
  for (const Row& row : rows) {
    const Record r =
        Analyze(Outline(row.D, row.R, row.p, row.q, row.angle, row.angle));
    EXPECT_TRUE(WithinUlps(r.section_45_1, row.section_45_1, kElementaryUlps))
        << row.what;
    EXPECT_TRUE(WithinUlps(r.section_45_2, row.section_45_2, kElementaryUlps))
        << row.what;
  }
}

// With parallel flanks the 45-degree section is R + 0 - r sin 45 + q, so
// the sine of 45 degrees shows to the bit. The double nearest pi/4 lies
// 3.1e-17 below it; its sine rounds to 0.7071067811865475, one ulp below
// sqrt(1/2) = 0.7071067811865476 (its cosine rounds to the latter).
TEST(FortyFiveDegreeSections, ParallelFlanksToTheBit) {
  const double sin_45 = 0.7071067811865475;
  struct Row {
    double D, R, p, q;
  } rows[] = {{1.6, 1.2, 0.17, 0.05}, {1.0, 0.75, -0.1, 0.0},
              {0.9, 1.0, 0.3, -0.08}};
  for (const Row& row : rows) {
    const Record r = Analyze(Outline(row.D, row.R, row.p, row.q, 0, 0));
    const double r_sin_45 = row.D / 2 * sin_45;
    EXPECT_EQ(r.section_45_1, row.R - r_sin_45 + row.q) << row.D << " " << row.R;
    EXPECT_EQ(r.section_45_2, row.R - r_sin_45 - row.q) << row.D << " " << row.R;
  }
}

// Flanks at 45 degrees make every section of the outline a closed form in
// sqrt(2): the flank of side k at the hole station stands R sqrt(2) + p from
// the axis, and at the 45-degree hole-edge points the r terms cancel. The
// average section for transverse load weights the 45-degree section of side
// 2 three times, the ligament of side 2, the head section and the 45-degree
// section of side 1 once each; the mirrored lug weights the other side.
TEST(AverageSection, HandWorkedLugWithFlanksAt45Degrees) {
  const double D = 0.8, R = 1.1, p = 0.2, q = 0.1, r = D / 2;
  const double root2 = std::sqrt(2.0);
  const double half_width = R * root2 + p;
  const double ligament_1 = half_width - r + q;
  const double ligament_2 = half_width - r - q;
  const double section_45_1 = half_width + q;
  const double section_45_2 = half_width - q;
  // Perpendicular to the flank of side 2, which the hole moves toward.
  const double head = R + (p - q) / root2 - r;
  const double h_av = 6 / (1 / ligament_2 + 3 / section_45_2 + 1 / head +
                           1 / section_45_1);
  const double h_av_mirrored = 6 / (1 / ligament_1 + 3 / section_45_1 +
                                    1 / head + 1 / section_45_2);

  const Record r45 = Analyze(Outline(D, R, p, q, 45, 45));
  EXPECT_EQ(r45.head_case, 1.0);
  const std::uint64_t ulps = kElementaryUlps;
  EXPECT_TRUE(WithinUlps(r45.ligament_1, ligament_1, ulps));
  EXPECT_TRUE(WithinUlps(r45.ligament_2, ligament_2, ulps));
  EXPECT_TRUE(WithinUlps(r45.section_45_1, section_45_1, ulps));
  EXPECT_TRUE(WithinUlps(r45.section_45_2, section_45_2, ulps));
  EXPECT_TRUE(WithinUlps(r45.head_section, head, ulps));
  EXPECT_TRUE(WithinUlps(r45.width, 2 * half_width, ulps));
  EXPECT_TRUE(WithinUlps(r45.d_over_w, D / (2 * half_width), ulps));
  EXPECT_TRUE(WithinUlps(r45.h_av, h_av, ulps));
  EXPECT_TRUE(WithinUlps(r45.hav_over_d, h_av / D, ulps));

  const Record mirrored = Analyze(Outline(D, R, p, -q, 45, 45));
  EXPECT_EQ(mirrored.head_case, 5.0);
  EXPECT_TRUE(WithinUlps(mirrored.h_av, h_av_mirrored, ulps));
  EXPECT_GT(std::fabs(h_av - h_av_mirrored), 0.01);
}

// A material exactly on a node of the net-tension grid reads the chart as
// continuously as its neighbours one ulp away on either side: no node falls
// between two brackets or two families.
TEST(TensionGridNodes, EachNodeReadsLikeItsNeighbours) {
  const double kDuctilityNodes[] = {0, 0.1, 0.2, 0.4, 0.6, 0.8, 1.0};
  const double kYieldNodes[] = {0.6, 0.8, 1.0};
  const double kDOverW[] = {0.15, 0.385, 0.62, 0.9};
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const double y : kYieldNodes) {
    for (const double n : kDuctilityNodes) {
      // ftu 60, fty = y x 60, ductility_k1 = 60 / n: quotients of exact
      // integers, which round to the nodes' own decimals.
      const double ftu = 60;
      const double fty = std::round(60 * y);
      const double k1 = n == 0 ? kInf : std::round(60 / n);
      const auto kt = [&](double d_over_w, double fty_, double k2,
                          std::int32_t item) {
        return LugBearTarvex::KTension(d_over_w, ftu, fty_, 0, 2, 1, 0.25, k1,
                                       k2, 1, 1, item, 0, 0);
      };
      ASSERT_EQ(kt(0.5, fty, 1, 5), y);
      ASSERT_EQ(kt(0.5, fty, 1, 6), n);
      for (const double d_over_w : kDOverW) {
        const double on_node = kt(d_over_w, fty, 1, 1);
        EXPECT_GT(on_node, 0.05) << "yield " << y << ", ductility " << n;
        // A ductility ratio one ulp on either side of the node (none below
        // 0, none above 1: those are off the chart).
        for (const double k2 : {std::nextafter(1.0, 0.0),
                                std::nextafter(1.0, 2.0)}) {
          const double d = kt(d_over_w, fty, k2, 6);
          if (d < 0 || d > 1 || n == 0) continue;
          EXPECT_NE(d, n);
          EXPECT_NEAR(kt(d_over_w, fty, k2, 1), on_node, 1e-13)
              << "yield " << y << ", ductility " << n << " at " << d;
        }
        // A yield ratio just either side of the node, within the clamp.
        for (const double fty_near :
             {std::nextafter(fty, 0.0), std::nextafter(fty, kInf)}) {
          EXPECT_NEAR(kt(d_over_w, fty_near, 1, 1), on_node, 1e-13)
              << "yield " << kt(d_over_w, fty_near, 1, 5) << " near " << y
              << ", ductility " << n;
        }
      }
    }
  }
}

// The complete analysis of a material on the 0.8 ductility node and on each
// yield node: a net-tension factor read from the chart and a finite margin.
TEST(TensionGridNodes, CompleteAnalysisOnTheNodes) {
  struct Row {
    double ftu, fty, k1, k2;
    double yield_ratio, ductility_ratio;
  } rows[] = {
      {80, 64, 1000, 0.1, 0.8, 0.8},   // 1000 x 0.1 rounds to 100
      {80, 80, 1000, 0.1, 1.0, 0.8},
      {80, 48, 1000, 0.1, 0.6, 0.8},
      {60, 60, 100, 1, 1.0, 0.6},
      {100, 60, 100, 1, 0.6, 1.0},
  };
  for (const Row& row : rows) {
    tarvex_lug_inputs in = WorkedLug();
    in.ftu = row.ftu;
    in.fty = row.fty;
    in.ductility_k1 = row.k1;
    in.ductility_k2 = row.k2;
    const Record r = Analyze(in);
    EXPECT_EQ(r.yield_ratio, row.yield_ratio);
    EXPECT_EQ(r.ductility_ratio, row.ductility_ratio);
    // D/W 0.4005 lies between 0.30 and 0.70 on every curve of the grid.
    EXPECT_GT(r.kt, 0.25) << row.yield_ratio << ", " << row.ductility_ratio;
    EXPECT_LT(r.kt, 0.9) << row.yield_ratio << ", " << row.ductility_ratio;
    EXPECT_GT(r.margin, -1.0);
    EXPECT_TRUE(std::isfinite(r.margin));
  }
}

// Dimensions that are not binary fractions, so that every product of an
// allowable rounds: each allowable is the factor times the strength, times
// its multiplier, times the loaded length (D, or W - D for net tension),
// times t last, and D over t is D / t, not t / D.
TEST(NonBinaryDimensions, AllowablesTakeTheLengthBeforeTheThickness) {
  struct Dimensions {
    double D, t;
  } dimensions[] = {{0.3125001, 0.19}, {0.3125001, 0.17}, {0.3125001, 0.21},
                    {0.3124999, 0.19}};
  struct Material {
    const char* what;
    double ftu, fty, basis;
  } materials[] = {{"ultimate basis", 100, 80, 1}, {"yield basis", 150, 100, 2}};
  // Which of the six allowables (three on each basis) took a different
  // value with t before the length: the dimensions are chosen so that each
  // does at least once.
  unsigned order_shows = 0;
  for (const Dimensions& dims : dimensions) {
    const double D = dims.D;
    const double t = dims.t;
    for (int b = 0; b < 2; ++b) {
      const Material& m = materials[b];
      const std::string what =
          std::string(m.what) + ", D " + std::to_string(D) + ", t " +
          std::to_string(t);
      tarvex_lug_inputs in = Outline(D, 0.55, 0.06, 0.01, 7, 11);
      in.thickness = t;
      in.ftu = m.ftu;
      in.fty = m.fty;
      in.ftu_factor_bearing = 0.93;
      in.fty_factor_bearing = 1.07;
      in.ftu_factor_tension = 0.97;
      in.fty_factor_tension = 1.03;
      const Record r = Analyze(in);
      ASSERT_EQ(r.kbr_basis, m.basis) << what;
      ASSERT_EQ(r.kt_basis, m.basis) << what;
      ASSERT_EQ(r.ktr_basis, m.basis) << what;
      ASSERT_EQ(r.kbr_regime, 2.0) << what;  // e/D 1.95: no short-edge scaling
      EXPECT_EQ(r.d_over_t, D / t) << what;

      const double net = r.width - D;
      // Strength term of each allowable.
      double bearing, tension, transverse;
      if (m.basis == 1) {
        bearing = r.kbr_ftu * 0.93;
        tension = r.kt_ftu * 0.97;
        transverse = r.ktr_ftu * 0.93;
      } else {
        bearing = 1.07 * 1.304 * (r.kbr * m.fty);
        tension = 1.03 * 1.304 * (r.kt * m.fty);
        transverse = 1.07 * 1.304 * (r.ktr * m.fty);
      }
      EXPECT_EQ(r.p_bru, bearing * D * t) << what;
      EXPECT_EQ(r.p_tu, tension * net * t) << what;
      EXPECT_EQ(r.p_tru, transverse * D * t) << what;
      order_shows |= (bearing * D * t != bearing * t * D ? 1u : 0u) << (3 * b);
      order_shows |= (tension * net * t != tension * t * net ? 1u : 0u)
                     << (3 * b + 1);
      order_shows |= (transverse * D * t != transverse * t * D ? 1u : 0u)
                     << (3 * b + 2);
    }
  }
  EXPECT_EQ(order_shows, 077u);
}

// Loads far below one unit of load still load the lug: an axial component of
// 0.005 gives a finite margin, whichever way the load is given.
TEST(SmallLoads, LoadTheLugAndGiveAFiniteMargin) {
  struct Row {
    const char* what;
    std::int32_t load_mode;
    double magnitude, angle, axial, transverse;
    double margin_case;
  } rows[] = {
      {"axial only, as components", 1, 0, 0, 0.005, 0, 2},
      {"axial only, as magnitude at 0 degrees", 0, 0.005, 0, 0, 0, 2},
      {"transverse only", 1, 0, 0, 0, 0.005, 3},
      {"both", 1, 0, 0, 0.005, 0.004, 1},
      {"both, tiny", 1, 0, 0, 1e-9, 2e-9, 1},
  };
  for (const Row& row : rows) {
    tarvex_lug_inputs in = WorkedLug();
    in.load_mode = row.load_mode;
    in.load_magnitude_in = row.magnitude;
    in.load_angle_in = row.angle;
    in.load_axial_in = row.axial;
    in.load_transverse_in = row.transverse;
    const Record r = Analyze(in);
    EXPECT_EQ(r.margin_case, row.margin_case) << row.what;
    EXPECT_TRUE(std::isfinite(r.margin)) << row.what << ": " << r.margin;
    EXPECT_GT(r.margin, 1000.0) << row.what;
    if (r.load_axial > 0) {
      EXPECT_EQ(r.r_axial, r.load_axial / r.p_axial) << row.what;
    } else {
      EXPECT_EQ(r.r_axial, 0.0) << row.what;
    }
    if (r.load_transverse > 0) {
      EXPECT_EQ(r.r_transverse, r.load_transverse / r.p_tru) << row.what;
    } else {
      EXPECT_EQ(r.r_transverse, 0.0) << row.what;
    }
  }
  // An axial-only load of 0.005 over the worked lug's net-tension allowable
  // of about 47.81, with the margin factors 1.15 x 1.1: 1 / (1.265 x 0.005 /
  // 47.8142) - 1, about 7558.6.
  tarvex_lug_inputs in = WorkedLug();
  in.load_transverse_in = 0;
  in.load_axial_in = 0.005;
  EXPECT_NEAR(Analyze(in).margin, 7558.6, 0.5);
}

}  // namespace
