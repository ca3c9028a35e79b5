// The readings of an analysis and the design curves, through the public
// library only.
#include "tarvex/lug_readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>

#include "analysis_inputs.h"
#include "record_fields.h"
#include "tarvex/lug_codes.h"
#include "test_util.h"

namespace {

using Tarvex::CurveReading;
using Tarvex::CurveStretch;
using Tarvex::LugReadings;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::WorkedLug;

// Lugs that take every branch the readings report.
tarvex_lug_inputs Variant(int which) {
  // Each case changes the worked lug in the inputs named and leaves the rest, so a result can be
  // traced to them.
  tarvex_lug_inputs in = WorkedLug();
  switch (which) {
    case 0: break;
    // 1.304 x 95 = 123.88 exceeds ftu 100, which puts the ultimate basis in charge.
    case 1: in.fty = 95; in.hole_offset_axial = -0.5; break;  // ultimate, short edge
    case 2: in.kbr_adjust_pct = 10; in.kt_adjust_pct = -5; in.ktr_adjust_pct = 3; break;
    case 3: in.k_override_mode = 1; in.kbr_override = 1.2; in.kt_override = 0.7;
            in.ktr_override = 0.9; break;
    case 4: in.ductility_k1 = 100; break;                     // off the grid (ratio 33)
    case 5: in.ftu = kNaN; break;                             // no basis
    case 6: in.hole_offset_lateral = 0.8; break;               // a non-positive section
    case 7: in.geometry_mode = 1; in.user_ligament_1 = 0.7; in.user_section_45_2 = 0.6;
            in.user_ligament_2 = 0.7; in.user_head_section = 0.65;
            in.user_section_45_1 = 0.6; in.user_a_dist = 0.9; in.user_e_dist = 1.4;
            in.user_width = 2.4; break;
    case 8: in.load_mode = 0; in.load_magnitude_in = kInf; in.load_angle_in = 30; break;
  }
  return in;
}
// Must equal the number of cases above: one added without raising this isn't run, and a higher
// number would repeat the worked lug.
constexpr int kVariants = 9;

TEST(ReadLug, RecordIsMainsToTheBit) {
  for (int v = 0; v < kVariants; ++v) {
    const tarvex_lug_inputs in = Variant(v);
    EXPECT_EQ(tarvex_test::RecordDifference(Tarvex::ReadLug(in).record,
                                            tarvex_test::Analyze(in)),
              "")
        << "variant " << v;
  }
}

// A reading lies on its curve: held at an end it is that end's ordinate,
// between points it lies on the chord through them.
void ExpectOnChord(const CurveReading& r, const char* what) {
  SCOPED_TRACE(what);
  switch (r.stretch) {
    case CurveStretch::kHeldAtFirst:
    case CurveStretch::kHeldAtLast:
      // Past an end there is no chord, so both points of the reading are the same end point.
      EXPECT_EQ(r.x0, r.x1);
      EXPECT_EQ(r.value, r.y0);
      break;
    case CurveStretch::kBetween:
      // The stretch is open at x0 and closed at x1: an x on a chart point belongs to the stretch
      // that ends there.
      EXPECT_LT(r.x0, r.x);
      EXPECT_LE(r.x, r.x1);
      EXPECT_GE(r.value, std::fmin(r.y0, r.y1));
      EXPECT_LE(r.value, std::fmax(r.y0, r.y1));
      break;
  }
}

TEST(ReadLug, WorkedLugReadings) {
  const LugReadings lr = Tarvex::ReadLug(WorkedLug());
  const auto& rec = lr.record;
  EXPECT_FALSE(lr.degenerate_sections);

  // Bearing: e/D = 1.37 between the chart points 1.35 and 1.4, short edge.
  EXPECT_EQ(lr.bearing.curve.stretch, CurveStretch::kBetween);
  EXPECT_EQ(lr.bearing.curve.x0, 1.35);
  EXPECT_EQ(lr.bearing.curve.x1, 1.4);
  EXPECT_EQ(lr.bearing.curve.x, rec.e_over_d);
  EXPECT_TRUE(lr.bearing.short_edge);
  EXPECT_EQ(lr.bearing.factor, rec.kbr);
  EXPECT_EQ(lr.bearing.curve.value, rec.kbr);  // no adjustment
  ExpectOnChord(lr.bearing.curve, "bearing");

  // Net tension: fty/ftu 0.72 in the lower family (0.8 and 0.6), ductility
  // 100 / 300 in the bracket 0.2 .. 0.4.
  const Tarvex::TensionReading& t = lr.tension;
  EXPECT_EQ(t.yield_ratio_raw, 0.72);
  EXPECT_EQ(t.yield_ratio, rec.yield_ratio);
  EXPECT_TRUE(t.in_family && t.in_bracket && t.on_grid);
  // The yield nodes run downward, 1.0, 0.8, 0.6, so the high one has the smaller index: 0.72 lies
  // between nodes 1 and 2. The ductility nodes run upward, and 100 / 300 = 0.333 lies between node
  // 2 (0.2) and node 3 (0.4).
  EXPECT_EQ(t.yield_high, 1u);
  EXPECT_EQ(t.yield_low, 2u);
  EXPECT_EQ(t.ductility_low, 2u);
  EXPECT_EQ(t.ductility_high, 3u);
  // Pairs of yield and ductility node. The higher yield node comes first and, within it, the
  // higher ductility node, so grid[0] and grid[1] form blend_high and the other two are left for
  // blend_low.
  const std::size_t nodes[4][2] = {{1, 3}, {1, 2}, {2, 3}, {2, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.grid[i].yield_node, nodes[i][0]);
    EXPECT_EQ(t.grid[i].ductility_node, nodes[i][1]);
    // The four curves are read at the same d/W; blending then works across the ductility ratio
    // first and the yield ratio last.
    EXPECT_EQ(t.grid[i].curve.x, rec.d_over_w);
    ExpectOnChord(t.grid[i].curve, "tension grid");
  }
  // Each blend lies between its two readings, the final one between the
  // blends, and with no adjustment it is the record's factor.
  EXPECT_GE(t.blend_high, std::fmin(t.grid[0].curve.value, t.grid[1].curve.value));
  EXPECT_LE(t.blend_high, std::fmax(t.grid[0].curve.value, t.grid[1].curve.value));
  EXPECT_GE(t.blend, std::fmin(t.blend_high, t.blend_low));
  EXPECT_LE(t.blend, std::fmax(t.blend_high, t.blend_low));
  EXPECT_EQ(t.factor, rec.kt);
  EXPECT_EQ(t.blend, rec.kt);

  // Transverse and the bases: 1.304 x 72 = 93.888 < 100, the yield basis.
  EXPECT_EQ(lr.transverse.factor, rec.ktr);
  // On the yield basis the reported factor is the one from the yield curve, not the ultimate one.
  EXPECT_EQ(lr.transverse.factor, lr.transverse.yield_factor);
  ExpectOnChord(lr.transverse.ultimate_curve, "transverse ultimate");
  ExpectOnChord(lr.transverse.yield_curve, "transverse yield");
  for (const Tarvex::BasisAllowables* a :
       {&lr.bearing.allowable, &t.allowable, &lr.transverse.allowable}) {
    EXPECT_EQ(a->basis, TARVEX_LUG_BASIS_YIELD);
    EXPECT_EQ(a->taken, a->yield);
    EXPECT_GT(a->ultimate, a->yield);  // ftu > 1.304 x fty
  }
  EXPECT_EQ(t.allowable.taken, rec.p_tu);
  EXPECT_EQ(lr.bearing.allowable.taken, rec.p_bru);
  EXPECT_EQ(lr.transverse.allowable.taken, rec.p_tru);
  // On both bases the allowable is K x strength x section x t: the ratio
  // of the two is 100 / 93.888 up to rounding.
  EXPECT_NEAR(t.allowable.ultimate / t.allowable.yield, 100.0 / (1.304 * 72.0),
              4e-15);
  // The hole's own ultimate allowable, K x 100 x 1.0 x 0.5, by hand.
  EXPECT_EQ(lr.transverse.allowable.ultimate,
            lr.transverse.ultimate_factor * 100.0 * 1.0 * 1.0 * 0.5);
}

TEST(ReadLug, AdjustmentsOverridesAndEdges) {
  {
    const LugReadings lr = Tarvex::ReadLug(Variant(1));
    EXPECT_EQ(lr.bearing.allowable.basis, TARVEX_LUG_BASIS_ULTIMATE);
    EXPECT_EQ(lr.bearing.allowable.taken, lr.bearing.allowable.ultimate);
    EXPECT_TRUE(lr.bearing.short_edge);
    EXPECT_EQ(lr.tension.yield_high, 0u);  // 0.95: upper family
  }
  {
    const LugReadings lr = Tarvex::ReadLug(Variant(2));
    EXPECT_FALSE(lr.bearing.overridden);
    // 10 percent gives the multiplier 1.1, -5 gives 0.95 and 3 gives 1.03. The expected values use
    // the form pct / 100 + 1 because equality is exact and another form might round differently.
    EXPECT_EQ(lr.bearing.adjusted, lr.bearing.curve.value * (10.0 / 100.0 + 1.0));
    EXPECT_EQ(lr.tension.adjusted, lr.tension.blend * (-5.0 / 100.0 + 1.0));
    EXPECT_EQ(lr.transverse.yield_adjusted,
              lr.transverse.yield_curve.value * (3.0 / 100.0 + 1.0));
    EXPECT_EQ(lr.record.kt, lr.tension.adjusted);
  }
  {
    const LugReadings lr = Tarvex::ReadLug(Variant(3));
    EXPECT_TRUE(lr.bearing.overridden && lr.tension.overridden &&
                lr.transverse.overridden);
    // An override replaces the factor that is used, and one value serves both transverse bases.
    EXPECT_EQ(lr.bearing.factor, 1.2);
    EXPECT_EQ(lr.tension.factor, 0.7);
    EXPECT_EQ(lr.transverse.ultimate_factor, 0.9);
    EXPECT_EQ(lr.transverse.yield_factor, 0.9);
    EXPECT_NE(lr.tension.blend, 0.7);  // the grid is still read
  }
  {
    const LugReadings lr = Tarvex::ReadLug(Variant(4));
    // The ratio 33.3 lies outside the ductility nodes, though the yield ratio 0.72 is still in a
    // family. Being on the grid takes both, so the blend and kt are 0.0 and not an extrapolation.
    EXPECT_TRUE(lr.tension.in_family);
    EXPECT_FALSE(lr.tension.in_bracket);
    EXPECT_FALSE(lr.tension.on_grid);
    EXPECT_EQ(lr.tension.blend, 0.0);
    EXPECT_EQ(lr.record.kt, 0.0);
  }
  {
    const LugReadings lr = Tarvex::ReadLug(Variant(5));
    // Comparisons with NaN are false, so the yield ratio falls in no family and no basis wins. The
    // ultimate allowable itself stays NaN, but the one taken is 0.0.
    EXPECT_FALSE(lr.tension.in_family);
    EXPECT_EQ(lr.bearing.allowable.basis, TARVEX_LUG_BASIS_NONE);
    EXPECT_EQ(lr.bearing.allowable.taken, 0.0);
    EXPECT_TRUE(std::isnan(lr.bearing.allowable.ultimate));
  }
  {
    const LugReadings lr = Tarvex::ReadLug(Variant(6));
    EXPECT_TRUE(lr.degenerate_sections);
    // The degenerate lug gives h_av 0.0 and e/D 0, which is below the first abscissa 0.5, so the
    // bearing curve is held there.
    EXPECT_EQ(lr.record.h_av, 0.0);
    EXPECT_EQ(lr.bearing.curve.stretch, CurveStretch::kHeldAtFirst);  // e/D 0
  }
}

TEST(ReadCurve, StretchesOfACurve) {
  const Tarvex::DesignCurve& c = Tarvex::BearingCurve();
  struct Case {
    double x;
    CurveStretch stretch;
    double value;
  };
  // The two ends are treated differently: 0.5 counts as held at the first point, while 2.4 still
  // closes the last stretch. NaN is read like a value before the start.
  const Case cases[] = {
      {0.5, CurveStretch::kHeldAtFirst, 1.9915},  // the first abscissa itself
      {-kInf, CurveStretch::kHeldAtFirst, 1.9915},
      {kNaN, CurveStretch::kHeldAtFirst, 1.9915},
      {1.0, CurveStretch::kBetween, 1.5993},      // on a point: its ordinate
      {2.4, CurveStretch::kBetween, 1.943516},    // the last abscissa
      {2.5, CurveStretch::kHeldAtLast, 1.943516},
      {kInf, CurveStretch::kHeldAtLast, 1.943516},
  };
  for (const Case& k : cases) {
    const CurveReading r = Tarvex::ReadCurve(c.points, k.x);
    EXPECT_EQ(r.stretch, k.stretch) << k.x;
    EXPECT_EQ(r.value, k.value) << k.x;
  }
  // These chart points are 0.001 apart, and the ordinate steps up by 0.0054 between them; the
  // reading must pick this narrow pair and not a neighbour.
  const CurveReading between = Tarvex::ReadCurve(c.points, 1.5005);
  EXPECT_EQ(between.x0, 1.5);
  EXPECT_EQ(between.x1, 1.501);
  EXPECT_EQ(between.y0, 1.3295);
  EXPECT_EQ(between.y1, 1.3349);
  // An empty curve has no end to hold at, so the reading is NaN.
  EXPECT_TRUE(std::isnan(Tarvex::ReadCurve({}, 1.0).value));
}

TEST(DesignCurves, NamesNodesAndPoints) {
  const auto curves = Tarvex::DesignCurves();
  // 3 x 7 = 21 tension curves, one for bearing and two transverse.
  ASSERT_EQ(curves.size(), 24u);
  std::set<std::string> names;
  std::size_t tension_points = 0;
  for (const Tarvex::DesignCurve& c : curves) {
    names.insert(std::string(c.name));
    // Compares addresses: the search must return the table's own element, not a copy. Two curves
    // with one name could not both pass.
    EXPECT_EQ(Tarvex::FindDesignCurve(c.name), &c);
    for (std::size_t i = 1; i < c.points.size(); ++i) {
      // Strictly rising abscissae keep x1 - x0 above zero on each chord.
      EXPECT_LT(c.points[i - 1].x, c.points[i].x) << c.name;
    }
    // A NaN yield node marks a curve outside the tension family.
    if (!std::isnan(c.yield_node)) tension_points += c.points.size();
  }
  EXPECT_EQ(names.size(), 24u);
  EXPECT_EQ(tension_points, 356u);
  EXPECT_EQ(Tarvex::FindDesignCurve("no such curve"), nullptr);
  EXPECT_EQ(Tarvex::BearingCurve().points.size(), 40u);
  EXPECT_EQ(Tarvex::TransverseUltimateCurve().name, "transverse_ultimate");
  EXPECT_EQ(Tarvex::TransverseYieldCurve().points.size(), 16u);

  const auto yield = Tarvex::YieldRatioNodes();
  const auto ductility = Tarvex::DuctilityRatioNodes();
  ASSERT_EQ(yield.size(), 3u);
  ASSERT_EQ(ductility.size(), 7u);
  EXPECT_EQ(yield[1], 0.8);
  EXPECT_EQ(ductility[3], 0.4);
  for (std::size_t i = 0; i < yield.size(); ++i) {
    for (std::size_t j = 0; j < ductility.size(); ++j) {
      const Tarvex::DesignCurve& c = Tarvex::TensionCurve(i, j);
      EXPECT_EQ(c.yield_node, yield[i]);
      EXPECT_EQ(c.ductility_node, ductility[j]);
      EXPECT_EQ(c.points.front().x, 0.0);
      EXPECT_EQ(c.points.back().y, 1.0);
    }
  }
  // The name carries the node values: y0.8 is yield index 1 and d0.4 is ductility index 3.
  const Tarvex::DesignCurve* named = Tarvex::FindDesignCurve("tension_y0.8_d0.4");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named, &Tarvex::TensionCurve(1, 3));
  EXPECT_EQ(Tarvex::FindDesignCurve("tension_y1.0_d0.0"), &Tarvex::TensionCurve(0, 0));
}

}  // namespace
