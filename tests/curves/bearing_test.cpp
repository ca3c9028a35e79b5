/*
 * Exercises the exported bearing function and the curve lookup beneath it. A table of argument
 * sets carries five expected results per row, and one loop requests them by item number, so
 * factor, scaled product, allowable, edge regime and strength basis are judged on the same inputs.
 * The later tests take up what the table leaves out: decimal values worked by hand, the two sides
 * of the e/D 1.5 boundary, a zero hole diameter, item numbers outside 1 to 5, and the stored curve
 * points.
 */
#include "curves/bearing.h"

#include "curves/bearing_curve.h"
#include "tarvex/lug_bear_tarvex.h"
#include "test_util.h"

namespace {

using Tarvex::LugBearTarvex;
using tarvex_test::kInf;
using tarvex_test::kNaN;
using tarvex_test::ExactOrBothNaN;

// Rows fill these fields by position, so reordering the fields silently changes the meaning of the
// table.
struct BearingCase {
  const char* what;
  // a_dist / hole_dia scales items 2 and 3 only while e_over_d is below 1.5; item 1 stays
  // unscaled.
  double e_over_d, ftu, fty, kbr_adjust_pct, a_dist, hole_dia, thickness;
  double ftu_factor, fty_factor;
  // Mode 1 puts kbr_override in place of the curve value and skips the percentage; modes 0 and 2
  // leave the curve value in use.
  int k_override_mode;
  double kbr_override;
  // In order: the factor, factor x ftu after any a/D scaling, the allowable, the edge regime (1
  // short, 2 full) and the basis (1 ultimate, 2 yield, 0 when a strength is NaN).
  double expected[5];  // items 1 to 5
};

// Expected values are formed in the order the library evaluates them, so
// every comparison is exact.
const double kTwoOverride = 1.2 * 0.5 / 1.0;
// 1.5005 lies midway between the points at 1.5 and 1.501, so both ordinates weigh one half:
// 1.3322.
const double kHalfway = 0.5 * 1.3295 + 0.5 * 1.3349;
const double kAdjusted = 1.6999 * (10.0 / 100.0 + 1.0);

// The basis turns to yield when ftu exceeds 1.304 x fty. In the second row 150 > 130.4, so item 3
// is 1.304 x 169.99 x 0.5 = 110.83348, while item 2 still uses ftu.
const BearingCase kCases[] = {
    {"ultimate basis, short edge (1.304 x 80 = 104.32 >= 100)",
     1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 0, 0,
     {1.5993, 1.5993 * 0.5 / 1 * 100, 1.5993 * 0.5 / 1 * 100 * 1 * 1 * 0.25, 1, 1}},
    {"yield basis, full edge (150 > 130.4)",
     2.0, 150, 100, 0, 1.5, 1, 0.5, 1, 1, 0, 0,
     {1.6999, 1.6999 * 150, 1 * 1.304 * (1.6999 * 100) * 1 * 0.5, 2, 2}},
    {"override replaces the curve, no percentage, still scaled by a/D",
     1.0, 100, 80, 10, 0.5, 1, 0.25, 1, 1, 1, 1.2,
     {1.2, kTwoOverride * 100, kTwoOverride * 100 * 1 * 1 * 0.25, 1, 1}},
    {"percentage adjustment of the curve value",
     2.0, 100, 80, 10, 1.5, 1, 0.5, 1, 1, 0, 0,
     {kAdjusted, kAdjusted * 100, kAdjusted * 100 * 1 * 1 * 0.5, 2, 1}},
    {"override mode 2 keeps the curve value",
     2.0, 100, 80, 0, 1.5, 1, 0.5, 1, 1, 2, 1.2,
     {1.6999, 1.6999 * 100, 1.6999 * 100 * 1 * 1 * 0.5, 2, 1}},
    {"e/D exactly 1.5: full edge, no scaling",
     1.5, 100, 80, 0, 2.0, 1, 0.5, 1, 1, 0, 0,
     {1.3295, 1.3295 * 100, 1.3295 * 100 * 1 * 1 * 0.5, 2, 1}},
    {"e/D 1.5005 half-way between 1.5 and 1.501",
     1.5005, 100, 80, 0, 1.0, 1, 0.5, 1, 1, 0, 0,
     {kHalfway, kHalfway * 100, kHalfway * 100 * 1 * 1 * 0.5, 2, 1}},
    {"below the first point, short edge, multipliers",
     0.3, 100, 80, 0, 0.2, 2.385, 0.5, 0.9, 1.1, 0, 0,
     {1.9915, 1.9915 * 0.2 / 2.385 * 100,
      1.9915 * 0.2 / 2.385 * 100 * 0.9 * 2.385 * 0.5, 1, 1}},
    {"beyond the last point",
     3.0, 150, 100, 0, 2.5, 1, 0.5, 0.9, 1.1, 0, 0,
     {1.943516, 1.943516 * 150, 1.1 * 1.304 * (1.943516 * 100) * 1 * 0.5, 2, 2}},
    {"ftu exactly 1.304 x fty as computed: ultimate basis",
     2.0, 1.304 * 1.0, 1.0, 0, 1.5, 1, 0.5, 1, 1, 0, 0,
     {1.6999, 1.6999 * 1.304, 1.6999 * 1.304 * 1 * 1 * 0.5, 2, 1}},
    {"NaN e/D reads the first ordinate and is not scaled",
     kNaN, 100, 80, 0, 0.5, 1, 0.25, 1, 1, 0, 0,
     {1.9915, 1.9915 * 100, 1.9915 * 100 * 1 * 1 * 0.25, 2, 1}},
    {"NaN ftu: no basis, no allowable, item 2 carries the NaN",
     1.0, kNaN, 80, 0, 0.5, 1, 0.25, 1, 1, 0, 0,
     {1.5993, kNaN, 0, 1, 0}},
    {"NaN fty: no basis, no allowable",
     2.0, 100, kNaN, 0, 1.5, 1, 0.5, 1, 1, 0, 0,
     {1.6999, 1.6999 * 100, 0, 2, 0}},
    {"+inf e/D reads the last ordinate",
     kInf, 100, 80, 0, 1.5, 1, 0.5, 1, 1, 0, 0,
     {1.943516, 1.943516 * 100, 1.943516 * 100 * 1 * 1 * 0.5, 2, 1}},
};

TEST(Kbearing, ItemsAgreeWithTheBearingRules) {
  for (const BearingCase& c : kCases) {
    for (int item = 1; item <= 5; ++item) {
      const double got = LugBearTarvex::Kbearing(
          c.e_over_d, c.ftu, c.fty, c.kbr_adjust_pct, c.a_dist, c.hole_dia,
          c.thickness, c.ftu_factor, c.fty_factor, item, c.k_override_mode,
          c.kbr_override);
      // Plain equality would fail on the rows that expect NaN, because NaN compares unequal to
      // itself.
      EXPECT_TRUE(ExactOrBothNaN(got, c.expected[item - 1]))
          << c.what << ", item " << item;
    }
  }
}

TEST(Kbearing, WorkedValuesToTheirDigits) {
  // The first worked case as quoted: 1.5993, 79.965, 19.99125, 1, 1.
  const double p = LugBearTarvex::Kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1,
                                           1, 3, 0, 0);
  // The tolerance absorbs the rounding of decimal literals; 1.5993 x 0.5 x 100 x 0.25 is the hand
  // calculation.
  EXPECT_NEAR(p, 19.99125, 1e-12);
  const double kt =
      LugBearTarvex::Kbearing(2.0, 150, 100, 0, 1.5, 1, 0.5, 1, 1, 2, 0, 0);
  EXPECT_NEAR(kt, 254.985, 1e-9);
  const double py =
      LugBearTarvex::Kbearing(2.0, 150, 100, 0, 1.5, 1, 0.5, 1, 1, 3, 0, 0);
  EXPECT_NEAR(py, 110.83348, 1e-9);
}

TEST(Kbearing, ShortEdgeBoundary) {
  // Just below 1.5 the factor is scaled by a/D; at 1.5 it is not.
  const auto regime = [](double e_over_d) {
    // Item 4 reports the regime alone, so the strengths and sizes passed here do not affect the
    // result.
    return LugBearTarvex::Kbearing(e_over_d, 100, 80, 0, 0.75, 1, 0.5, 1, 1,
                                   4, 0, 0);
  };
  EXPECT_EQ(regime(1.4999), 1.0);
  EXPECT_EQ(regime(1.5), 2.0);
  EXPECT_EQ(regime(-kInf), 1.0);
  // Reading the curve directly gives the unscaled factor, which leaves the 0.75 / 1 scaling as the
  // thing under test.
  const double k = Tarvex::detail::CurveValue(1.4999, Tarvex::detail::kBearingCurve);
  EXPECT_EQ(LugBearTarvex::Kbearing(1.4999, 100, 80, 0, 0.75, 1, 0.5, 1, 1,
                                    2, 0, 0),
            k * 0.75 / 1 * 100);
}

// Division by the zero diameter gives infinity in item 2; item 3 then multiplies that by the same
// zero diameter and becomes NaN.
TEST(Kbearing, ZeroHoleDiameterUnderShortEdgeFlowsAsIeee) {
  const double kbr_ftu =
      LugBearTarvex::Kbearing(1.0, 100, 80, 0, 0.5, 0.0, 0.25, 1, 1, 2, 0, 0);
  EXPECT_EQ(kbr_ftu, kInf);
  const double p =
      LugBearTarvex::Kbearing(1.0, 100, 80, 0, 0.5, 0.0, 0.25, 1, 1, 3, 0, 0);
  EXPECT_TRUE(std::isnan(p));  // inf x 0
}

TEST(Kbearing, UnknownItemGivesZero) {
  // 0 and 6 sit just outside the valid range. The other arguments are those of the first table
  // row, so the zero comes from the item number.
  for (int item : {0, 6, -1, 1000}) {
    EXPECT_EQ(LugBearTarvex::Kbearing(1.0, 100, 80, 0, 0.5, 1, 0.25, 1, 1,
                                      item, 0, 0),
              0.0)
        << item;
  }
}

// Both sides read the library's own table, so this proves the lookup and not the digits;
// chart_check_values_test.cpp compares those with separate text files.
TEST(BearingCurve, HoldsTheChartPointsExactly) {
  // On every digitised point the lookup returns the point's ordinate.
  for (const auto& point : Tarvex::detail::kBearingCurve) {
    EXPECT_EQ(Tarvex::detail::CurveValue(point.x, Tarvex::detail::kBearingCurve),
              point.y)
        << point.x;
  }
}

}  // namespace
